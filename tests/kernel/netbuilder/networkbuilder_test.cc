// Building networks from description text: ids in the framework's order,
// where parameter values come from, connections with loops, conditions,
// "++" and channels, and the located errors of faulty descriptions.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "config/configerror.h"
#include "ned/nederror.h"
#include "testing/nedtestrun.h"
#include "omnetpp.h"

using namespace omnetpp;
using omnetpp::testing::NedTestRun;

// Sends one message on "out" at initialisation when told to; logs what
// arrives. Module classes live outside any namespace, where the class
// registry finds them by the names network descriptions give.
class BuilderTestNode : public cSimpleModule
{
  protected:
    void initialize() override
    {
        if (hasPar("start") && par("start").boolValue())
            send(new cMessage("hello"), "out", 0);
    }
    void handleMessage(cMessage *msg) override
    {
        EV << getFullPath() << " got " << msg->getName() << " at " << simTime() << " on " << msg->getArrivalGate()->getFullName() << "\n";
        delete msg;
    }
};
Define_Module(BuilderTestNode);

namespace {

const char *NODE_TYPES = R"(
simple Node {
    parameters:
        @class(BuilderTestNode);
        bool start = default(false);
    gates:
        input in[];
        output out[];
}
simple Pipe {
    parameters:
        @class(BuilderTestNode);
    gates:
        input in;
        output out;
}
simple Leaf {
    @class(BuilderTestNode);
    gates:
        input in[];
        output out[];
}
)";

std::vector<std::pair<std::string, std::string>> withTypes(const std::string& network)
{
    return {{NODE_TYPES, "types.ned"}, {network, "test.ned"}};
}

TEST(NetworkBuilder, GivesIdsInTheFrameworksOrder)
{
    NedTestRun run(withTypes(R"(
module Box {
    gates:
        input in;
    submodules:
        x: Node;
        y: Node;
    connections:
        in --> x.in++;
        x.out++ --> { delay = 1ms; } --> y.in++;
}
network Net {
    submodules:
        a: Node;
        v[2]: Node;
        c: Box;
    connections allowunconnected:
        a.out++ --> { delay = 1s; } --> c.in;
        v[0].out++ --> ned.DelayChannel --> v[1].in++;
        v[1].out++ --> v[0].in++;
}
)"),
                   "[General]\nnetwork = Net\n");
    run.build();
    std::vector<std::pair<std::string, int>> expected = {{"Net", 1},   {"Net.a", 2},   {"Net.v[0]", 3}, {"Net.v[1]", 4},
                                                         {"Net.c", 5}, {"Net.c.x", 8}, {"Net.c.y", 9}};
    for (const auto& item : expected)
        EXPECT_EQ(run.module(item.first)->getId(), item.second) << item.first;
    // channels 6 and 7 belong to the network's connections, 10 to the box's
    EXPECT_EQ(run.module("Net.a")->gate("out", 0)->getChannel()->getId(), 6);
    EXPECT_EQ(run.module("Net.v[0]")->gate("out", 0)->getChannel()->getId(), 7);
    EXPECT_EQ(run.module("Net.v[1]")->gate("out", 0)->getChannel(), nullptr);
    EXPECT_EQ(run.module("Net.c.x")->gate("out", 0)->getChannel()->getId(), 10);
    EXPECT_STREQ(run.module("Net.c.x")->getClassName(), "BuilderTestNode");
    EXPECT_STREQ(run.module("Net.c")->getNedTypeName(), "Box");
}

TEST(NetworkBuilder, SendsFollowLoopsConditionsAndChannelDelays)
{
    NedTestRun run(withTypes(R"(
network Net {
    parameters:
        int n = 4;
    submodules:
        hub: Node { start = true; }
        leaf[n]: Leaf;
    connections allowunconnected:
        for i=0..n-1, if i % 2 == 1 {
            hub.out++ --> { delay = (i + 1) * 1s; } --> leaf[i].in++;
        }
        hub.out++ --> leaf[0].in++ if n > 10;
}
)"),
                   "[General]\nnetwork = Net\n");
    run.runAll();
    EXPECT_EQ(run.module("Net.hub")->gateSize("out"), 2);
    EXPECT_EQ(run.module("Net.leaf[0]")->gateSize("in"), 0);
    EXPECT_EQ(run.envir().countLogsContaining("Net.leaf[1] got hello at 2 on in[0]"), 1);
    EXPECT_EQ(run.envir().logs.size(), 1u);  // hub sends only on out[0]
}

// One link whose delay is computed from the ini: the arrival time shows
// the value the expression had.
struct DelayProbe
{
    const char *name;
    const char *ini;
    double expectedSeconds;
    int runNumber = 0;
};

// Names the case in test listings, instead of a dump of its bytes.
void PrintTo(const DelayProbe& c, std::ostream *os) { *os << c.name; }

class DelayProbes : public ::testing::TestWithParam<DelayProbe>
{
};

// A hub that sends at once over one channel to a leaf; the channel's
// parameters may use the network's parameter d.
std::string oneLink(const std::string& channel)
{
    return "network Net {\n"
           "    parameters:\n"
           "        double d @unit(s) = default(0s);\n"
           "    submodules:\n"
           "        hub: Node { start = true; }\n"
           "        leaf: Leaf;\n"
           "    connections:\n"
           "        hub.out++ --> " +
           channel +
           " --> leaf.in++;\n"
           "}\n";
}

TEST_P(DelayProbes, ArriveAfterTheComputedDelay)
{
    NedTestRun run(withTypes(oneLink("{ delay = d; }")), std::string("[General]\nnetwork = Net\n") + GetParam().ini, "General",
                   GetParam().runNumber);
    run.runAll();
    EXPECT_DOUBLE_EQ(run.simulation().getSimTime().dbl(), GetParam().expectedSeconds) << GetParam().ini;
}

// The first draws of a Mersenne Twister seeded with s, by the reference
// generator of the C++ library
uint32_t firstBelow(uint32_t seed, uint32_t n, uint32_t mask)
{
    std::mt19937 mt(seed);
    uint32_t r;
    do
        r = static_cast<uint32_t>(mt()) & mask;
    while (r >= n);
    return r;
}

INSTANTIATE_TEST_SUITE_P(
    Table, DelayProbes,
    ::testing::Values(
        DelayProbe{"SeveralUnits", "**.d = 1s 500ms\n", 1.5},
        DelayProbe{"SeveralUnitsInAnExpression", "**.d = 2 * (1min 30s) - 2min 59s 500ms\n", 0.5},
        DelayProbe{"Intuniform", "**.d = intuniform(0, 100) * 1ms\n", firstBelow(0, 101, 127) / 1000.0},
        DelayProbe{"IntuniformOnStreamZero", "**.d = intuniform(0, 100, 0) * 1ms\n", firstBelow(0, 101, 127) / 1000.0},
        DelayProbe{"Exponential", "**.d = exponential(1s)\n", SimTime(-std::log(1 - std::mt19937(0)() / 4294967296.0)).dbl()},
        DelayProbe{"SeedOfTheGenerator", "seed-0-mt = 5\n**.d = intuniform(0, 100) * 1ms\n", firstBelow(5, 101, 127) / 1000.0},
        DelayProbe{"SeedSet", "seed-set = 7\n**.d = intuniform(0, 100) * 1ms\n", firstBelow(7, 101, 127) / 1000.0},
        DelayProbe{"SeedSetIsTheRunNumber", "repeat = 4\n**.d = intuniform(0, 100) * 1ms\n", firstBelow(3, 101, 127) / 1000.0, 3},
        // Stream 1 of seed set 0 with two generators is seeded 0 * 2 + 1
        DelayProbe{"StreamMappedToAnotherGenerator", "num-rngs = 2\n**.rng-0 = 1\n**.d = intuniform(0, 100) * 1ms\n",
                   firstBelow(1, 101, 127) / 1000.0},
        DelayProbe{"KilobitsAreAThousandBits", "**.d = (1kbps / 1bps) * 1ms\n", 1.0},
        DelayProbe{"SeedOfTheGeneratorBeatsTheSeedSet", "seed-set = 7\nseed-0-mt = 3\n**.d = intuniform(0, 100) * 1ms\n",
                   firstBelow(3, 101, 127) / 1000.0},
        DelayProbe{"MathAndBits", "**.d = (sqrt(16) + (6 & 3) + (1 << 2) + (~0 | 1)) * 1ms\n", 0.009}),
    [](const ::testing::TestParamInfo<DelayProbe>& info) { return info.param.name; });

TEST(NetworkBuilder, ConditionalSubmodulesExistOnlyWhenTheirConditionHolds)
{
    NedTestRun run(withTypes(R"(
network Net {
    parameters:
        int n = 2;
    submodules:
        spare: Leaf if false;
        hub: Node if n > 1 { start = true; }
        off[n]: Leaf if n > 5;
        leaf[n]: Leaf if n == 2 {
            @display("p=1,1");
        }
        last: Leaf if sizeof(leaf) == 2;
    connections allowunconnected:
        hub.out++ --> leaf[1].in++;
        hub.out++ --> spare.in++ if n > 5;
}
)"),
                   "[General]\nnetwork = Net\n");
    run.runAll();
    cModule *net = run.module("Net");
    EXPECT_EQ(net->getSubmodule("spare"), nullptr);
    EXPECT_EQ(net->getSubmodule("off", 0), nullptr);
    // Ids follow the declaration order of the submodules that exist
    EXPECT_EQ(run.module("Net.hub")->getId(), 2);
    EXPECT_EQ(run.module("Net.leaf[1]")->getId(), 4);
    EXPECT_EQ(run.module("Net.last")->getId(), 5);
    EXPECT_EQ(run.envir().countLogsContaining("Net.leaf[1] got hello at 0 on in[0]"), 1);
}

// Each compound module reads its own parameters in its connections, however
// many iterations and instances of the same type share the expressions.
TEST(NetworkBuilder, ConnectionsOfEachCompoundModuleFollowItsOwnParameters)
{
    NedTestRun run(withTypes(R"(
module Chain {
    parameters:
        int n;
        bool linked;
    gates:
        input in;
    submodules:
        leaf[n]: Leaf;
    connections allowunconnected:
        for i=0..n-2 {
            leaf[i].out++ --> leaf[i + 1].in++ if linked;
        }
        leaf[n - 1].out++ --> leaf[0].in++ if linked && n > 3;
        in --> leaf[sizeof(leaf) - 1 - index].in++ if index < 2;
        for i=0..n-1 {
            leaf[i].out++ --> leaf[i].in++ if !linked && i == index;
        }
}
network Net {
    submodules:
        hub: Node;
        chain[3]: Chain {
            n = 3 + index;
            linked = index != 1;
        }
    connections allowunconnected:
        for j=0..2 {
            hub.out++ --> chain[j].in;
        }
}
)"),
                   "[General]\nnetwork = Net\n");
    run.build();
    struct Expected
    {
        int chain;
        std::vector<int> outs;  // size of each leaf's gate vector out
        int loopingLeaf;        // the leaf whose out leads back to itself, -1: none
        bool entered;           // in leads to leaf[n - 1 - index]
    };
    const Expected expected[] = {{0, {1, 1, 0}, -1, true}, {1, {0, 1, 0, 0}, 1, true}, {2, {1, 1, 1, 1, 1}, -1, false}};
    for (const Expected& e : expected) {
        cModule *chain = run.module("Net.chain[" + std::to_string(e.chain) + "]");
        int n = static_cast<int>(e.outs.size());
        ASSERT_EQ(chain->getSubmodule("leaf", 0)->getVectorSize(), n);
        for (int i = 0; i < n; ++i) {
            cModule *leaf = chain->getSubmodule("leaf", i);
            ASSERT_EQ(leaf->gateSize("out"), e.outs[i]) << chain->getFullPath() << " leaf " << i;
            if (i == e.loopingLeaf) {
                EXPECT_EQ(leaf->gate("out", 0)->getNextGate()->getOwnerModule(), leaf) << chain->getFullPath();
            }
        }
        cGate *entry = chain->gate("in")->getNextGate();
        cModule *entered = entry ? entry->getOwnerModule() : nullptr;
        EXPECT_EQ(entered, e.entered ? chain->getSubmodule("leaf", n - 1 - e.chain) : nullptr) << chain->getFullPath();
    }
}

// Each end of a two-way connection is the pair of halves its reference
// names: a scalar inout gate, an indexed element of an inout vector, or the
// first free pair of "++"; one-way connections take the half they name.
TEST(NetworkBuilder, TwoWayConnectionsJoinTheHalvesTheyName)
{
    NedTestRun run(withTypes(R"(
simple Port {
    @class(BuilderTestNode);
    gates:
        inout io;
        inout g[3];
        inout p[];
        input in[];
}
network Net {
    submodules:
        a: Port;
        b: Port;
    connections allowunconnected:
        a.io <--> b.g[2];
        a.g[1] <--> b.g[0];
        a.p++ <--> b.io;
        a.p++ <--> b.p++;
        a.g$o[0] --> b.in++;
        b.g$o[1] --> a.g$i[2];
}
)"),
                   "[General]\nnetwork = Net\n");
    run.build();
    cModule *a = run.module("Net.a");
    cModule *b = run.module("Net.b");
    struct Link
    {
        cGate *from, *to;
    };
    const Link links[] = {{a->gate("io$o"), b->gate("g$i", 2)},   {b->gate("g$o", 2), a->gate("io$i")},
                          {a->gate("g$o", 1), b->gate("g$i", 0)}, {b->gate("g$o", 0), a->gate("g$i", 1)},
                          {a->gate("p$o", 0), b->gate("io$i")},   {b->gate("io$o"), a->gate("p$i", 0)},
                          {a->gate("p$o", 1), b->gate("p$i", 0)}, {b->gate("p$o", 0), a->gate("p$i", 1)},
                          {a->gate("g$o", 0), b->gate("in", 0)},  {b->gate("g$o", 1), a->gate("g$i", 2)}};
    for (const Link& link : links)
        EXPECT_EQ(link.from->getNextGate(), link.to) << link.from->getFullPath() << " --> " << link.to->getFullPath();
    EXPECT_EQ(a->gateSize("p"), 2);
    EXPECT_EQ(b->gateSize("p"), 1);
    EXPECT_EQ(a->gate("g$i", 0)->getPreviousGate(), nullptr);
}

// A gate's display string is its declaration's, in the type that declares
// it and in the types derived from it; both halves of an inout gate and
// every element of a vector share it.
TEST(NetworkBuilder, GatesCarryTheDisplayStringOfTheirDeclaration)
{
    NedTestRun run(withTypes(R"(
simple Styled {
    @class(BuilderTestNode);
    gates:
        input in[] @display("ls=red,2,da");
        output out[] @display("ls=blue;m=s");
        inout io;
}
simple Derived extends Styled {
}
network Net {
    submodules:
        a: Styled;
        b: Derived;
        plain: Node;
    connections allowunconnected:
        a.out++ --> b.in++;
        a.out++ --> b.in++;
        a.io <--> b.io;
        b.out++ --> plain.in++;
}
)"),
                   "[General]\nnetwork = Net\n");
    run.build();
    struct Case
    {
        const char *module;
        const char *gate;
        int index;
        const char *display;
    };
    const Case cases[] = {
        {"Net.a", "out", 0, "ls=blue;m=s"}, {"Net.a", "out", 1, "ls=blue;m=s"}, {"Net.b", "in", 1, "ls=red,2,da"},
        {"Net.b", "out", 0, "ls=blue;m=s"}, {"Net.a", "io$i", -1, ""},          {"Net.a", "io$o", -1, ""},
        {"Net.plain", "in", 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(run.module(c.module)->gate(c.gate, c.index)->getDisplayString().str(), c.display) << c.module << "." << c.gate;
    // A module made without a network description has no gate display strings
    cModule bare("bare");
    bare.addGate("g", cGate::OUTPUT);
    EXPECT_STREQ(bare.gate("g")->getDisplayString().str(), "");
}

TEST(NetworkBuilder, ADisabledChannelDropsWhatEntersIt)
{
    for (const char *channel : {"{ disabled = true; }", "{ disabled = true; datarate = 1Mbps; }", "{ disabled = false; }"}) {
        NedTestRun run(withTypes(oneLink(channel)), "[General]\nnetwork = Net\n");
        run.runAll();
        bool delivers = std::string(channel).find("false") != std::string::npos;
        EXPECT_EQ(run.envir().countLogsContaining("Net.leaf got hello"), delivers ? 1 : 0) << channel;
    }
}

TEST(NetworkBuilder, ANegativeChannelDelayIsTheChannelsError)
{
    const std::pair<const char *, const char *> channels[] = {{"{ delay = d; }", "omnetpp::cDelayChannel"},
                                                              {"{ delay = d; datarate = 1Mbps; }", "omnetpp::cDatarateChannel"}};
    for (const auto& [channel, className] : channels) {
        NedTestRun run(withTypes(oneLink(channel)), "[General]\nnetwork = Net\n**.d = -1ms\n");
        run.build();
        try {
            run.initialize();
            ADD_FAILURE() << "no error for " << channel;
        }
        catch (const cRuntimeError& e) {
            EXPECT_EQ(std::string(e.what()), "(" + std::string(className) + ")Net.hub.out[0].channel: Negative delay -0.001");
        }
    }
}

struct ParameterCase
{
    const char *name;
    const char *nedParams;   // parameters section of the simple type
    const char *bodyParams;  // assignments in the submodule body
    const char *ini;         // extra ini lines
    const char *expected;    // the value as text
};

// Names the case in test listings, instead of a dump of its bytes.
void PrintTo(const ParameterCase& c, std::ostream *os) { *os << c.name; }

class ParameterSources : public ::testing::TestWithParam<ParameterCase>
{
};

TEST_P(ParameterSources, DecideTheValue)
{
    const ParameterCase& c = GetParam();
    std::string ned = std::string("simple P {\n    parameters:\n        @class(BuilderTestNode);\n") + c.nedParams + "\n}\n" +
                      "network Net {\n    parameters:\n        int base = 10;\n    submodules:\n        m[3]: P {\n" + c.bodyParams +
                      "\n        }\n}\n";
    NedTestRun run({{NODE_TYPES, "types.ned"}, {ned, "test.ned"}}, std::string("[General]\nnetwork = Net\n") + c.ini);
    run.build();
    EXPECT_EQ(run.module("Net.m[1]")->par("p").str(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ParameterSources,
    ::testing::Values(ParameterCase{"FixedInTypeBeatsIni", "int p = 3;", "", "**.p = 4\n", "3"},
                      ParameterCase{"IniBeatsTypeDefault", "int p = default(3);", "", "**.p = 4\n", "4"},
                      ParameterCase{"IniDefaultKeepsIt", "int p = default(3);", "", "**.p = default\n", "3"},
                      ParameterCase{"TypeDefaultWithoutIni", "int p = default(3);", "", "", "3"},
                      ParameterCase{"BodyBeatsTypeDefault", "int p = default(3);", "p = base + index;", "**.p = 4\n", "11"},
                      ParameterCase{"BodyDefaultLosesToIni", "int p = default(3);", "p = default(5);", "**.p = 4\n", "4"},
                      ParameterCase{"BodyDefaultBeatsTypeDefault", "int p = default(3);", "p = default(5);", "", "5"},
                      ParameterCase{"FirstMatchingIniLineWins", "int p;", "", "**.m[1].p = 7\n**.p = 8\n", "7"},
                      ParameterCase{"IniIndexRange", "int p;", "", "**.m[0].p = 1\n**.m[1..2].p = 2\n", "2"},
                      ParameterCase{"ReferencesOwnParameters", "int p = q * 2;\n        int q = default(4);", "", "", "8"},
                      ParameterCase{"IniExpressionInModuleContext", "int p;\n        int q = 6;", "", "**.p = q + index\n", "7"},
                      ParameterCase{"UnitsConvert", "double p @unit(s);", "", "**.p = 250ms\n", "0.25s"},
                      ParameterCase{"DivisionIsDouble", "double p;", "", "**.p = 7 / 2\n", "3.5"},
                      ParameterCase{"IntTakesTheFloor", "int p;", "", "**.p = int(-2.5)\n", "-3"},
                      ParameterCase{"SeveralUnits", "double p @unit(s);", "", "**.p = 1s 500ms\n", "1.5s"},
                      ParameterCase{"SeveralUnitsInTheBody", "double p @unit(s);", "p = 1min 30s;", "", "90s"}),
    [](const ::testing::TestParamInfo<ParameterCase>& info) { return info.param.name; });

// One configuration line for the parameters of many modules of two types:
// each gets the value converted for its own declaration.
TEST(NetworkBuilder, OneLiteralConvertsForEachDeclarationItIsAssignedTo)
{
    NedTestRun run(R"(
simple InSeconds {
    parameters:
        @class(BuilderTestNode);
        double d @unit(s);
        int n;
}
simple InMilliseconds {
    parameters:
        @class(BuilderTestNode);
        double d @unit(ms);
        double n;
}
network Net {
    submodules:
        s[3]: InSeconds;
        ms[3]: InMilliseconds;
}
)",
                   "[General]\nnetwork = Net\n**.d = 200ms\n**.n = 3\n");
    run.build();
    for (int i = 0; i < 3; ++i) {
        cModule *s = run.module("Net.s[" + std::to_string(i) + "]");
        cModule *ms = run.module("Net.ms[" + std::to_string(i) + "]");
        EXPECT_DOUBLE_EQ(s->par("d").doubleValue(), 0.2) << i;
        EXPECT_DOUBLE_EQ(ms->par("d").doubleValue(), 200) << i;
        EXPECT_EQ(s->par("n").getType(), cPar::INT);
        EXPECT_EQ(s->par("n").intValue(), 3);
        EXPECT_EQ(ms->par("n").getType(), cPar::DOUBLE);
        EXPECT_DOUBLE_EQ(ms->par("n").doubleValue(), 3.0);
    }
}

TEST(NetworkBuilder, VolatileParametersAreEvaluatedOnEveryRead)
{
    NedTestRun run(withTypes(R"(
simple V {
    parameters:
        @class(BuilderTestNode);
        volatile double r = uniform(0, 1);
        double fixed = uniform(0, 1);
}
network Net {
    submodules:
        v: V;
}
)"),
                   "[General]\nnetwork = Net\n");
    run.build();
    cModule *v = run.module("Net.v");
    double first = v->par("r").doubleValue();
    double second = v->par("r").doubleValue();
    EXPECT_NE(first, second);
    EXPECT_EQ(v->par("fixed").doubleValue(), v->par("fixed").doubleValue());
}

// Streams are mapped per module only where an entry says so; every other
// module, in a run with or without such entries, keeps stream k on generator k.
TEST(NetworkBuilder, RandomStreamsMapWhereTheConfigurationSays)
{
    const char *network = "network Net {\n    submodules:\n        m[3]: Leaf;\n}\n";
    for (const char *mapping : {"", "**.m[1].rng-0 = 1\n**.m[2].rng-1 = 0\n"}) {
        NedTestRun run(withTypes(network), std::string("[General]\nnetwork = Net\nnum-rngs = 2\n") + mapping);
        run.build();
        const cSimulation& sim = run.simulation();
        bool mapped = *mapping != '\0';
        EXPECT_EQ(run.module("Net.m[0]")->getRNG(0), sim.getRNG(0)) << mapping;
        EXPECT_EQ(run.module("Net.m[0]")->getRNG(1), sim.getRNG(1)) << mapping;
        EXPECT_EQ(run.module("Net.m[1]")->getRNG(0), sim.getRNG(mapped ? 1 : 0)) << mapping;
        EXPECT_EQ(run.module("Net.m[2]")->getRNG(1), sim.getRNG(mapped ? 0 : 1)) << mapping;
    }
}

struct ErrorCase
{
    const char *name;
    const char *network;
    const char *ini;
    const char *expected;
};

// Names the case in test listings, instead of a dump of its bytes.
void PrintTo(const ErrorCase& c, std::ostream *os) { *os << c.name; }

class BuildErrors : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(BuildErrors, NameFileLineAndObject)
{
    const ErrorCase& c = GetParam();
    try {
        NedTestRun run(withTypes(c.network), std::string("[General]\nnetwork = Net\n") + c.ini);
        run.build();
        FAIL() << "no error";
    }
    catch (const std::exception& e) {
        EXPECT_EQ(std::string(e.what()), c.expected);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BuildErrors,
    ::testing::Values(
        ErrorCase{"Unconnected",
                  "network Net {\n    submodules:\n        a: Pipe;\n        b: Pipe;\n    connections:\n        a.out --> b.in;\n}\n", "",
                  "test.ned:3: (BuilderTestNode)Net.a: gate in is not connected (use 'connections allowunconnected:' if this is intended)"},
        ErrorCase{"GateUsedTwice",
                  "network Net {\n    submodules:\n        a: Node;\n    connections allowunconnected:\n        a.out++ --> a.in++;\n      "
                  "  a.out[0] --> a.in++;\n}\n",
                  "", "test.ned:6: (BuilderTestNode)Net.a: gate out[0] is already connected"},
        ErrorCase{"IndexOutOfRange",
                  "network Net {\n    submodules:\n        a: Node;\n    connections allowunconnected:\n        a.out++ --> a.in[3];\n}\n",
                  "", "test.ned:5: (BuilderTestNode)Net.a: gate index 3 out of range for gate vector in of size 0"},
        ErrorCase{"UnknownSubmodule",
                  "network Net {\n    submodules:\n        a: Node;\n    connections allowunconnected:\n        a.out++ --> b.in++;\n}\n",
                  "", "test.ned:5: no submodule 'b' in type 'Net'"},
        ErrorCase{"NoValue",
                  "simple Q {\n    parameters:\n        @class(BuilderTestNode);\n        int p;\n}\nnetwork Net {\n    submodules:\n      "
                  "  q: Q;\n}\n",
                  "", "test.ned:4: (BuilderTestNode)Net.q: no value for parameter p"},
        ErrorCase{"Ask",
                  "simple Q {\n    parameters:\n        @class(BuilderTestNode);\n        int p;\n}\nnetwork Net {\n    submodules:\n      "
                  "  q: Q;\n}\n",
                  "**.p = ask\n", "test.ini:3: (BuilderTestNode)Net.q: parameter p is set to 'ask', but a batch run cannot ask for values"},
        ErrorCase{"ParameterCycle",
                  "simple Q {\n    parameters:\n        @class(BuilderTestNode);\n        int p = q;\n        int q = p + 1;\n}\nnetwork "
                  "Net {\n    submodules:\n        q: Q;\n}\n",
                  "", "test.ned:4: (BuilderTestNode)Net.q: parameter p is defined in terms of itself"},
        ErrorCase{"WrongTypeFromIni",
                  "simple Q {\n    parameters:\n        @class(BuilderTestNode);\n        int p;\n}\nnetwork Net {\n    submodules:\n      "
                  "  q: Q;\n}\n",
                  "**.p = \"x\"\n", "test.ini:3: (BuilderTestNode)Net.q: parameter 'p': expected int value but got \"x\""},
        ErrorCase{"DoubleForInt",
                  "simple Q {\n    parameters:\n        @class(BuilderTestNode);\n        int p;\n}\nnetwork Net {\n    submodules:\n      "
                  "  q: Q;\n}\n",
                  "**.p = floor(2.5)\n",
                  "test.ini:3: (BuilderTestNode)Net.q: parameter 'p': Cannot cast 2 from type double to integer (note: no implicit "
                  "conversion from double to "
                  "int; use int())"},
        ErrorCase{"NumberWithoutUnit",
                  "simple Q {\n    parameters:\n        @class(BuilderTestNode);\n        double p @unit(s);\n}\nnetwork Net {\n    "
                  "submodules:\n        q: Q;\n}\n",
                  "**.p = 5\n",
                  "test.ini:3: (BuilderTestNode)Net.q: parameter 'p': the number 5 has no unit, but the parameter is declared with "
                  "@unit(s) (write 5s, for example)"},
        ErrorCase{"SeedOfAMissingGenerator", "network Net {\n}\n", "num-rngs = 2\nseed-2-mt = 1\n",
                  "test.ini:4: seed-2-mt: there is no random number generator 2 (num-rngs is 2)"},
        ErrorCase{"ConnectionToAnAbsentSubmodule",
                  "network Net {\n    submodules:\n        a: Node;\n        b: Node if false;\n    connections allowunconnected:\n        "
                  "a.out++ --> b.in++;\n}\n",
                  "", "test.ned:6: (omnetpp::cModule)Net: no submodule 'b'"},
        ErrorCase{"ConditionNotABool", "network Net {\n    submodules:\n        a: Node if 1;\n}\n", "",
                  "test.ned:3: expected a bool value but got 1"},
        ErrorCase{"NonIntegralVectorSize", "network Net {\n    submodules:\n        a[2.5]: Node;\n}\n", "",
                  "test.ned:3: cannot convert 2.5 to integer"},
        ErrorCase{"UnregisteredClass", "simple Ghost {\n}\nnetwork Net {\n    submodules:\n        g: Ghost;\n}\n", "",
                  "test.ned:5: Class \"Ghost\" not found -- perhaps its code was not linked in, or the class was not registered with "
                  "Register_Class(), or in the case of modules and channels, with Define_Module()/Define_Channel()"},
        // "++" on an inout vector takes the index whose input half is free,
        // here 1, whose output half the second "$o++" already took
        ErrorCase{
            "PairAfterUnevenHalves",
            "simple P {\n    @class(BuilderTestNode);\n    gates:\n        inout g[];\n}\nnetwork Net {\n    submodules:\n        a: P;\n"
            "        b: P;\n    connections allowunconnected:\n        a.g$o++ --> b.g$i++;\n        a.g$o++ --> b.g$i++;\n"
            "        b.g$o++ --> a.g$i++;\n        a.g++ <--> b.g++;\n}\n",
            "", "test.ned:14: (BuilderTestNode)Net.a: gate g$o[1] is already connected"},
        ErrorCase{
            "HugeGateVector",
            "network Net {\n    submodules:\n        a: Node {\n            gates:\n                in[2000000000];\n        }\n}\n", "",
            "test.ned:5: (BuilderTestNode)Net.a: size 2000000000 of gate vector \"in\" is more than the 524288 gates a vector may have"},
        ErrorCase{
            "HugeSubmoduleVector", "network Net {\n    parameters:\n        int n;\n    submodules:\n        a[n]: Node;\n}\n",
            "**.n = 2000000000\n",
            "test.ned:5: (omnetpp::cModule)Net: size 2000000000 of submodule vector a is more than the 16777216 modules a vector may have"},
        ErrorCase{"IndexBeyondInt",
                  "network Net {\n    submodules:\n        a: Node;\n    connections allowunconnected:\n        a.out++ --> "
                  "a.in[4294967296];\n}\n",
                  "", "test.ned:5: (BuilderTestNode)Net.a: gate index 4294967296 out of range for gate vector in of size 0"},
        ErrorCase{"NegativeModuleIndex",
                  "network Net {\n    submodules:\n        a[2]: Node;\n    connections allowunconnected:\n        a[-1].out++ --> "
                  "a[0].in++;\n}\n",
                  "", "test.ned:5: (omnetpp::cModule)Net: no submodule 'a[-1]'"},
        ErrorCase{"MalformedFingerprint", "network Net {\n}\n", "fingerprint = 12/tplx\n",
                  "test.ini:3: fingerprint \"12/tplx\": expected a value such as 53de-64a7 or 53de-64a7/tplx"},
        ErrorCase{"UnsupportedFingerprintIngredient", "network Net {\n}\n", "fingerprint-ingredients = tpq\nfingerprint = 1234-abcd\n",
                  "test.ini:4: fingerprint ingredient 'q' is not supported (supported: tencklimpax)"},
        ErrorCase{"WrongDirection",
                  "network Net {\n    submodules:\n        a: Node;\n    connections allowunconnected:\n        a.in++ --> a.out++;\n}\n",
                  "", "test.ned:5: (BuilderTestNode)Net.a: gate in++ cannot be used at this end of '-->' (wrong direction)"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST(NetworkBuilder, AMissingNetworkOptionIsAnError)
{
    NedTestRun run(withTypes("network Net {\n}\n"), "[General]\n");
    EXPECT_THROW(run.build(), config::ConfigError);
}

}  // namespace
