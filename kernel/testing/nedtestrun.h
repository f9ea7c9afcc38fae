// A run of a network written as text: network descriptions and an ini text
// in memory, built and run as a program would, with everything recorded by
// a TestEnvir.
#ifndef OMNETPP_TESTING_NEDTESTRUN_H
#define OMNETPP_TESTING_NEDTESTRUN_H

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/configuration.h"
#include "ned/nedtyperegistry.h"
#include "envir/simulationrun.h"
#include "testing/testenvir.h"

namespace omnetpp {
namespace testing {

class NedTestRun
{
  private:
    std::unique_ptr<TestEnvir> environment;
    ned::NedTypeRegistry registry;
    config::Configuration configuration;
    std::unique_ptr<config::RunConfiguration> runConfiguration;
    std::unique_ptr<envir::SimulationRun> simulationRun;

  public:
    // Each description is (text, file name); the ini text is read as "test.ini".
    // `environment` records the run: a TestEnvir, or one of a test's own that
    // also hands the notifications on.
    NedTestRun(const std::vector<std::pair<std::string, std::string>>& descriptions, const std::string& ini,
               const std::string& configName = "General", int runNumber = 0,
               std::unique_ptr<TestEnvir> environment = std::make_unique<TestEnvir>());
    NedTestRun(const std::string& description, const std::string& ini) : NedTestRun({{description, "test.ned"}}, ini) {}
    ~NedTestRun();

    // The steps of a run; each may throw the error a program would report.
    void build();
    void initialize();
    std::string runEvents();
    void finish();
    // All of them: build, initialise, run, finish; returns why the run ended.
    std::string runAll();

    cSimulation& simulation() { return simulationRun->simulation(); }
    envir::SimulationRun& run() { return *simulationRun; }
    TestEnvir& envir() { return *environment; }
    cModule *module(const std::string& path);
};

}  // namespace testing
}  // namespace omnetpp

#endif
