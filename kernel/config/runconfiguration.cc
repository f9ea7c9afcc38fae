// The activated run. Predefined variables are resolved in a fixed order
// (network, result directory, seed set, labels), each from what is known
// before it, so that a default such as the scalar file name can use them
// all while none of them can refer to itself.
#include "config/runconfiguration.h"

#include "config/textutils.h"

#include <ctime>
#include <stdexcept>
#include <unistd.h>

namespace omnetpp::config {

RunStamp RunStamp::now()
{
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H:%M:%S", &local);
    return RunStamp{buffer, long(getpid())};
}

RunConfiguration::RunConfiguration(std::string configName, std::shared_ptr<const RunExpansion> runExpansion, int runNumber,
                                   RunStamp runStamp, std::string iniFile)
    : configurationName(std::move(configName)), expansion(std::move(runExpansion)), runInfo(expansion->runs().at(size_t(runNumber))),
      stamp(std::move(runStamp))
{
    resolveBuiltins(iniFile);
    resolveEntries();
    fillAttributes(iniFile);
}

std::string RunConfiguration::resolveBuiltin(const std::string& name) const
{
    auto it = builtins.find(name);
    if (it == builtins.end())
        throw std::invalid_argument("${" + name + "} cannot be used here");
    return it->second;
}

// Text with references only, such as an option's default.
std::string RunConfiguration::substituteText(const std::string& text) const
{
    std::vector<IterationTerm> terms = findIterationTerms(text);
    return replaceTerms(text, terms, [&](size_t k) { return resolveBuiltin(terms[k].name); });
}

std::string RunConfiguration::substituteEntry(size_t index) const
{
    try {
        return expansion->substitute(index, runInfo, [this](const std::string& name) { return resolveBuiltin(name); });
    }
    catch (const std::invalid_argument& e) {
        throw ConfigError(expansion->entries()[index].where, e.what());
    }
}

std::string RunConfiguration::entryValue(const std::string& key, const std::string& fallback) const
{
    const std::vector<IniEntry>& entries = expansion->entries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].key == key)
            return substituteEntry(i);
    return substituteText(fallback);
}

static std::string defaultOf(const char *option) { return findOption(option)->defaultValue.value_or(""); }

void RunConfiguration::resolveBuiltins(const std::string& iniFile)
{
    builtins["configname"] = configurationName;
    builtins["runnumber"] = std::to_string(runInfo.runNumber);
    builtins["repetition"] = std::to_string(runInfo.repetition);
    builtins["iterationvars"] = runInfo.iterationVars();
    builtins["iterationvarsf"] = runInfo.iterationVarsForFiles();
    builtins["datetime"] = stamp.dateTime;
    builtins["processid"] = std::to_string(stamp.processId);
    builtins["runid"] = runId();
    builtins["inifile"] = iniFile;
    builtins["network"] = unquote(entryValue("network", ""));
    builtins["resultdir"] = unquote(entryValue("result-dir", defaultOf("result-dir")));
    builtins["seedset"] = entryValue("seed-set", defaultOf("seed-set"));
    builtins["experiment"] = unquote(entryValue("experiment-label", defaultOf("experiment-label")));
    builtins["measurement"] = unquote(entryValue("measurement-label", defaultOf("measurement-label")));
    builtins["replication"] = unquote(entryValue("replication-label", defaultOf("replication-label")));
}

void RunConfiguration::resolveEntries()
{
    const std::vector<IniEntry>& entries = expansion->entries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const IniEntry& entry = entries[i];
        ResolvedEntry resolved{entry.key, substituteEntry(i), entry.where, classifyKey(entry.key, entry.where), {}, {}, {}};
        checkValue(resolved.classified, resolved.value, entry.where);
        if (resolved.classified.kind != KeyKind::GlobalOption)
            resolved.objectMatcher.emplace(resolved.classified.objectPattern);
        if (resolved.classified.kind == KeyKind::Parameter) {
            resolved.nameMatcher.emplace(resolved.classified.name);
            auto kind = resolved.value == "default" ? ParameterAssignment::Kind::Default
                        : resolved.value == "ask"   ? ParameterAssignment::Kind::Ask
                                                    : ParameterAssignment::Kind::Value;
            resolved.assignment = ParameterAssignment{kind, resolved.value, resolved.key, resolved.where};
        }
        if (resolved.classified.kind == KeyKind::ObjectOption)
            objectOptionEntries[resolved.classified.name].push_back(resolvedEntries.size());
        resolvedEntries.push_back(std::move(resolved));
    }
}

void RunConfiguration::fillAttributes(const std::string& iniFile)
{
    for (const char *name : {"configname", "runnumber", "network", "experiment", "measurement", "replication", "datetime", "processid",
                             "resultdir", "repetition", "seedset", "iterationvars", "iterationvarsf"})
        attributes.emplace_back(name, builtins.at(name));
    if (!iniFile.empty())
        attributes.emplace_back("inifile", iniFile);
}

std::string RunConfiguration::network() const { return builtins.at("network"); }

std::string RunConfiguration::runId() const
{
    return configurationName + "-" + std::to_string(runInfo.runNumber) + "-" + stamp.dateTime + "-" + std::to_string(stamp.processId);
}

const std::vector<size_t>& RunConfiguration::parameterEntriesFor(const std::string& paramName) const
{
    auto found = parameterEntries.find(paramName);
    if (found != parameterEntries.end())
        return found->second;
    std::vector<size_t> indices;
    for (size_t i = 0; i < resolvedEntries.size(); ++i)
        if (resolvedEntries[i].classified.kind == KeyKind::Parameter && resolvedEntries[i].nameMatcher->matches(paramName))
            indices.push_back(i);
    return parameterEntries.emplace(paramName, std::move(indices)).first->second;
}

std::vector<const ParameterAssignment *> RunConfiguration::parameterCandidates(const std::string& paramName) const
{
    std::vector<const ParameterAssignment *> candidates;
    for (size_t i : parameterEntriesFor(paramName))
        candidates.push_back(&*resolvedEntries[i].assignment);
    return candidates;
}

const ParameterAssignment *RunConfiguration::findParameter(const std::string& moduleFullPath, const std::string& paramName) const
{
    for (size_t i : parameterEntriesFor(paramName))
        if (resolvedEntries[i].objectMatcher->matches(moduleFullPath))
            return &*resolvedEntries[i].assignment;
    return nullptr;
}

const OptionInfo& RunConfiguration::checkedOption(const std::string& option, OptionScope scope) const
{
    auto known = knownOptions.find(option);
    const OptionInfo *info = known != knownOptions.end() ? known->second : findOption(option);
    if (info)
        knownOptions.emplace(option, info);
    if (!info || info->scope != scope)
        throw std::logic_error("no such " + std::string(scope == OptionScope::Global ? "global" : "per-object") +
                               " configuration option: " + option);
    return *info;
}

const OptionInfo& RunConfiguration::typedOption(const std::string& option, OptionType type, OptionScope scope) const
{
    const OptionInfo& info = checkedOption(option, scope);
    bool compatible = info.type == type || (type == OptionType::String && info.type == OptionType::Filename);
    if (!compatible)
        throw std::logic_error("configuration option " + option + " is of type " + optionTypeName(info.type) + ", not " +
                               optionTypeName(type));
    return info;
}

const RunConfiguration::ResolvedEntry *RunConfiguration::findGlobal(const std::string& option) const
{
    for (const ResolvedEntry& entry : resolvedEntries)
        if (entry.classified.kind == KeyKind::GlobalOption && entry.key == option)
            return &entry;
    return nullptr;
}

bool RunConfiguration::isSet(const std::string& option) const
{
    checkedOption(option, OptionScope::Global);
    return findGlobal(option) != nullptr;
}

std::optional<SourceLocation> RunConfiguration::locationOf(const std::string& option) const
{
    checkedOption(option, OptionScope::Global);
    const ResolvedEntry *entry = findGlobal(option);
    return entry ? std::optional<SourceLocation>(entry->where) : std::nullopt;
}

std::optional<std::string> RunConfiguration::getText(const std::string& option) const
{
    const OptionInfo& info = checkedOption(option, OptionScope::Global);
    if (const ResolvedEntry *entry = findGlobal(option))
        return entry->value;
    if (!info.defaultValue)
        return std::nullopt;
    return substituteText(*info.defaultValue);
}

template<typename T, typename Parse>
static std::optional<T> parsed(const std::optional<std::string>& text, Parse parse)
{
    return text ? std::optional<T>(parse(*text)) : std::nullopt;
}

std::optional<bool> RunConfiguration::getBool(const std::string& option) const
{
    typedOption(option, OptionType::Bool, OptionScope::Global);
    return parsed<bool>(getText(option), parseBool);
}

std::optional<long long> RunConfiguration::getInt(const std::string& option) const
{
    typedOption(option, OptionType::Int, OptionScope::Global);
    return parsed<long long>(getText(option), parseInt);
}

std::optional<double> RunConfiguration::getDouble(const std::string& option) const
{
    typedOption(option, OptionType::Double, OptionScope::Global);
    return parsed<double>(getText(option), parseDouble);
}

std::optional<TimeValue> RunConfiguration::getTime(const std::string& option) const
{
    typedOption(option, OptionType::Time, OptionScope::Global);
    return parsed<TimeValue>(getText(option), parseTime);
}

std::optional<std::string> RunConfiguration::getString(const std::string& option) const
{
    typedOption(option, OptionType::String, OptionScope::Global);
    return parsed<std::string>(getText(option), parseString);
}

std::optional<std::vector<std::string>> RunConfiguration::getStringList(const std::string& option) const
{
    typedOption(option, OptionType::StringList, OptionScope::Global);
    return parsed<std::vector<std::string>>(getText(option), parseStringList);
}

std::optional<std::string> RunConfiguration::getObjectText(const std::string& objectPath, const std::string& option) const
{
    const OptionInfo& info = checkedOption(option, OptionScope::PerObject);
    auto candidates = objectOptionEntries.find(option);
    if (candidates != objectOptionEntries.end())
        for (size_t i : candidates->second)
            if (resolvedEntries[i].objectMatcher->matches(objectPath))
                return resolvedEntries[i].value;
    if (!info.defaultValue)
        return std::nullopt;
    return substituteText(*info.defaultValue);
}

std::optional<bool> RunConfiguration::getObjectBool(const std::string& objectPath, const std::string& option) const
{
    typedOption(option, OptionType::Bool, OptionScope::PerObject);
    return parsed<bool>(getObjectText(objectPath, option), parseBool);
}

std::optional<long long> RunConfiguration::getObjectInt(const std::string& objectPath, const std::string& option) const
{
    typedOption(option, OptionType::Int, OptionScope::PerObject);
    return parsed<long long>(getObjectText(objectPath, option), parseInt);
}

std::optional<std::vector<std::string>> RunConfiguration::getObjectStringList(const std::string& objectPath,
                                                                              const std::string& option) const
{
    typedOption(option, OptionType::StringList, OptionScope::PerObject);
    return parsed<std::vector<std::string>>(getObjectText(objectPath, option), parseStringList);
}

std::optional<LogLevel> RunConfiguration::getObjectLogLevel(const std::string& objectPath, const std::string& option) const
{
    typedOption(option, OptionType::LogLevel, OptionScope::PerObject);
    return parsed<LogLevel>(getObjectText(objectPath, option), parseLogLevel);
}

bool RunConfiguration::hasObjectEntries(const std::string& option) const
{
    checkedOption(option, OptionScope::PerObject);
    return objectOptionEntries.count(option) != 0;
}

std::vector<const PatternMatcher *> RunConfiguration::objectPatterns(const std::string& option) const
{
    checkedOption(option, OptionScope::PerObject);
    std::vector<const PatternMatcher *> patterns;
    auto candidates = objectOptionEntries.find(option);
    if (candidates != objectOptionEntries.end())
        for (size_t i : candidates->second)
            patterns.push_back(&*resolvedEntries[i].objectMatcher);
    return patterns;
}

std::vector<std::string> RunConfiguration::objectValues(const std::string& option) const
{
    checkedOption(option, OptionScope::PerObject);
    std::vector<std::string> values;
    auto candidates = objectOptionEntries.find(option);
    if (candidates != objectOptionEntries.end())
        for (size_t i : candidates->second)
            values.push_back(resolvedEntries[i].value);
    return values;
}

NameValueList RunConfiguration::configEntries() const
{
    NameValueList list;
    for (const ResolvedEntry& entry : resolvedEntries)
        list.emplace_back(entry.key, entry.value);
    return list;
}

NameValueList RunConfiguration::parameterAssignments() const
{
    NameValueList list;
    for (const ResolvedEntry& entry : resolvedEntries)
        if (entry.classified.kind == KeyKind::Parameter)
            list.emplace_back(entry.key, entry.value);
    return list;
}

}  // namespace omnetpp::config
