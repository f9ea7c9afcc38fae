// The controlled service layer of the tests.
#include "controlledrun.h"

#include <atomic>

#include <unistd.h>

#include "servicelayer.h"

using namespace omnetpp::webenv;

ControlledRun::ControlledRun(const std::string& ini, const std::string& configName, int runNumber,
                             const std::vector<std::pair<std::string, std::string>>& extraDescriptions)
{
    for (const auto& description : serviceLayerDescriptions())
        registry.loadText(description.first, description.second);
    for (const auto& description : extraDescriptions)
        registry.loadText(description.first, description.second);
    start(
        ini, [types = unownedTypes(registry)](const omnetpp::config::RunConfiguration&) { return types; }, configName, runNumber);
}

ControlledRun::ControlledRun(const std::string& ini, RunMaker::TypesOf typesOf) { start(ini, std::move(typesOf), "General", 0); }

void ControlledRun::start(const std::string& ini, RunMaker::TypesOf typesOf, const std::string& configName, int runNumber)
{
    static std::atomic<int> made{0};
    results = std::filesystem::temp_directory_path() / ("webenv-runs-" + std::to_string(getpid()) + "-" + std::to_string(made++));
    configuration.loadText(ini, "test.ini");
    configuration.setOverride("result-dir", results.string());
    maker = std::make_unique<RunMaker>(environment, std::move(typesOf), configuration);
    omnetpp::config::RunConfiguration first = maker->choose(configName, runNumber);
    NedTypes types = maker->typesFor(first);
    control = std::make_unique<SimulationController>(*maker, maker->build(std::move(first), std::move(types)), records);
    simulationThread = std::thread([this] { control->serve(); });
}

ControlledRun::ControlledRun() : ControlledRun(serviceLayerIni()) {}

ControlledRun::~ControlledRun()
{
    if (simulationThread.joinable())
        onSimulationThread([this] { control->quit(); });
    join();
    std::filesystem::remove_all(results);
}

void ControlledRun::onSimulationThread(const std::function<void()>& work)
{
    control
        ->post([&work] {
            work();
            return Reply{};
        })
        .get();
}

void ControlledRun::join()
{
    if (simulationThread.joinable())
        simulationThread.join();
}
