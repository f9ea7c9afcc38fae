// The roads of a run's discovery queries, kept from the notifications of
// the run alone: every node a copy of a query reached is one whose log
// tells it took the query on or answered it from its table, or that
// dropped a copy it had seen; the latest queries are kept, each with its
// first steps, when there are more than the limits allow.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "omnetpp/csimplemodule.h"
#include "omnetpp/csimulation.h"
#include "testing/nedtestrun.h"
#include "servicelayer.h"
#include "webenv/queryroads.h"

using namespace omnetpp;
using namespace omnetpp::webenv;

// Asks three times, a second apart (events #2, #9 and #16): two requests
// at once, two copies of the query, an answer back and an outcome each
// time, among a message and a bubble that tell nothing of a query; an
// answer before the first request belongs to no query.
class RoadTalker : public cSimpleModule
{
  protected:
    void initialize() override
    {
        send(new cMessage("Rsp"), "out");
        scheduleAt(SimTime(1), new cMessage("ask"));
    }
    void handleMessage(cMessage *msg) override
    {
        for (const char *name : {"Q", "Q", "QUERY", "Notif", "QUERY", "Rsp"})
            send(new cMessage(name), "out");
        bubble("Success");
        bubble("Searching");
        if (simTime() < SimTime(3))
            scheduleAt(simTime() + SimTime(1), msg);
        else
            delete msg;
    }
};
Define_Module(RoadTalker);

class RoadSink : public cSimpleModule
{
  protected:
    void handleMessage(cMessage *msg) override { delete msg; }
};
Define_Module(RoadSink);

namespace {

// A test environment that also hands the sends and bubbles to the roads.
class RoadsEnvir : public omnetpp::testing::TestEnvir
{
  public:
    explicit RoadsEnvir(QueryRoads& roads) : roads(roads) {}
    void endSend(cMessage *msg) override
    {
        TestEnvir::endSend(msg);
        if (msg->getSenderGate())
            roads.sent(*cSimulation::getActiveSimulation(), *msg);
    }
    void bubble(cComponent *component, const char *text) override
    {
        TestEnvir::bubble(component, text);
        roads.bubble(*cSimulation::getActiveSimulation(), *component, text);
    }

  private:
    QueryRoads& roads;
};

// Service nodes under a top node, siblings in a row, and eighteen
// entities, of which the last asks for a resource.
const char *const ROADS_NETWORK = R"(
package webtest;
import model.AE;
import model.AccessLink;
import model.CSE;
import model.Link;
network Roads
{
    submodules:
        top: CSE;
        leaf[3]: CSE;
        ae[18]: AE;
    connections:
        for i=0..2 {
            top.customer++ <--> Link <--> leaf[i].provider++;
        }
        for i=0..1 {
            leaf[i].sibling++ <--> Link <--> leaf[i+1].sibling++;
        }
        for i=0..17 {
            ae[i].cse <--> AccessLink <--> leaf[i % 3].ae++;
        }
}
)";

const char *const TALK_NETWORK = R"(
package webtest;
simple RoadTalker
{
    gates:
        output out;
}
simple RoadSink
{
    gates:
        input in;
}
network Talk
{
    submodules:
        talker: RoadTalker;
        sink: RoadSink;
    connections:
        talker.out --> sink.in;
}
)";

// A network run to its end, its queries' roads kept within `limits`.
struct RunWithRoads
{
    RunWithRoads(const std::vector<std::pair<std::string, std::string>>& descriptions, const std::string& ini,
                 QueryRoads::Limits limits = {})
        : roads(limits), run(descriptions, ini, "General", 0, std::make_unique<RoadsEnvir>(roads))
    {
        run.runAll();
    }
    QueryRoads roads;
    omnetpp::testing::NedTestRun run;
};

std::vector<std::pair<std::string, std::string>> roadsDescriptions()
{
    std::vector<std::pair<std::string, std::string>> descriptions = serviceLayerDescriptions();
    descriptions.push_back({ROADS_NETWORK, "webtest/Roads.ned"});
    return descriptions;
}

std::string roadsIni()
{
    std::string ini = serviceLayerIni();
    return ini.replace(ini.find("webtest.Net"), 11, "webtest.Roads");
}

RunWithRoads talk(QueryRoads::Limits limits = {})
{
    return RunWithRoads({{TALK_NETWORK, "webtest/Talk.ned"}}, "[General]\nnetwork = webtest.Talk\n", limits);
}

// The values of `key` ("to":"Net.leaf[0]") in the JSON objects of `text` that also hold `part`.
std::set<std::string> valuesIn(const std::string& text, const std::string& part, const std::string& key)
{
    std::set<std::string> values;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        size_t begin = text.rfind('{', at), end = text.find('}', at);
        std::string object = text.substr(begin, end - begin);
        size_t value = object.find("\"" + key + "\":\"");
        if (value != std::string::npos) {
            value += key.size() + 4;
            values.insert(object.substr(value, object.find('"', value) - value));
        }
    }
    return values;
}

size_t count(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        n++;
    return n;
}

TEST(QueryRoads, ReachTheNodesWhoseLogTellsTheyTookTheQuery)
{
    RunWithRoads all(roadsDescriptions(), roadsIni());
    const cSimulation& sim = all.run.simulation();
    std::string list = all.roads.describeList(sim);
    ASSERT_NE(list.find(R"({"queries":[{"index":0,"t":"0","n":0,"from":["Roads.ae[17]"],"steps":)"), std::string::npos) << list;
    std::string road = *all.roads.describe(sim, 0);
    std::set<std::string> reached;
    for (const char *kind : {R"("kind":"request")", R"("kind":"copy")"})
        reached.merge(valuesIn(road, kind, "to"));
    reached.merge(valuesIn(road, R"("text":"Dropping seen query")", "from"));
    std::set<std::string> logged;
    for (const omnetpp::testing::LogRecord& line : all.run.envir().logs)
        if (line.text.rfind("The Message is a query", 0) == 0 || line.text.rfind("DB Lookup Successful", 0) == 0)
            logged.insert(line.modulePath);
    for (const omnetpp::testing::BubbleRecord& bubble : all.run.envir().bubbles)
        if (bubble.text == "Dropping seen query")
            logged.insert(bubble.modulePath);
    EXPECT_GT(logged.size(), 2u);
    EXPECT_EQ(reached, logged) << road;
    EXPECT_FALSE(valuesIn(road, R"("kind":"answer")", "from").empty()) << "answers travel back: " << road;
}

// The steps of a query as the run made them; requests sent together share one road.
TEST(QueryRoads, TellEachQuerysStepsInTheirOrder)
{
    RunWithRoads all = talk();
    const cSimulation& sim = all.run.simulation();
    EXPECT_EQ(all.roads.describeList(sim), R"({"queries":[)"
                                           R"({"index":0,"t":"1","n":2,"from":["Talk.talker","Talk.talker"],"steps":6},)"
                                           R"({"index":1,"t":"2","n":9,"from":["Talk.talker","Talk.talker"],"steps":6},)"
                                           R"({"index":2,"t":"3","n":16,"from":["Talk.talker","Talk.talker"],"steps":6}],"dropped":0})");
    auto step = [](const char *kind, const char *extra = "") {
        return std::string(R"({"kind":")") + kind + R"(","from":"Talk.talker","to":")" +
               (std::string(kind) == "outcome" ? "Talk.talker" : "Talk.sink") + R"(","t":"2","n":9)" + extra + "}";
    };
    EXPECT_EQ(*all.roads.describe(sim, 1), R"({"index":1,"t":"2","n":9,"from":["Talk.talker","Talk.talker"],"steps":[)" + step("request") +
                                               "," + step("request") + "," + step("copy") + "," + step("copy") + "," + step("answer") +
                                               "," + step("outcome", R"(,"text":"Success")") + R"(],"droppedSteps":0})");
    EXPECT_EQ(all.roads.describe(sim, 3), std::nullopt) << "no query beyond the last";
}

TEST(QueryRoads, KeepTheLatestQueriesAndTheFirstStepsOfEach)
{
    struct LimitCase
    {
        const char *name;
        QueryRoads::Limits limits;
        const char *list;
        size_t stepsOfTheLast;
    };
    for (const LimitCase& c : {
             LimitCase{"QueriesKept", {2, 100, 100}, R"({"queries":[{"index":1,"t":"2",)", 6},
             LimitCase{"StepsPerQuery",
                       {100, 4, 100},
                       R"({"queries":[{"index":0,"t":"1","n":2,"from":["Talk.talker","Talk.talker"],"steps":4},)",
                       4},
             LimitCase{"StepsOfAll", {100, 100, 13}, R"({"queries":[{"index":1,"t":"2",)", 6},
         }) {
        RunWithRoads bounded = talk(c.limits);
        const cSimulation& sim = bounded.run.simulation();
        std::string list = bounded.roads.describeList(sim);
        EXPECT_EQ(list.rfind(c.list, 0), 0u) << c.name << ": " << list;
        std::string last = *bounded.roads.describe(sim, 2);
        EXPECT_EQ(count(last, "\"kind\":"), c.stepsOfTheLast) << c.name << ": " << last;
        EXPECT_NE(last.find("\"droppedSteps\":" + std::to_string(6 - c.stepsOfTheLast) + "}"), std::string::npos) << c.name << ": " << last;
        EXPECT_EQ(bounded.roads.describe(sim, 0).has_value(), list.find(R"("index":0)") != std::string::npos) << c.name;
    }
}

}  // namespace
