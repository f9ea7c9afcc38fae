// What the page's "Set up a run" offers: the configurations of the ini
// files as -a lists them (name, description, number of runs), each with
// the iteration variables of its runs (the first `runsListed` of them),
// and the configuration and run shown now:
//   {"configs":[{"name","description","runCount","runs":[{"run","variables"}]}],
//    "current":{"config","run"}}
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
std::string describeRunChoices(const config::Configuration& configuration, const std::string& currentConfig, int currentRun,
                               size_t runsListed);

}  // namespace webenv
}  // namespace omnetpp

#endif
