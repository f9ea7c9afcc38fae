// Translating configuration look-ups into what the builder asks for.
#include "envir/configparametersource.h"

#include "config/configerror.h"

namespace omnetpp {
namespace envir {

namespace {
std::string rngOption(int k) { return "rng-" + std::to_string(k); }
}  // namespace

ConfigParameterSource::ConfigParameterSource(const config::RunConfiguration& runConfiguration)
    : run(runConfiguration), numRngs(static_cast<int>(runConfiguration.getInt("num-rngs").value_or(1)))
{
    for (int k = 0; k < numRngs && !anyRngMapped; ++k)
        anyRngMapped = run.hasObjectEntries(rngOption(k));
}

const ned::ParameterAssignment *ConfigParameterSource::findParameter(const std::string& moduleFullPath, const std::string& name) const
{
    const config::ParameterAssignment *found = run.findParameter(moduleFullPath, name);
    return found ? translate(found) : nullptr;
}

std::vector<const ned::ParameterAssignment *> ConfigParameterSource::candidatesFor(const std::string& name) const
{
    std::vector<const ned::ParameterAssignment *> candidates;
    for (const config::ParameterAssignment *candidate : run.parameterCandidates(name))
        candidates.push_back(translate(candidate));
    return candidates;
}

const ned::ParameterAssignment *ConfigParameterSource::translate(const config::ParameterAssignment *found) const
{
    auto [entry, isNew] = translated.try_emplace(found);
    ned::ParameterAssignment& assignment = entry->second;
    if (isNew) {
        switch (found->kind) {
            case config::ParameterAssignment::Kind::Value: assignment.kind = ned::ParameterAssignment::Kind::Value; break;
            case config::ParameterAssignment::Kind::Default: assignment.kind = ned::ParameterAssignment::Kind::Default; break;
            case config::ParameterAssignment::Kind::Ask: assignment.kind = ned::ParameterAssignment::Kind::Ask; break;
        }
        assignment.text = found->value;
        assignment.where = ned::SourceLoc{found->where.file, found->where.line};
    }
    return &assignment;
}

// A module's stream k uses generator k unless "<module>.rng-k" says otherwise.
std::vector<int> ConfigParameterSource::rngMapping(const std::string& moduleFullPath) const
{
    std::vector<int> mapping;
    if (!anyRngMapped)
        return mapping;
    bool mapped = false;
    for (int k = 0; k < numRngs; ++k) {
        std::optional<long long> global = run.getObjectInt(moduleFullPath, rngOption(k));
        mapping.push_back(global ? static_cast<int>(*global) : k);
        mapped = mapped || global.has_value();
    }
    if (!mapped)
        mapping.clear();
    return mapping;
}

}  // namespace envir
}  // namespace omnetpp
