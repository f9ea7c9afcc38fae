// The configuration of one run as the network builder sees it: parameter
// values by module path and the mapping of each module's random streams.
#ifndef OMNETPP_ENVIR_CONFIGPARAMETERSOURCE_H
#define OMNETPP_ENVIR_CONFIGPARAMETERSOURCE_H

#include <unordered_map>

#include "ned/builder/parametersource.h"
#include "config/runconfiguration.h"

namespace omnetpp {
namespace envir {

class ConfigParameterSource : public ned::ParameterSource
{
  private:
    const config::RunConfiguration& run;
    int numRngs;
    bool anyRngMapped = false;  // whether any entry maps a stream, else every module keeps the identity
    // Each configuration entry translated once, at its first use.
    mutable std::unordered_map<const config::ParameterAssignment *, ned::ParameterAssignment> translated;

    const ned::ParameterAssignment *translate(const config::ParameterAssignment *found) const;

  public:
    explicit ConfigParameterSource(const config::RunConfiguration& runConfiguration);
    const ned::ParameterAssignment *findParameter(const std::string& moduleFullPath, const std::string& name) const override;
    std::vector<const ned::ParameterAssignment *> candidatesFor(const std::string& name) const override;
    std::vector<int> rngMapping(const std::string& moduleFullPath) const override;
};

}  // namespace envir
}  // namespace omnetpp

#endif
