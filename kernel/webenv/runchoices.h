// What the page's "Set up a run" offers: the configurations of the ini
// files as -a lists them (name, description, number of runs) and the
// configuration and run shown now:
//   {"configs":[{"name","description","runCount"}],"current":{"config","run"}}
// and, a page at a time, the iteration variables of a configuration's runs,
// so that any run of a configuration of many runs can be chosen:
//   {"config","runCount","from","runs":[{"run","variables"}]}
#ifndef OMNETPP_WEBENV_RUNCHOICES_H
#define OMNETPP_WEBENV_RUNCHOICES_H

#include <cstddef>
#include <string>

namespace omnetpp {

namespace config {
class Configuration;
}

namespace webenv {

// Throws ConfigError when a configuration's runs cannot be worked out.
std::string describeRunChoices(const config::Configuration& configuration, const std::string& currentConfig, int currentRun);
// Runs `from` to `from + count - 1` of `configName` (those it has); throws
// RunChoiceError for a configuration the ini files do not have.
std::string describeRuns(const config::Configuration& configuration, const std::string& configName, int from, int count);

}  // namespace webenv
}  // namespace omnetpp

#endif
