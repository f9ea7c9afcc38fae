// Choosing and setting up the runs the page shows.
#include "webenv/runmaker.h"

#include <cstdlib>

#include "omnetpp/cexception.h"
#include "config/configerror.h"
#include "config/configuration.h"

namespace omnetpp {
namespace webenv {

config::RunConfiguration RunMaker::choose(const std::string& configName, int runNumber) const
{
    if (!configuration.hasConfig(configName)) {
        std::string names;
        for (const std::string& name : configuration.configNames())
            names += (names.empty() ? "" : ", ") + name;
        throw RunChoiceError("there is no configuration " + configName + " (the configurations are " + names + ")");
    }
    int count = static_cast<int>(configuration.runs(configName).size());
    if (runNumber < 0 || runNumber >= count)
        throw RunChoiceError("configuration " + configName + " has " + std::to_string(count) + (count == 1 ? " run" : " runs") +
                             " (run numbers 0 to " + std::to_string(count - 1) + "), not a run " + std::to_string(runNumber));
    config::RunConfiguration run = configuration.activate(configName, runNumber);
    // A parallel run is driven by the synchronisation of its processes, not from a page.
    if (run.getBool("parallel-simulation").value_or(false)) {
        std::optional<config::SourceLocation> where = run.locationOf("parallel-simulation");
        throw config::ConfigError(where ? *where : config::SourceLocation{config::COMMAND_LINE, 0},
                                  "the browser environment does not run parallel simulations: run them with Cmdenv "
                                  "(mpirun -np N ... -u Cmdenv), or set parallel-simulation = false");
    }
    return run;
}

std::unique_ptr<ShownRun> RunMaker::build(config::RunConfiguration chosen, NedTypes types) const
{
    // The model draws from the process-wide generator too; every run starts
    // it where a run in a fresh process finds it (as if seeded with 1), so
    // that a run set up again draws what it drew the first time.
    std::srand(1);
    auto shown = std::make_unique<ShownRun>(environment, std::move(types), std::move(chosen));
    try {
        shown->run.buildNetwork("cmdenv-log-level");
    }
    catch (const cRuntimeError& e) {
        shown->run.endWithError(e.getFormattedMessage());
        throw;
    }
    return shown;
}

std::string describeFailure(const std::exception& error)
{
    if (const auto *simulationError = dynamic_cast<const cException *>(&error))
        return simulationError->getFormattedMessage();
    return error.what();
}

}  // namespace webenv
}  // namespace omnetpp
