// Runs of networks written as text.
#include "testing/nedtestrun.h"

#include "omnetpp/cmodule.h"
#include "omnetpp/csimulation.h"

namespace omnetpp {
namespace testing {

NedTestRun::NedTestRun(const std::vector<std::pair<std::string, std::string>>& descriptions, const std::string& ini,
                       const std::string& configName, int runNumber, std::unique_ptr<TestEnvir> environment)
    : environment(std::move(environment))
{
    for (const auto& description : descriptions)
        registry.loadText(description.first, description.second);
    configuration.loadText(ini, "test.ini");
    runConfiguration = std::make_unique<config::RunConfiguration>(configuration.activate(configName, runNumber));
    simulationRun = std::make_unique<envir::SimulationRun>(*this->environment, registry, *runConfiguration);
}

NedTestRun::~NedTestRun() = default;

void NedTestRun::build()
{
    cLog::logLevel = LOGLEVEL_TRACE;
    simulationRun->buildNetwork("cmdenv-log-level");
}

void NedTestRun::initialize() { simulationRun->initialize(); }

std::string NedTestRun::runEvents() { return simulationRun->simulation().run(); }

void NedTestRun::finish() { simulationRun->finish(); }

std::string NedTestRun::runAll()
{
    build();
    initialize();
    std::string reason = runEvents();
    finish();
    return reason;
}

cModule *NedTestRun::module(const std::string& path) { return simulation().getModuleByPath(path.c_str()); }

}  // namespace testing
}  // namespace omnetpp
