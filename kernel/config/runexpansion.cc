// Expansion of a config into runs; the loop order is explained in the header.
#include "config/runexpansion.h"

#include "config/runconstraint.h"
#include "config/optionvalues.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace omnetpp::config {

// A parameter study this large is a typo in a range, not an intention. The
// runs are enumerated up front, each holding a copy of every variable's name
// and value, so the table of runs is also bounded in size.
constexpr double MAX_RUNS = 1e6;
constexpr double MAX_RUN_TABLE_BYTES = 200e6;

std::string RunInfo::iterationVars() const
{
    std::string text;
    for (const auto& [name, value] : variables)
        text += (text.empty() ? "$" : ", $") + name + "=" + value;
    return text;
}

std::string RunInfo::iterationVarsForFiles() const
{
    auto safe = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || std::string("=.+-_").find(c) != std::string::npos; };
    std::string text;
    for (const auto& [name, value] : variables) {
        text += text.empty() ? "" : ",";
        // an unnamed variable shows its value alone
        if (!std::isdigit(static_cast<unsigned char>(name[0])))
            text += name + "=";
        for (char c : value)
            text += safe(c) ? c : '_';
    }
    return text.empty() ? text : text + "-";
}

std::string RunInfo::describe() const
{
    std::string vars = iterationVars();
    return (vars.empty() ? "" : vars + ", ") + "$repetition=" + std::to_string(repetition);
}

RunExpansion::RunExpansion(std::vector<IniEntry> entries, std::vector<std::pair<size_t, IniEntry>> hidden)
    : effectiveEntries(std::move(entries))
{
    collectVariables(hidden);
    checkReferences();
    enumerateRuns();
}

const IniEntry *RunExpansion::findEntry(const std::string& key) const
{
    auto it = std::find_if(effectiveEntries.begin(), effectiveEntries.end(), [&key](const IniEntry& e) { return e.key == key; });
    return it == effectiveEntries.end() ? nullptr : &*it;
}

RunExpansion::EntryTerms RunExpansion::parseTerms(const IniEntry& entry, int& unnamed) const
{
    EntryTerms parsed;
    try {
        parsed.terms = findIterationTerms(entry.value);
    }
    catch (const std::invalid_argument& e) {
        throw ConfigError(entry.where, e.what());
    }
    for (const IterationTerm& term : parsed.terms)
        parsed.names.push_back(term.isReference || !term.name.empty() ? term.name : std::to_string(unnamed++));
    return parsed;
}

// A hidden entry that defines a variable again is only the base's version of
// the nearer definition, which counts.
void RunExpansion::defineVariables(const IniEntry& entry, const EntryTerms& parsed, bool effective)
{
    for (size_t k = 0; k < parsed.terms.size(); ++k) {
        const std::string& name = parsed.names[k];
        if (parsed.terms[k].isReference)
            continue;
        auto same = std::find_if(iterationVariables.begin(), iterationVariables.end(),
                                 [&name](const IterationVariable& v) { return v.name == name; });
        if (same != iterationVariables.end() && !effective)
            continue;
        if (same != iterationVariables.end())
            throw ConfigError(entry.where, "iteration variable \"" + name + "\" is already defined at " + same->where.file + ":" +
                                               std::to_string(same->where.line));
        iterationVariables.push_back(IterationVariable{name, parsed.terms[k].values, entry.where});
    }
}

// Effective and hidden entries are taken together in lookup order, so that
// variables nest and unnamed ones are numbered as they appear.
void RunExpansion::collectVariables(const std::vector<std::pair<size_t, IniEntry>>& hidden)
{
    int unnamed = 0;
    auto nextHidden = hidden.begin();
    for (size_t i = 0; i <= effectiveEntries.size(); ++i) {
        for (; nextHidden != hidden.end() && nextHidden->first == i; ++nextHidden)
            defineVariables(nextHidden->second, parseTerms(nextHidden->second, unnamed), false);
        if (i == effectiveEntries.size())
            break;
        EntryTerms parsed = parseTerms(effectiveEntries[i], unnamed);
        defineVariables(effectiveEntries[i], parsed, true);
        terms.push_back(std::move(parsed));
    }
}

void RunExpansion::checkReferences() const
{
    for (size_t i = 0; i < effectiveEntries.size(); ++i) {
        for (size_t k = 0; k < terms[i].terms.size(); ++k) {
            const std::string& name = terms[i].names[k];
            bool known = isBuiltinVariable(name) || std::any_of(iterationVariables.begin(), iterationVariables.end(),
                                                                [&name](const IterationVariable& v) { return v.name == name; });
            if (!known)
                throw ConfigError(effectiveEntries[i].where, "unknown iteration variable \"${" + name + "}\"");
        }
    }
}

int RunExpansion::repeatCount() const
{
    const IniEntry *entry = findEntry("repeat");
    if (!entry)
        return 1;
    try {
        long long count = parseInt(entry->value);
        if (count < 1 || count > MAX_RUNS)
            throw std::invalid_argument("repeat must be between 1 and " + std::to_string(int(MAX_RUNS)));
        return int(count);
    }
    catch (const std::invalid_argument& e) {
        throw ConfigError(entry->where, std::string("invalid value for \"repeat\": ") + e.what());
    }
}

// What one run of the table costs at most: its variables' names and values.
static double runBytes(const std::vector<IterationVariable>& variables)
{
    double bytes = sizeof(RunInfo);
    for (const IterationVariable& v : variables) {
        size_t longest = 0;
        for (const std::string& value : v.values)
            longest = std::max(longest, value.size());
        bytes += sizeof(std::pair<std::string, std::string>) + double(v.name.size() + longest);
    }
    return bytes;
}

// Odometer step with the last variable turning fastest; false after the last combination.
static bool advance(std::vector<size_t>& indices, const std::vector<IterationVariable>& variables)
{
    for (size_t i = indices.size(); i-- > 0;) {
        if (++indices[i] < variables[i].values.size())
            return true;
        indices[i] = 0;
    }
    return false;
}

void RunExpansion::enumerateRuns()
{
    const int repeat = repeatCount();
    double total = repeat;
    for (const IterationVariable& v : iterationVariables)
        total *= double(v.values.size());
    if (total > MAX_RUNS || total * runBytes(iterationVariables) > MAX_RUN_TABLE_BYTES)
        throw ConfigError(iterationVariables.back().where, "the iteration variables give too many runs");
    const IniEntry *constraintEntry = findEntry("constraint");
    std::optional<RunConstraint> constraint;
    if (constraintEntry)
        constraint.emplace(constraintEntry->value, constraintEntry->where);
    std::vector<size_t> indices(iterationVariables.size(), 0);
    do {
        RunInfo run;
        for (size_t i = 0; i < iterationVariables.size(); ++i)
            run.variables.emplace_back(iterationVariables[i].name, iterationVariables[i].values[indices[i]]);
        for (run.repetition = 0; run.repetition < repeat; ++run.repetition) {
            auto lookup = [&run](const std::string& name) -> std::optional<std::string> {
                if (name == "repetition")
                    return std::to_string(run.repetition);
                for (const auto& [n, v] : run.variables)
                    if (n == name)
                        return v;
                return std::nullopt;
            };
            if (constraint && !constraint->accepts(lookup))
                continue;
            run.runNumber = int(expandedRuns.size());
            expandedRuns.push_back(run);
        }
    } while (advance(indices, iterationVariables));
}

std::string RunExpansion::substitute(size_t index, const RunInfo& run, const std::function<std::string(const std::string&)>& resolve) const
{
    const EntryTerms& parsed = terms[index];
    return replaceTerms(effectiveEntries[index].value, parsed.terms, [&](size_t k) {
        auto own = std::find_if(run.variables.begin(), run.variables.end(), [&](const auto& v) { return v.first == parsed.names[k]; });
        return own != run.variables.end() ? own->second : resolve(parsed.names[k]);
    });
}

}  // namespace omnetpp::config
