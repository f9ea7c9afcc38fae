// The runs the browser environment shows: the command line's first one,
// then whichever configuration and run the page chooses. Choosing checks
// the choice without touching the run being shown, so that a mistaken
// choice changes nothing; building then sets the chosen run up.
#ifndef OMNETPP_WEBENV_RUNMAKER_H
#define OMNETPP_WEBENV_RUNMAKER_H

#include <memory>
#include <stdexcept>
#include <string>

#include "config/runconfiguration.h"
#include "envir/simulationrun.h"

namespace omnetpp {

namespace config {
class Configuration;
}
namespace envir {
class EnvirBase;
}
namespace ned {
class NedTypeRegistry;
}

namespace webenv {

// A run's configuration and the run set up from it (its network built, not
// yet initialised); the run refers to the configuration, so they live together.
struct ShownRun
{
    ShownRun(envir::EnvirBase& environment, const ned::NedTypeRegistry& registry, config::RunConfiguration chosen)
        : configuration(std::move(chosen)), run(environment, registry, configuration)
    {}

    const config::RunConfiguration configuration;
    envir::SimulationRun run;
};

// A configuration or run number that the ini files do not have, or a run
// this environment cannot show.
class RunChoiceError : public std::invalid_argument
{
  public:
    using std::invalid_argument::invalid_argument;
};

class RunMaker
{
  public:
    RunMaker(envir::EnvirBase& environment, const ned::NedTypeRegistry& registry, const config::Configuration& configuration)
        : environment(environment), registry(registry), configuration(configuration)
    {}

    const config::Configuration& configurations() const { return configuration; }

    // The configuration of run `runNumber` of `configName`; throws
    // RunChoiceError, or ConfigError for a value of it that is malformed.
    config::RunConfiguration choose(const std::string& configName, int runNumber) const;
    // Sets the chosen run up; throws what building its network throws. Only
    // one run is set up at a time: the previous one must be gone.
    std::unique_ptr<ShownRun> build(config::RunConfiguration chosen) const;

  private:
    envir::EnvirBase& environment;
    const ned::NedTypeRegistry& registry;
    const config::Configuration& configuration;
};

// The text of a failure to set a run up, as the page shows it.
std::string describeFailure(const std::exception& error);

}  // namespace webenv
}  // namespace omnetpp

#endif
