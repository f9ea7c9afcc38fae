// The configuration as one run sees it: a config and run number chosen,
// every ${...} substituted, every value checked. All look-ups of a
// simulation go through this object; the first matching entry in lookup
// order (command line, the config, its bases, General; file order within a
// section) wins.
#ifndef OMNETPP_CONFIG_RUNCONFIGURATION_H
#define OMNETPP_CONFIG_RUNCONFIGURATION_H

#include "config/keyclassifier.h"
#include "config/optionvalues.h"
#include "config/patternmatcher.h"
#include "config/runexpansion.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace omnetpp::config {

// When and by which process a run is made; part of the run id and of the
// result file headers.
struct RunStamp
{
    std::string dateTime;  // e.g. "20240131-14:05:09"
    long processId = 0;

    static RunStamp now();
};

struct ParameterAssignment
{
    enum class Kind {
        Value,    // `value` is a NED expression for the caller to evaluate
        Default,  // use the NED default; having none is the caller's error to report
        Ask,      // the user would be asked; an error in batch runs
    };
    Kind kind;
    std::string value;  // with ${...} substituted
    std::string key;    // the ini key that matched
    SourceLocation where;
};

using NameValueList = std::vector<std::pair<std::string, std::string>>;

class RunConfiguration
{
  public:
    // Throws ConfigError at the entry whose substituted value is malformed.
    RunConfiguration(std::string configName, std::shared_ptr<const RunExpansion> runExpansion, int runNumber, RunStamp runStamp,
                     std::string iniFile);

    const std::string& configName() const { return configurationName; }
    int runNumber() const { return runInfo.runNumber; }
    const RunInfo& run() const { return runInfo; }
    std::string network() const;  // empty when not configured
    std::string runId() const;

    // The assignment for parameter `paramName` of the module at
    // `moduleFullPath` (e.g. "Net.cse[3]"), or null when no key matches. It
    // lives as long as this run configuration, one per entry, so that a
    // builder asking for millions of parameters copies nothing.
    // Every assignment findParameter may give for a parameter of that name,
    // whatever the module: the entries whose name part matches it, in order.
    std::vector<const ParameterAssignment *> parameterCandidates(const std::string& paramName) const;
    const ParameterAssignment *findParameter(const std::string& moduleFullPath, const std::string& paramName) const;

    // Global options. Each returns the configured value, else the option's
    // default, else nullopt. Asking for an unknown option or with the wrong
    // type is a programming error (std::logic_error).
    bool isSet(const std::string& option) const;
    std::optional<SourceLocation> locationOf(const std::string& option) const;
    std::optional<std::string> getText(const std::string& option) const;
    std::optional<bool> getBool(const std::string& option) const;
    std::optional<long long> getInt(const std::string& option) const;
    std::optional<double> getDouble(const std::string& option) const;
    std::optional<TimeValue> getTime(const std::string& option) const;
    std::optional<std::string> getString(const std::string& option) const;  // unquoted
    std::optional<std::vector<std::string>> getStringList(const std::string& option) const;

    // Per-object options for the object at `objectPath`, e.g.
    // getObjectInt("Net.cse[0]", "rng-0") or
    // getObjectBool("Net.cse[0].hops", "scalar-recording").
    std::optional<std::string> getObjectText(const std::string& objectPath, const std::string& option) const;
    std::optional<bool> getObjectBool(const std::string& objectPath, const std::string& option) const;
    std::optional<long long> getObjectInt(const std::string& objectPath, const std::string& option) const;
    std::optional<std::vector<std::string>> getObjectStringList(const std::string& objectPath, const std::string& option) const;
    std::optional<LogLevel> getObjectLogLevel(const std::string& objectPath, const std::string& option) const;
    // False when no entry names the option for some objects: then every
    // object gets its default, and a caller need not ask object by object.
    bool hasObjectEntries(const std::string& option) const;
    // The object patterns of the entries that set `option` for some
    // objects, in look-up order: getObject*(path, option) answers from the
    // first that matches `path`, else from the option's default. For callers
    // that ask about millions of objects and can tell from the patterns
    // which objects get the same answer.
    std::vector<const PatternMatcher *> objectPatterns(const std::string& option) const;
    // The values of those entries, in the same order, as getObject*() reads them.
    std::vector<std::string> objectValues(const std::string& option) const;

    // For result file headers: run attributes (configname, runnumber,
    // network, experiment, measurement, replication, datetime, processid,
    // resultdir, repetition, seedset, iterationvars, iterationvarsf and, when
    // read from a file, inifile), the iteration variables of this run, and
    // the config's entries in lookup order with substituted values.
    const NameValueList& runAttributes() const { return attributes; }
    const NameValueList& iterationVariables() const { return runInfo.variables; }
    NameValueList configEntries() const;
    // The entries among them that assign parameters (no options).
    NameValueList parameterAssignments() const;

  private:
    struct ResolvedEntry
    {
        std::string key;
        std::string value;
        SourceLocation where;
        ClassifiedKey classified;
        std::optional<PatternMatcher> objectMatcher;    // parameters and per-object options
        std::optional<PatternMatcher> nameMatcher;      // parameters
        std::optional<ParameterAssignment> assignment;  // parameters
    };

    std::string resolveBuiltin(const std::string& name) const;
    std::string substituteText(const std::string& text) const;
    std::string substituteEntry(size_t index) const;
    std::string entryValue(const std::string& key, const std::string& fallback) const;
    void resolveBuiltins(const std::string& iniFile);
    void resolveEntries();
    void fillAttributes(const std::string& iniFile);
    const OptionInfo& checkedOption(const std::string& option, OptionScope scope) const;
    const OptionInfo& typedOption(const std::string& option, OptionType type, OptionScope scope) const;
    const ResolvedEntry *findGlobal(const std::string& option) const;
    const std::vector<size_t>& parameterEntriesFor(const std::string& paramName) const;

    std::string configurationName;
    std::shared_ptr<const RunExpansion> expansion;
    RunInfo runInfo;
    RunStamp stamp;
    std::map<std::string, std::string> builtins;
    std::vector<ResolvedEntry> resolvedEntries;
    NameValueList attributes;
    // Indices into resolvedEntries, in look-up order, so that a look-up walks only
    // the entries that can answer it: per-object options by option name;
    // parameters by parameter name, filled in as names are asked for.
    // Networks ask the same few questions for millions of objects.
    std::unordered_map<std::string, std::vector<size_t>> objectOptionEntries;
    mutable std::unordered_map<std::string, std::vector<size_t>> parameterEntries;
    mutable std::unordered_map<std::string, const OptionInfo *> knownOptions;
};

}  // namespace omnetpp::config

#endif
