// Setting runs up from the page: a restart gives the run afresh, from
// event #0, with the log a fresh run writes; another configuration or run
// is set up in place of the one shown; what cannot be set up is refused
// with nothing changed, or leaves no run and the controller still usable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "omnetpp/cmodule.h"
#include "omnetpp/csimulation.h"
#include "controlledrun.h"
#include "servicelayer.h"
#include "webenv/runchoices.h"
#include "webenv/streamrecords.h"

using namespace omnetpp;
using namespace omnetpp::webenv;
using namespace std::chrono_literals;

// Ticks every millisecond for ever, a log line each time; at the end it
// records how many times it ticked. Its tick is always scheduled, and the
// event set deletes what is scheduled when the network is torn down.
class Ticker : public omnetpp::cSimpleModule
{
  private:
    int64_t ticks = 0;

  protected:
    void initialize() override { scheduleAt(omnetpp::SimTime(1, omnetpp::SIMTIME_MS), new omnetpp::cMessage("tick")); }
    void handleMessage(omnetpp::cMessage *msg) override
    {
        EV_INFO << "tick " << ++ticks << "\n";
        scheduleAt(omnetpp::simTime() + omnetpp::SimTime(1, omnetpp::SIMTIME_MS), msg);
    }
    void finish() override { recordScalar("ticks", static_cast<double>(ticks)); }
};
Define_Module(Ticker);

// A ticker whose finish() fails.
class FailingFinish : public Ticker
{
  protected:
    void finish() override { throw omnetpp::cRuntimeError(this, "cannot finish"); }
};
Define_Module(FailingFinish);

namespace {

// The service layer's choices, and a network that fails while it
// initialises and one that runs for ever.
std::string choicesIni()
{
    return serviceLayerChoicesIni() + "[Config Broken]\nnetwork = webtest.Broken\n"
                                      "[Config Ticking]\nnetwork = webtest.Ticking\n"
                                      "[Config ShortTicking]\nnetwork = webtest.Ticking\nsim-time-limit = 3ms\n"
                                      "[Config FailingFinish]\nnetwork = webtest.Unfinishing\n";
}

// An entity with no node, whose first send, while the network initialises,
// fails; and a ticker that runs for ever.
const std::vector<std::pair<std::string, std::string>> moreNetworks = {
    {"package webtest;\nimport model.AE;\nnetwork Broken\n{\n    submodules:\n        lonely: AE;\n"
     "    connections allowunconnected:\n}\n",
     "webtest/Broken.ned"},
    {"package webtest;\nsimple Ticker\n{\n}\nnetwork Ticking\n{\n    submodules:\n        t: Ticker;\n}\n", "webtest/Ticking.ned"},
    {"package webtest;\nsimple FailingFinish\n{\n}\nnetwork Unfinishing\n{\n    submodules:\n        f: FailingFinish;\n}\n",
     "webtest/FailingFinish.ned"}};

std::string stateOf(ControlledRun& run)
{
    std::string state;
    run.onSimulationThread([&] { state = run.controller().status().state; });
    return state;
}

// Runs fast until event `eventNumber` has run (or the run ends).
void runTo(ControlledRun& run, int64_t eventNumber)
{
    RunTarget target;
    target.eventNumber = eventNumber;
    run.onSimulationThread([&] { run.controller().start(RunMode::Fast, target); });
    while (stateOf(run) == "fast")
        std::this_thread::yield();
}

SetUpOutcome setUp(ControlledRun& run, const std::string& config, int runNumber, bool conclude = true)
{
    SetUpOutcome outcome;
    run.onSimulationThread([&] { outcome = run.controller().setUp(config, runNumber, conclude); });
    return outcome;
}

RunStatus statusOf(ControlledRun& run)
{
    RunStatus status;
    run.onSimulationThread([&] { status = run.controller().status(); });
    return status;
}

std::vector<std::string> readAll(EventStream& stream, uint64_t& next) { return stream.readFrom(next, 0ms).records; }

std::vector<std::string> logLines(const std::vector<omnetpp::testing::LogRecord>& logs, size_t from, size_t to)
{
    std::vector<std::string> lines;
    for (size_t i = from; i < to; i++)
        lines.push_back(std::to_string(logs[i].eventNumber) + " " + logs[i].modulePath + ": " + logs[i].text);
    return lines;
}

TEST(RunSetUp, RestartGivesTheRunAfreshWithTheLogOfAFreshRun)
{
    ControlledRun run;
    runTo(run, 4);
    const std::vector<omnetpp::testing::LogRecord>& logs = run.envir().logs;
    size_t firstRunLines = logs.size();
    ASSERT_EQ(statusOf(run).state, "stopped");
    ASSERT_EQ(statusOf(run).eventNumber, 4);
    ASSERT_GT(firstRunLines, 4u);
    uint64_t follower = 0;
    ASSERT_EQ(readAll(run.stream(), follower).front(), setupRecord("General", 0, "webtest.Net"));

    SetUpOutcome outcome;
    run.onSimulationThread([&] { outcome = run.controller().restart(true); });
    EXPECT_EQ(outcome.result, SetUpOutcome::Done) << outcome.message;
    RunStatus status = statusOf(run);
    EXPECT_EQ(status.state, "stopped");
    EXPECT_EQ(status.eventNumber, 0);
    EXPECT_EQ(status.time, SimTime());
    runTo(run, 4);
    // The old run's finish() wrote its lines in between.
    ASSERT_GE(logs.size(), 2 * firstRunLines);
    EXPECT_EQ(logLines(logs, logs.size() - firstRunLines, logs.size()), logLines(logs, 0, firstRunLines));

    // A page that connects now sees the new run alone; one that followed
    // the old run goes on with the new one from its beginning.
    uint64_t newcomer = 0;
    std::vector<std::string> newRun = readAll(run.stream(), newcomer);
    EXPECT_EQ(newRun.front(), setupRecord("General", 0, "webtest.Net"));
    EventStream::Batch batch = run.stream().readFrom(follower, 0ms);
    EXPECT_FALSE(batch.missed);
    EXPECT_EQ(batch.records, newRun);
}

TEST(RunSetUp, SetsUpTheChosenConfigurationAndRun)
{
    ControlledRun run(choicesIni());
    runTo(run, 5);
    SetUpOutcome outcome = setUp(run, "Hops", 2);
    ASSERT_EQ(outcome.result, SetUpOutcome::Done) << outcome.message;
    RunStatus status = statusOf(run);
    EXPECT_EQ(status.configName, "Hops");
    EXPECT_EQ(status.runNumber, 2);
    EXPECT_EQ(status.eventNumber, 0);
    int64_t hops = 0;
    run.onSimulationThread([&] { hops = run.controller().simulation().getModuleByPath("Net.top")->par("maxHops").intValue(); });
    EXPECT_EQ(hops, 6);
    uint64_t next = 0;
    EXPECT_EQ(readAll(run.stream(), next).front(), setupRecord("Hops", 2, "webtest.Net"));

    std::string choices;
    run.onSimulationThread([&] {
        choices = describeRunChoices(run.controller().configurations(), run.controller().configName(), run.controller().runNumber());
    });
    EXPECT_NE(choices.find(R"({"name":"Hops","description":"The query's hop count","runCount":3})"), std::string::npos) << choices;
    EXPECT_NE(choices.find(R"("current":{"config":"Hops","run":2})"), std::string::npos) << choices;
}

// Any run of a configuration of many runs can be chosen: its runs are
// described a page at a time, from any run on.
TEST(RunChoices, DescribesAnyPageOfAConfigurationsRuns)
{
    config::Configuration configuration;
    configuration.loadText("[General]\n[Config Many]\n**.x = ${x=1..3}\nrepeat = 500\n", "many.ini");
    struct PageCase
    {
        int from, count;
        const char *expected;
    };
    for (const PageCase& c : {
             PageCase{0, 2,
                      R"({"config":"Many","runCount":1500,"from":0,"runs":[{"run":0,"variables":"$x=1, $repetition=0"},)"
                      R"({"run":1,"variables":"$x=1, $repetition=1"}]})"},
             PageCase{1499, 100,
                      R"({"config":"Many","runCount":1500,"from":1499,"runs":[{"run":1499,"variables":"$x=3, $repetition=499"}]})"},
             PageCase{1500, 100, R"({"config":"Many","runCount":1500,"from":1500,"runs":[]})"},
         })
        EXPECT_EQ(describeRuns(configuration, "Many", c.from, c.count), c.expected) << c.from;
    std::string page = describeRuns(configuration, "Many", 1200, 100);
    EXPECT_NE(page.find(R"({"run":1200,"variables":"$x=3, $repetition=200"})"), std::string::npos) << page;
    EXPECT_NE(page.find(R"({"run":1299,)"), std::string::npos) << page;
    EXPECT_EQ(page.find(R"({"run":1300,)"), std::string::npos) << page;
    EXPECT_THROW(describeRuns(configuration, "Few", 0, 100), RunChoiceError);
}

struct ChoiceCase
{
    const char *name;
    const char *config;
    int runNumber;
    SetUpOutcome::Result expected;
    const char *messagePart;
};

void PrintTo(const ChoiceCase& c, std::ostream *os) { *os << c.name; }

class SettingUp : public ::testing::TestWithParam<ChoiceCase>
{
};

// A refused choice leaves the run as it was; a failed build leaves none,
// and tasks that need one are told so; either way the next choice works.
TEST_P(SettingUp, RefusesOrReportsWhatItCannotSetUp)
{
    const ChoiceCase& c = GetParam();
    ControlledRun run(choicesIni(), "General", 0, moreNetworks);
    runTo(run, 5);
    SetUpOutcome outcome = setUp(run, c.config, c.runNumber);
    EXPECT_EQ(outcome.result, c.expected);
    EXPECT_NE(outcome.message.find(c.messagePart), std::string::npos) << outcome.message;
    RunStatus status = statusOf(run);
    if (c.expected == SetUpOutcome::BadChoice) {
        EXPECT_EQ(status.state, "stopped");
        EXPECT_EQ(status.configName, "General");
        EXPECT_EQ(status.eventNumber, 5);
    } else {
        EXPECT_EQ(status.state, "none");
        EXPECT_EQ(status.configName, c.config);
        EXPECT_NE(status.reason.find(c.messagePart), std::string::npos) << status.reason;
        bool refused = false;
        run.onSimulationThread([&] {
            try {
                run.controller().step();
            }
            catch (const NoRunError& e) {
                refused = std::string(e.what()).find(c.messagePart) != std::string::npos;
            }
        });
        EXPECT_TRUE(refused);
        EXPECT_TRUE(run.controller().endedWithError());
    }
    outcome = setUp(run, "Hops", 1);
    EXPECT_EQ(outcome.result, SetUpOutcome::Done) << outcome.message;
    EXPECT_EQ(statusOf(run).state, "stopped");
}

INSTANTIATE_TEST_SUITE_P(
    Choices, SettingUp,
    ::testing::Values(ChoiceCase{"UnknownConfiguration", "Nope", 0, SetUpOutcome::BadChoice,
                                 "there is no configuration Nope (the configurations are General, Hops, Parallel"},
                      ChoiceCase{"RunBeyondTheLast", "Hops", 3, SetUpOutcome::BadChoice,
                                 "configuration Hops has 3 runs (run numbers 0 to 2)"},
                      ChoiceCase{"NegativeRun", "Hops", -1, SetUpOutcome::BadChoice, "not a run -1"},
                      ChoiceCase{"ParallelRun", "Parallel", 0, SetUpOutcome::BadChoice, "does not run parallel simulations"},
                      ChoiceCase{"NetworkThatDoesNotExist", "Missing", 0, SetUpOutcome::BuildFailed, "webtest.Missing"},
                      ChoiceCase{"ParameterOfTheWrongType", "Mistyped", 0, SetUpOutcome::BuildFailed, "maxHops"}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

struct StateCase
{
    const char *name;
    const char *config;
    const char *then;  // "", or what to do before: "run", "fast", "express", "fail to set up"
    const char *state;
};

void PrintTo(const StateCase& c, std::ostream *os) { *os << c.name; }

class SettingUpFrom : public ::testing::TestWithParam<StateCase>
{
};

// Running runs are stopped first; one that ended, failed or was not set up
// is replaced all the same.
TEST_P(SettingUpFrom, EveryState)
{
    const StateCase& c = GetParam();
    ControlledRun run(choicesIni(), c.config, 0, moreNetworks);
    std::string then = c.then;
    if (then == "run")
        runTo(run, 1000);
    else if (then == "fast" || then == "express")
        run.onSimulationThread([&] { run.controller().start(then == "fast" ? RunMode::Fast : RunMode::Express, RunTarget()); });
    else if (then == "fail to set up")
        setUp(run, "Missing", 0);
    ASSERT_EQ(stateOf(run), c.state);

    SetUpOutcome outcome = setUp(run, "Ticking", 0);
    EXPECT_EQ(outcome.result, SetUpOutcome::Done) << outcome.message;
    RunStatus status = statusOf(run);
    EXPECT_EQ(status.state, "stopped");
    EXPECT_EQ(status.eventNumber, 0);
    runTo(run, 3);
    EXPECT_EQ(run.envir().logs.back().text, "tick 3\n");
}

INSTANTIATE_TEST_SUITE_P(States, SettingUpFrom,
                         ::testing::Values(StateCase{"Stopped", "Ticking", "", "stopped"},
                                           StateCase{"RunningFast", "Ticking", "fast", "fast"},
                                           StateCase{"RunningExpress", "Ticking", "express", "express"},
                                           StateCase{"Finished", "General", "run", "finished"},
                                           StateCase{"FailedWhileInitialising", "Broken", "", "error"},
                                           StateCase{"NotSetUp", "General", "fail to set up", "none"}),
                         [](const ::testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });

struct ConcludeCase
{
    const char *name;
    const char *config;
    bool conclude;
    bool endsFirst;              // the run ends (and writes its results) before the next one is set up
    const char *scalarsWritten;  // by setting the next run up: the line of the ticks; "" for no file
};

void PrintTo(const ConcludeCase& c, std::ostream *os) { *os << c.name; }

class Concluding : public ::testing::TestWithParam<ConcludeCase>
{
};

// As when the command line ends a run: finish() runs and the results are
// written before the next run is set up, unless the page says not to; a
// run that ended was concluded then, and only then.
TEST_P(Concluding, TheRunShownBeforeTheNextOne)
{
    const ConcludeCase& c = GetParam();
    ControlledRun run(choicesIni(), c.config, 0, moreNetworks);
    const std::filesystem::path& folder = run.resultFolder();
    runTo(run, 5);
    std::filesystem::path scalars = folder / (std::string(c.config) + "-#0.sca");
    EXPECT_EQ(std::filesystem::exists(scalars), c.endsFirst);
    std::filesystem::remove(scalars);
    ASSERT_EQ(setUp(run, "Hops", 0, c.conclude).result, SetUpOutcome::Done);
    std::string ticks;
    std::ifstream in(scalars);
    for (std::string line; std::getline(in, line);)
        if (line.find("ticks") != std::string::npos)
            ticks = line;
    EXPECT_EQ(std::filesystem::exists(scalars), *c.scalarsWritten != '\0');
    EXPECT_EQ(ticks, c.scalarsWritten);
}

INSTANTIATE_TEST_SUITE_P(Runs, Concluding,
                         ::testing::Values(ConcludeCase{"Stopped", "Ticking", true, false, "scalar Ticking.t ticks 5"},
                                           ConcludeCase{"StoppedNotConcluded", "Ticking", false, false, ""},
                                           ConcludeCase{"EndedBefore", "ShortTicking", true, true, ""}),
                         [](const ::testing::TestParamInfo<ConcludeCase>& info) { return std::string(info.param.name); });

// A run whose finish() fails while it is concluded stays, ended in that
// error; set up again, it is torn down as it is.
TEST(RunSetUp, KeepsARunThatFailsToConcludeUntilAskedAgain)
{
    ControlledRun run(choicesIni(), "FailingFinish", 0, moreNetworks);
    runTo(run, 4);
    SetUpOutcome outcome = setUp(run, "Ticking", 0);
    EXPECT_EQ(outcome.result, SetUpOutcome::NotConcluded);
    EXPECT_NE(outcome.message.find("cannot finish"), std::string::npos) << outcome.message;
    RunStatus status = statusOf(run);
    EXPECT_EQ(status.state, "error");
    EXPECT_EQ(status.configName, "FailingFinish");
    EXPECT_EQ(status.eventNumber, 4);
    outcome = setUp(run, "Ticking", 0);
    EXPECT_EQ(outcome.result, SetUpOutcome::Done) << outcome.message;
    EXPECT_EQ(statusOf(run).configName, "Ticking");
}

}  // namespace
