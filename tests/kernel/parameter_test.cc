// Parameter values: conversions as model code writes them, units, and the
// errors for a wrong type or unit, which name the parameter's full path.
#include <gtest/gtest.h>

#include <ostream>

#include "omnetpp.h"
#include "testing/testnetwork.h"

using namespace omnetpp;
using omnetpp::testing::TestNetwork;

namespace {

class Sender : public cSimpleModule
{
};

class Reader : public cSimpleModule
{
  public:
    int alpha = 0;
    SimTime ttl;
    SimTime delay;
    double ratio = 0;
    std::string label;

  protected:
    void initialize() override
    {
        alpha = par("alpha");
        ttl = par("ttl");
        simtime_t copy = par("delay");
        delay = copy;
        ratio = par("alpha");
        label = par("label").stdstringValue();
    }
};

TEST(Parameters, ConvertAsModelsReadThem)
{
    TestNetwork net;
    auto r = net.add<Reader>("r");
    net.setPar(r, "alpha", 3);
    net.setPar(r, "ttl", 2.5, "s");
    net.setPar(r, "delay", 100.0, "ms");
    net.setPar(r, "label", "x y");
    net.initialize();
    EXPECT_EQ(r->alpha, 3);
    EXPECT_EQ(r->ttl, SimTime(2500, SIMTIME_MS));
    EXPECT_EQ(r->delay, SimTime(100, SIMTIME_MS));
    EXPECT_EQ(r->ratio, 3.0);
    EXPECT_EQ(r->label, "x y");
    EXPECT_EQ(r->par("delay").doubleValueInUnit("s"), 0.1);
    EXPECT_EQ(r->par("delay").str(), "100ms");
    EXPECT_EQ(r->par("label").str(), "\"x y\"");
    EXPECT_TRUE(r->hasPar("ttl"));
    EXPECT_FALSE(r->hasPar("nope"));
}

struct BadRead
{
    const char *name;
    std::function<void(TestNetwork&, cComponent *)> declare;
    std::function<void(cComponent *)> read;
    const char *fragment;
};

// Names the case in test listings, instead of a dump of its bytes.
void PrintTo(const BadRead& c, std::ostream *os) { *os << c.name; }

class BadReads : public ::testing::TestWithParam<BadRead>
{
};

TEST_P(BadReads, NameTheParameter)
{
    TestNetwork net;
    auto r = net.add<Sender>("r");
    GetParam().declare(net, r);
    net.initialize();
    try {
        GetParam().read(r);
        FAIL() << "no error";
    }
    catch (const cRuntimeError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().fragment), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadReads,
    ::testing::Values(BadRead{"DoubleAsInt", [](TestNetwork& n, cComponent *c) { n.setPar(c, "alpha", 2.5); },
                              [](cComponent *c) { (void)(int)c->par("alpha"); },
                              "Net.r: parameter alpha is of type double, it cannot be read as int"},
                      BadRead{"StringAsNumber", [](TestNetwork& n, cComponent *c) { n.setPar(c, "s", "x"); },
                              [](cComponent *c) { (void)c->par("s").doubleValue(); }, "Net.r: parameter s is of type string"},
                      BadRead{"MetresAsTime", [](TestNetwork& n, cComponent *c) { n.setPar(c, "d", 3.0, "m"); },
                              [](cComponent *c) {
                                  SimTime t = c->par("d");
                                  (void)t;
                              },
                              "Net.r: parameter d has unit 'm'"},
                      BadRead{"HugeIntAsInt", [](TestNetwork& n, cComponent *c) { n.setPar(c, "big", (intpar_t)1 << 40); },
                              [](cComponent *c) { (void)(int)c->par("big"); }, "does not fit into an int"},
                      BadRead{"Missing", [](TestNetwork&, cComponent *) {}, [](cComponent *c) { c->par("alpha"); },
                              "Net.r: type (anonymous namespace)::Sender has no parameter named \"alpha\""}),
    [](const ::testing::TestParamInfo<BadRead>& info) { return info.param.name; });

}  // namespace
