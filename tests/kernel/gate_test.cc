// Gates: paths and channel delays, names, halves and ids, growing vectors,
// connection ids, and the errors of asking for a gate that is not there.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "omnetpp.h"
#include "scriptedmodules.h"

using namespace omnetpp;
using namespace kerneltest;

namespace {

struct PathFixture : ::testing::Test
{
    TestNetwork net;
    Node *a, *b;
    cModule *box;
    Relay *relay;
    void SetUp() override
    {
        trace.clear();
        a = net.add<Node>("a");
        box = net.add<cModule>("box");
        b = net.add<Node>("b", box);
        relay = net.add<Relay>("relay");
        a->addGate("out", cGate::OUTPUT);
        a->addGate("io", cGate::INOUT, true);
        a->setGateSize("io", 2);
        box->addGate("in", cGate::INPUT);
        b->addGate("in", cGate::INPUT);
        relay->addGate("in", cGate::INPUT);
        relay->addGate("out", cGate::OUTPUT);
        b->addGate("io", cGate::INOUT, true);
        // a.out --(1ms)--> box.in --(2ms)--> b.in; a.io[1] <--> b.io[0] directly
        net.connect(a->gate("out"), box->gate("in"), SimTime(1, SIMTIME_MS));
        net.connect(box->gate("in"), b->gate("in"), SimTime(2, SIMTIME_MS));
        b->setGateSize("io", 1);
        net.connectBoth(a->gate("io$o", 1), b->gate("io$i", 0));
    }
};

TEST_F(PathFixture, SendingFollowsThePathAndAddsTheChannelDelays)
{
    a->toSend = {{"out", 0.5}};
    net.run();
    ASSERT_EQ(b->arrivals.size(), 1u);
    EXPECT_EQ(b->arrivals[0], "a->out@0.503 on in");
}

TEST_F(PathFixture, GatesKnowTheirNamesHalvesIdsAndConnections)
{
    cGate *out = a->gate("io$o", 1);
    EXPECT_STREQ(out->getName(), "io$o");
    EXPECT_STREQ(out->getBaseName(), "io");
    EXPECT_STREQ(out->getFullName(), "io$o[1]");
    EXPECT_EQ(out->getFullPath(), "Net.a.io$o[1]");
    EXPECT_EQ(out->getIndex(), 1);
    EXPECT_EQ(out->getVectorSize(), 2);
    EXPECT_EQ(out->getOtherHalf(), a->gate("io$i", 1));
    EXPECT_EQ(out->getOtherHalf()->getOtherHalf(), out);
    EXPECT_EQ(a->gate("out")->getOtherHalf(), nullptr);
    for (cGate *g : {out, out->getOtherHalf(), a->gate("out"), b->gate("in"), box->gate("in")})
        EXPECT_EQ(g->getOwnerModule()->gate(g->getId()), g);
    EXPECT_EQ(out->getNextGate(), b->gate("io$i", 0));
    EXPECT_EQ(b->gate("in")->getPathStartGate(), a->gate("out"));
    EXPECT_EQ(a->gate("out")->getPathEndGate(), b->gate("in"));
    // the end of a path has no connection of its own
    EXPECT_EQ(b->gate("in")->getConnectionId(), -1);
    std::vector<int> ids = {a->gate("out")->getConnectionId(), box->gate("in")->getConnectionId(), out->getConnectionId(),
                            b->gate("io$o", 0)->getConnectionId()};
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_GE(ids[i], 0);
        for (size_t j = 0; j < i; ++j)
            EXPECT_NE(ids[i], ids[j]);
    }
}

// Paths are composed in one string from the root down; indices of every
// width, at every depth, and the full names beside them.
TEST(ModulePaths, NameEveryLevelWithItsIndex)
{
    TestNetwork net;
    cModule *row = net.add<cModule>("row", nullptr, 12, 20);
    cModule *cell = net.add<cModule>("cell", row, 0, 1);
    cModule *inner = net.add<cModule>("inner", cell);
    cModule *wide = net.add<cModule>("wide", inner, 100000, 100001);
    EXPECT_EQ(row->getFullPath(), "Net.row[12]");
    EXPECT_EQ(cell->getFullPath(), "Net.row[12].cell[0]");
    EXPECT_EQ(inner->getFullPath(), "Net.row[12].cell[0].inner");
    EXPECT_EQ(wide->getFullPath(), "Net.row[12].cell[0].inner.wide[100000]");
    EXPECT_STREQ(wide->getFullName(), "wide[100000]");
    wide->addGate("g", cGate::INOUT, true);
    wide->setGateSize("g", 11);
    EXPECT_EQ(wide->gate("g$i", 10)->getFullPath(), "Net.row[12].cell[0].inner.wide[100000].g$i[10]");
    // several full names in use together, as in one log line
    std::string both = std::string(row->getFullName()) + " " + cell->getFullName();
    EXPECT_EQ(both, "row[12] cell[0]");
}

// Gate names are remembered by the address of the text they were added
// with; a text that changes at the same address is another name.
TEST(GateNames, ComeFromTheTextNotItsAddress)
{
    TestNetwork net;
    cModule *m = net.add<cModule>("m");
    char name[8] = "in";
    m->addGate(name, cGate::INPUT);
    std::strcpy(name, "out");
    m->addGate(name, cGate::OUTPUT, true);
    std::strcpy(name, "in");
    cModule *other = net.add<cModule>("other");
    other->addGate(name, cGate::INOUT);
    EXPECT_STREQ(m->gate("in")->getName(), "in");
    m->setGateSize("out", 1);
    EXPECT_STREQ(m->gate("out", 0)->getName(), "out");
    EXPECT_STREQ(other->gate("in$o")->getName(), "in$o");
    EXPECT_EQ(m->gate("in")->getBaseName(), other->gate("in$i")->getBaseName());  // one copy of each name
}

// Models print gate ids (the node writes them as "uri of destination"), so
// they are packed as users of the framework know them.
TEST(GateIds, ArePackedFromTheDeclarationTheHalfAndTheIndex)
{
    TestNetwork net;
    cModule *m = net.add<cModule>("m");
    m->addGate("in", cGate::INPUT);
    m->addGate("io", cGate::INOUT);
    m->addGate("peer", cGate::INOUT, true);
    m->setGateSize("peer", 3);
    struct Case
    {
        const char *name;
        int index;
        int id;
    };
    for (const Case& c : std::vector<Case>{{"in", -1, 0},
                                           {"io$i", -1, 2},
                                           {"io$o", -1, 3},
                                           {"peer$i", 0, 3 << 20},
                                           {"peer$i", 2, (3 << 20) | 2},
                                           {"peer$o", 0, 3670016},
                                           {"peer$o", 2, 3670018}}) {
        cGate *g = m->gate(c.name, c.index);
        EXPECT_EQ(g->getId(), c.id) << c.name << "[" << c.index << "]";
        EXPECT_EQ(m->gate(c.id), g) << c.id;
    }
    for (int bad : {1, 4, 3 << 20 | 3, 3670019, 1 << 20, 4 << 20})
        EXPECT_THROW(m->gate(bad), cRuntimeError) << bad;
    EXPECT_NO_THROW(m->setGateSize("peer", cGate::MAX_VECTOR_SIZE));
    EXPECT_EQ(m->gate("peer$o", cGate::MAX_VECTOR_SIZE - 1)->getId(), (3 << 20) | (1 << 19) | ((1 << 19) - 1));
    EXPECT_THROW(m->setGateSize("peer", cGate::MAX_VECTOR_SIZE + 1), cRuntimeError);
}

TEST_F(PathFixture, GrowingAVectorKeepsItsConnections)
{
    cGate *before = a->gate("io$o", 1)->getNextGate();
    a->setGateSize("io", 40);
    EXPECT_EQ(a->gateSize("io"), 40);
    EXPECT_EQ(a->gate("io$o", 1)->getNextGate(), before);
    EXPECT_EQ(before->getPreviousGate(), a->gate("io$o", 1));
    EXPECT_EQ(b->gate("io$o", 0)->getNextGate(), a->gate("io$i", 1));
    // gate++ takes the gate after the connected ones: io$o[1] is connected,
    // so the free io$o[0] below it is not found
    cGate *first = a->getOrCreateFirstUnconnectedGate("io", 'o', false, true);
    EXPECT_EQ(first, a->gate("io$o", 2));
}

// A module finds each gate's channel whatever order its connections were
// made in, after its gates moved and after one was taken away.
TEST(GateChannels, EachGateFindsItsOwnChannel)
{
    TestNetwork net;
    Sender *s = net.add<Sender>("s");
    Node *sink = net.add<Node>("sink");
    s->addGate("out", cGate::OUTPUT, true);
    s->addGate("side", cGate::OUTPUT);
    s->setGateSize("out", 6);
    sink->addGate("in", cGate::INPUT, true);
    sink->setGateSize("in", 7);
    sink->addGate("last", cGate::INPUT);
    auto ms = [](int n) { return SimTime(n, SIMTIME_MS); };
    // out[k] --(k+1 ms)--> in[k], out of order; side --(9 ms)--> last
    for (int k : {3, 0, 5, 1, 4})
        net.connect(s->gate("out", k), sink->gate("in", k), ms(k + 1));
    net.connect(s->gate("side"), sink->gate("last"), ms(9));
    s->setGateSize("out", 7);  // more than the gates' array holds: they move
    net.connect(s->gate("out", 2), sink->gate("in", 2), ms(3));
    net.connect(s->gate("out", 6), sink->gate("in", 6), ms(7));
    s->action = [](Sender *self) {
        for (int k = 6; k >= 0; --k)
            self->send(new cMessage(("m" + std::to_string(k)).c_str()), "out", k);
        self->send(new cMessage("m"), "side");
    };
    net.run();
    EXPECT_EQ(sink->arrivals, (std::vector<std::string>{"m0@0.001 on in[0]", "m1@0.002 on in[1]", "m2@0.003 on in[2]", "m3@0.004 on in[3]",
                                                        "m4@0.005 on in[4]", "m5@0.006 on in[5]", "m6@0.007 on in[6]", "m@0.009 on last"}));

    int removedId = s->gate("out", 3)->getChannel()->getId();
    ASSERT_EQ(net.simulation().getComponent(removedId), s->gate("out", 3)->getChannel());
    s->gate("out", 3)->disconnect();
    EXPECT_EQ(s->gate("out", 3)->getChannel(), nullptr);
    EXPECT_EQ(net.simulation().getComponent(removedId), nullptr) << "the deleted channel is no longer a component";
    for (int k : {0, 1, 2, 4, 5, 6}) {
        auto channel = dynamic_cast<cDelayChannel *>(s->gate("out", k)->getChannel());
        ASSERT_NE(channel, nullptr) << "out[" << k << "]";
        EXPECT_EQ(channel->getSourceGate(), s->gate("out", k));
        EXPECT_EQ(channel->getDelay(), ms(k + 1)) << "out[" << k << "]";
    }
    EXPECT_EQ(s->gate("side")->getChannel()->getSourceGate(), s->gate("side"));
}

struct BadGateCase
{
    const char *gateName;
    int index;
    const char *fragment;
};

// Names the case in test listings, instead of a dump of its bytes.
void PrintTo(const BadGateCase& c, std::ostream *os) { *os << c.gateName; }

class BadGates : public PathFixture, public ::testing::WithParamInterface<BadGateCase>
{
};

TEST_P(BadGates, AreRuntimeErrorsNamingTheGate)
{
    const BadGateCase& c = GetParam();
    try {
        a->gate(c.gateName, c.index);
        FAIL() << "no error for " << c.gateName;
    }
    catch (const cRuntimeError& e) {
        EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
    }
}

TEST_F(PathFixture, GateIdsOutsideTheGatesAreErrors)
{
    cGate *last = a->gate("io$o", 1);
    EXPECT_EQ(a->gate(last->getId()), last);
    EXPECT_THROW(a->gate(last->getId() + 1), cRuntimeError);  // one past the end of the vector
    cGate *scalar = a->gate("out");
    EXPECT_EQ(a->gate(scalar->getId()), scalar);
    EXPECT_THROW(a->gate(scalar->getId() + 1), cRuntimeError);  // past the last scalar gate
    EXPECT_THROW(a->gate(-1), cRuntimeError);
}

TEST_F(PathFixture, ConnectionIdsCountFromZeroInTheOrderOfConnecting)
{
    // a.out -> box.in, box.in -> b.in, then the two halves of a.io[1] <--> b.io[0]
    EXPECT_EQ(a->gate("out")->getConnectionId(), 0);
    EXPECT_EQ(box->gate("in")->getConnectionId(), 1);
    EXPECT_EQ(a->gate("io$o", 1)->getConnectionId(), 2);
    EXPECT_EQ(b->gate("io$o", 0)->getConnectionId(), 3);
}

INSTANTIATE_TEST_SUITE_P(Table, BadGates,
                         ::testing::Values(BadGateCase{"nope", -1, "no gate named \"nope\""}, BadGateCase{"io", 0, "is an inout gate"},
                                           BadGateCase{"io$o", 5, "index 5 out of range"},
                                           BadGateCase{"io$o", -1, "is a vector, an index is needed"},
                                           BadGateCase{"out", 3, "is not a vector"}, BadGateCase{"out$o", -1, "not an inout gate"}));

}  // namespace
