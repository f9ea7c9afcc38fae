// What an ini file says, before any meaning is given to it: sections in the
// order they first appear, each with its entries in file order. Every entry
// remembers where it was written so that later checks can point at it.
#ifndef OMNETPP_CONFIG_INIDOCUMENT_H
#define OMNETPP_CONFIG_INIDOCUMENT_H

#include "config/configerror.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace omnetpp::config {

struct IniEntry
{
    std::string key;
    std::string value;
    SourceLocation where;
};

struct IniSection
{
    std::string name;      // "General" or the name after "Config "
    SourceLocation where;  // first heading of the section
    std::vector<IniEntry> entries;

    const IniEntry *find(const std::string& key) const;
};

inline const char *const GENERAL_SECTION = "General";

struct IniDocument
{
    std::vector<IniSection> sections;  // add only through findOrAdd(), which keeps the index
    // "file:line: ..." texts of what was read but is worth telling the user
    std::vector<std::string> warnings;

    const IniSection *find(const std::string& name) const;
    IniSection& findOrAdd(const std::string& name, const SourceLocation& where);

  private:
    std::unordered_map<std::string, size_t> indexByName;  // files may hold thousands of configs
};

}  // namespace omnetpp::config

#endif
