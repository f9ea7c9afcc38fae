// Property lookup and merging.
#include "ned/nedproperty.h"

namespace omnetpp {
namespace ned {

namespace {

// One lookup for const and non-const callers
template<typename Keys>
auto findKey(Keys& keys, const std::string& key) -> decltype(&keys.front().second)
{
    for (auto& entry : keys)
        if (entry.first == key)
            return &entry.second;
    return nullptr;
}

template<typename List>
auto find(List& list, const std::string& name, const std::string& index) -> decltype(&list.front())
{
    for (auto& p : list)
        if (p.name == name && p.index == index)
            return &p;
    return nullptr;
}

}  // namespace

const std::vector<std::string> *Property::values(const std::string& key) const { return findKey(keys, key); }

std::string Property::value(const std::string& key, size_t k) const
{
    const std::vector<std::string> *list = values(key);
    return list && k < list->size() ? (*list)[k] : std::string();
}

void Property::mergeFrom(const Property& other)
{
    for (const auto& entry : other.keys) {
        if (std::vector<std::string> *existing = findKey(keys, entry.first))
            *existing = entry.second;
        else
            keys.push_back(entry);
    }
    loc = other.loc;
}

const Property *findProperty(const PropertyList& list, const std::string& name, const std::string& index)
{
    return find(list, name, index);
}

std::string displayStringOf(const PropertyList& properties)
{
    const Property *display = findProperty(properties, "display");
    return display ? display->value() : std::string();
}

void mergeProperties(PropertyList& base, const PropertyList& derived)
{
    for (const Property& p : derived) {
        if (Property *existing = find(base, p.name, p.index))
            existing->mergeFrom(p);
        else
            base.push_back(p);
    }
}

}  // namespace ned
}  // namespace omnetpp
