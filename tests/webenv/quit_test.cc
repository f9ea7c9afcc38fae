// Quitting from the page: a run that has not ended is concluded as its end
// would conclude it (finish() and the results); one that has ended keeps
// the reason it ended for.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <thread>

#include "controlledrun.h"
#include "servicelayer.h"

using namespace omnetpp;
using namespace omnetpp::webenv;

namespace {

struct QuitCase
{
    const char *name;
    const char *extraIni;
    const char *configName;
    int64_t eventsBeforeQuit;
    const char *expectedReasonStart;
};

// Names the case in test listings, instead of a dump of its bytes.
void PrintTo(const QuitCase& c, std::ostream *os) { *os << c.name; }

class Quitting : public ::testing::TestWithParam<QuitCase>
{
};

// Tasks run on the simulation thread, as the server's requests do.
TEST_P(Quitting, ConcludesARunOnce)
{
    const QuitCase& c = GetParam();
    ControlledRun run(serviceLayerIni() + c.extraIni, c.configName);
    SimulationController& controller = run.controller();

    RunTarget target;
    target.eventNumber = c.eventsBeforeQuit;
    run.onSimulationThread([&] { controller.start(RunMode::Fast, target); });
    auto state = [&] {
        std::string now;
        run.onSimulationThread([&] { now = controller.status().state; });
        return now;
    };
    while (state() == "fast")
        std::this_thread::yield();
    run.onSimulationThread([&] { controller.quit(); });
    run.join();

    EXPECT_EQ(controller.simulation().getState(), cSimulation::SIM_FINISHCALLED);
    EXPECT_EQ(controller.status().state, "finished");
    EXPECT_EQ(controller.status().reason.rfind(c.expectedReasonStart, 0), 0u) << controller.status().reason;
}

INSTANTIATE_TEST_SUITE_P(Runs, Quitting,
                         ::testing::Values(QuitCase{"StoppedOnTheWay", "", "General", 3, "Simulation quit by the user -- at t="},
                                           QuitCase{"EndedByTheTimeLimit", "[Config Short]\nsim-time-limit = 1ms\n", "Short", 1000000,
                                                    "Simulation time limit reached"}),
                         [](const ::testing::TestParamInfo<QuitCase>& info) { return std::string(info.param.name); });

}  // namespace
