// The runs the browser environment shows: the command line's first one,
// then whichever configuration and run the page chooses. Choosing checks
// the choice without touching the run being shown, so that a mistaken
// choice changes nothing; building then sets the chosen run up.
#ifndef OMNETPP_WEBENV_RUNMAKER_H
#define OMNETPP_WEBENV_RUNMAKER_H

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "config/runconfiguration.h"
#include "envir/simulationrun.h"
#include "webenv/nedreloader.h"

namespace omnetpp {

namespace config {
class Configuration;
}
namespace envir {
class EnvirBase;
}

namespace webenv {

// A run's configuration and the run set up from it (its network built, not
// yet initialised) with the types it was built from; the run refers to
// both, so they live together.
struct ShownRun
{
    ShownRun(envir::EnvirBase& environment, NedTypes chosenTypes, config::RunConfiguration chosen)
        : types(std::move(chosenTypes)), configuration(std::move(chosen)), run(environment, *types, configuration)
    {}

    const NedTypes types;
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
    using TypesOf = std::function<NedTypes(const config::RunConfiguration&)>;

    // `typesOf` loads the types of a chosen run (see NedReloader).
    RunMaker(envir::EnvirBase& environment, TypesOf typesOf, const config::Configuration& configuration)
        : environment(environment), typesOf(std::move(typesOf)), configuration(configuration)
    {}

    const config::Configuration& configurations() const { return configuration; }

    // The configuration of run `runNumber` of `configName`; throws
    // RunChoiceError, or ConfigError for a value of it that is malformed.
    config::RunConfiguration choose(const std::string& configName, int runNumber) const;
    // The types the chosen run is built from, as its NED files are now;
    // throws NedError when they fail to load. The run shown keeps its own.
    NedTypes typesFor(const config::RunConfiguration& chosen) const { return typesOf(chosen); }
    // Sets the chosen run up; throws what building its network throws. Only
    // one run is set up at a time: the previous one must be gone.
    std::unique_ptr<ShownRun> build(config::RunConfiguration chosen, NedTypes types) const;

  private:
    envir::EnvirBase& environment;
    TypesOf typesOf;
    const config::Configuration& configuration;
};

// The text of a failure to set a run up, as the page shows it.
std::string describeFailure(const std::exception& error);

}  // namespace webenv
}  // namespace omnetpp

#endif
