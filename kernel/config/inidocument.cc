// Look-ups in the raw ini document.
#include "config/inidocument.h"

#include <algorithm>

namespace omnetpp::config {

const IniEntry *IniSection::find(const std::string& key) const
{
    auto it = std::find_if(entries.begin(), entries.end(), [&key](const IniEntry& e) { return e.key == key; });
    return it == entries.end() ? nullptr : &*it;
}

const IniSection *IniDocument::find(const std::string& name) const
{
    auto it = indexByName.find(name);
    return it == indexByName.end() ? nullptr : &sections[it->second];
}

IniSection& IniDocument::findOrAdd(const std::string& name, const SourceLocation& where)
{
    auto [it, added] = indexByName.emplace(name, sections.size());
    if (added)
        sections.push_back(IniSection{name, where, {}});
    return sections[it->second];
}

}  // namespace omnetpp::config
