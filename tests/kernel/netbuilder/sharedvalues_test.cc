// Parameters of one declaration share their value while it is the same:
// each module must still read its own value, a change must stay in the
// module it was made in, and values that only compare equal (0 and -0) stay
// apart.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "testing/nedtestrun.h"
#include "omnetpp.h"

using namespace omnetpp;
using omnetpp::testing::NedTestRun;

// Outside any namespace, where the class registry finds it.
class SharedValueNode : public cSimpleModule
{
};
Define_Module(SharedValueNode);

namespace {

const char *NETWORK = R"(
simple P {
    parameters:
        @class(SharedValueNode);
        int same;
        int own;
        double zero;
        string label;
        volatile int drawn = intuniform(0, 1000000);
}
network Net {
    submodules:
        m[4]: P {
            own = index;
            zero = index == 2 ? -0.0 : 0.0;
        }
}
)";

std::string path(int i) { return "Net.m[" + std::to_string(i) + "]"; }

}  // namespace

TEST(SharedParameterValues, EachModuleReadsItsOwnValue)
{
    NedTestRun run(NETWORK, "[General]\nnetwork = Net\n**.same = 7\n**.m[3].label = \"last\"\n**.label = \"first\"\n");
    run.build();
    for (int i = 0; i < 4; ++i) {
        cModule *m = run.module(path(i));
        EXPECT_EQ(m->par("same").intValue(), 7) << i;
        EXPECT_TRUE(m->par("same").sharesValue()) << i;
        EXPECT_EQ(m->par("own").intValue(), i) << i;
        EXPECT_FALSE(m->par("own").sharesValue()) << i;
        EXPECT_EQ(std::signbit(m->par("zero").doubleValue()), i == 2) << i;
        EXPECT_STREQ(m->par("label").stringValue(), i == 3 ? "last" : "first") << i;
        EXPECT_EQ(m->par("label").sharesValue(), i != 3) << i;
        EXPECT_EQ(m->par("same").getOwner(), m) << i;
        EXPECT_EQ(m->par("same").getFullPath(), path(i) + ".same") << i;
    }
    EXPECT_FALSE(run.module(path(0))->par("drawn").sharesValue());
    EXPECT_NE(run.module(path(0))->par("drawn").intValue(), run.module(path(1))->par("drawn").intValue());
}

TEST(SharedParameterValues, AChangeStaysInItsModule)
{
    NedTestRun run(NETWORK, "[General]\nnetwork = Net\n**.same = 7\n**.label = \"first\"\n");
    run.build();
    cModule *changed = run.module(path(1));
    changed->par("same").setIntValue(8);
    changed->par("label").setStringValue("changed");
    EXPECT_FALSE(changed->par("same").sharesValue());
    for (int i = 0; i < 4; ++i) {
        cModule *m = run.module(path(i));
        EXPECT_EQ(m->par("same").intValue(), i == 1 ? 8 : 7) << i;
        EXPECT_STREQ(m->par("label").stringValue(), i == 1 ? "changed" : "first") << i;
    }
    // Changed again, the module's own copy takes it.
    changed->par("same").setIntValue(9);
    EXPECT_EQ(changed->par("same").intValue(), 9);
    EXPECT_EQ(run.module(path(0))->par("same").intValue(), 7);
}
