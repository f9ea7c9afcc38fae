// The small service layer (servicelayer.h) shown by a simulation controller
// that serves on a thread of its own, as the browser environment runs it:
// the first run set up on construction, the others as tasks set them up;
// quit on destruction, if no task quit it before. Its runs write their
// results to a folder of their own, removed on destruction.
#ifndef QUIBRIX_TESTS_WEBENV_CONTROLLEDRUN_H
#define QUIBRIX_TESTS_WEBENV_CONTROLLEDRUN_H

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "config/configuration.h"
#include "ned/nedtyperegistry.h"
#include "testing/testenvir.h"
#include "webenv/eventstream.h"
#include "webenv/runmaker.h"
#include "webenv/simulationcontroller.h"

class ControlledRun
{
  public:
    // `ini` holds the configurations (the service layer's by default);
    // `extraDescriptions` (text, file name) add networks to the service layer's.
    explicit ControlledRun(const std::string& ini, const std::string& configName = "General", int runNumber = 0,
                           const std::vector<std::pair<std::string, std::string>>& extraDescriptions = {});
    ControlledRun();
    // Runs built from the types `typesOf` gives (the network descriptions
    // of folders on disk, say) instead of the service layer's.
    ControlledRun(const std::string& ini, omnetpp::webenv::RunMaker::TypesOf typesOf);
    ~ControlledRun();
    ControlledRun(const ControlledRun&) = delete;
    ControlledRun& operator=(const ControlledRun&) = delete;

    omnetpp::webenv::SimulationController& controller() { return *control; }
    omnetpp::webenv::EventStream& stream() { return records; }
    const std::filesystem::path& resultFolder() const { return results; }
    // What the runs logged, sent and showed, one run after the other.
    omnetpp::testing::TestEnvir& envir() { return environment; }
    // Runs `work` on the simulation thread between events, as the server's requests do.
    void onSimulationThread(const std::function<void()>& work);
    // Waits until the controller has stopped serving (a task quit it).
    void join();

  private:
    void start(const std::string& ini, omnetpp::webenv::RunMaker::TypesOf typesOf, const std::string& configName, int runNumber);

    std::filesystem::path results;
    omnetpp::testing::TestEnvir environment;
    omnetpp::ned::NedTypeRegistry registry;
    omnetpp::config::Configuration configuration;
    std::unique_ptr<omnetpp::webenv::RunMaker> maker;
    omnetpp::webenv::EventStream records;
    std::unique_ptr<omnetpp::webenv::SimulationController> control;
    std::thread simulationThread;
};

#endif
