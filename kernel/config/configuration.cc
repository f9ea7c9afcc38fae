// The configuration facade. Entries are checked as soon as they are read
// when their value is final; values with ${...} can only be checked once a
// run gives the variables their values.
#include "config/configuration.h"

#include "config/inireader.h"
#include "config/keyclassifier.h"
#include "config/sectionchain.h"
#include "config/textutils.h"

#include <algorithm>
#include <set>

namespace omnetpp::config {

static bool isSectionAttribute(const std::string& key) { return key == "extends" || key == "description"; }

static void checkEntry(const IniEntry& entry)
{
    ClassifiedKey key = classifyKey(entry.key, entry.where);
    if (entry.value.find("${") == std::string::npos)
        checkValue(key, entry.value, entry.where);
}

void Configuration::loadFile(const std::string& path)
{
    IniDocument merged = document;
    IniReader::readFile(merged, path);
    adopt(std::move(merged));
    if (firstFile.empty())
        firstFile = path;
}

void Configuration::loadText(const std::string& text, const std::string& fileName)
{
    IniDocument merged = document;
    IniReader::readText(merged, text, fileName);
    adopt(std::move(merged));
}

// Checks what a load added and only then takes it, so that a failed load
// leaves the configuration as it was.
void Configuration::adopt(IniDocument merged)
{
    for (const IniSection& section : merged.sections) {
        const IniSection *before = document.find(section.name);
        size_t known = before ? before->entries.size() : 0;
        for (size_t i = known; i < section.entries.size(); ++i)
            checkEntry(section.entries[i]);
    }
    document = std::move(merged);
    lookupOrderCache.reset();
}

void Configuration::setOverride(const std::string& key, const std::string& value)
{
    // Taken as given: the shell has already removed the quotes, and a blank
    // at the end may belong to the value (a log prefix).
    IniEntry entry{key, value, {COMMAND_LINE, 0}};
    if (isSectionAttribute(key))
        throw ConfigError(entry.where, "\"" + key + "\" cannot be given on the command line");
    checkEntry(entry);
    auto same = std::find_if(overrides.begin(), overrides.end(), [&key](const IniEntry& e) { return e.key == key; });
    if (same != overrides.end())
        *same = entry;
    else
        overrides.push_back(entry);
}

bool Configuration::hasConfig(const std::string& name) const { return name == GENERAL_SECTION || document.find(name) != nullptr; }

std::vector<std::string> Configuration::configNames() const
{
    std::vector<std::string> names{GENERAL_SECTION};
    for (const IniSection& section : document.sections)
        if (section.name != GENERAL_SECTION)
            names.push_back(section.name);
    return names;
}

void Configuration::requireConfig(const std::string& config) const
{
    if (!hasConfig(config))
        throw ConfigError({COMMAND_LINE, 0}, "no such config: " + config);
}

std::vector<std::string> Configuration::lookupOrder(const std::string& config) const
{
    requireConfig(config);
    return lookupOrders().at(config);
}

const LookupOrders& Configuration::lookupOrders() const
{
    if (!lookupOrderCache)
        lookupOrderCache = computeLookupOrders(document);
    return *lookupOrderCache;
}

// Overrides, then each section in lookup order; a key already given
// earlier in the order hides the same key further on.
std::vector<IniEntry> Configuration::effectiveEntries(const std::string& config, std::vector<std::pair<size_t, IniEntry>> *hidden) const
{
    std::vector<IniEntry> entries = overrides;
    std::set<std::string> seen;
    for (const IniEntry& e : overrides)
        seen.insert(e.key);
    for (const std::string& name : lookupOrder(config)) {
        const IniSection *section = document.find(name);
        if (!section)
            continue;
        for (const IniEntry& entry : section->entries) {
            if (isSectionAttribute(entry.key))
                continue;
            if (seen.insert(entry.key).second)
                entries.push_back(entry);
            else if (hidden)
                hidden->emplace_back(entries.size(), entry);
        }
    }
    return entries;
}

std::shared_ptr<const RunExpansion> Configuration::expand(const std::string& config) const
{
    std::vector<std::pair<size_t, IniEntry>> hidden;
    std::vector<IniEntry> entries = effectiveEntries(config, &hidden);
    return std::make_shared<const RunExpansion>(std::move(entries), std::move(hidden));
}

std::vector<RunInfo> Configuration::runs(const std::string& config) const { return expand(config)->runs(); }

std::vector<ConfigSummary> Configuration::configs() const
{
    std::vector<ConfigSummary> summaries;
    for (const std::string& name : configNames()) {
        ConfigSummary summary{name, "", {}, int(runs(name).size())};
        if (const IniSection *section = document.find(name)) {
            const IniEntry *description = section->find("description");
            summary.description = description ? unquote(description->value) : "";
            summary.bases = baseNames(*section);
        }
        summaries.push_back(summary);
    }
    return summaries;
}

RunConfiguration Configuration::activate(const std::string& config, int runNumber, const RunStamp& stamp) const
{
    requireConfig(config);
    std::shared_ptr<const RunExpansion> expansion = expand(config);
    int count = int(expansion->runs().size());
    if (runNumber < 0 || runNumber >= count)
        throw ConfigError({COMMAND_LINE, 0}, "run number " + std::to_string(runNumber) + " is out of range for config " + config +
                                                 ", which has " + std::to_string(count) + " runs");
    return RunConfiguration(config, expansion, runNumber, stamp, firstFile);
}

void Configuration::validate() const
{
    lookupOrders();
    for (const std::string& name : configNames()) {
        std::shared_ptr<const RunExpansion> expansion = expand(name);
        for (const RunInfo& run : expansion->runs())
            RunConfiguration(name, expansion, run.runNumber, RunStamp{}, firstFile);
    }
}

}  // namespace omnetpp::config
