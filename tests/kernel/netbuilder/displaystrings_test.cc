// Modules of a type share their type's display string text: each must
// still show its own, whether it comes from the type or the submodule, and a
// module that changes its display string changes only its own.
#include <gtest/gtest.h>

#include <string>

#include "testing/nedtestrun.h"
#include "omnetpp.h"

using namespace omnetpp;
using omnetpp::testing::NedTestRun;

// Outside any namespace, where the class registry finds it.
class DisplayStringNode : public cSimpleModule
{
};
Define_Module(DisplayStringNode);

namespace {

const char *NETWORK = R"(
simple Drawn {
    parameters:
        @class(DisplayStringNode);
        @display("i=block/routing");
}
simple Plain {
    parameters:
        @class(DisplayStringNode);
}
network Net {
    submodules:
        a[3]: Drawn;
        b: Drawn {
            @display("i=block/source;p=10,20");
        }
        c[2]: Drawn;
        plain: Plain;
}
)";

}  // namespace

TEST(ModuleDisplayStrings, EachModuleShowsItsOwn)
{
    NedTestRun run(NETWORK, "[General]\nnetwork = Net\n");
    run.build();
    for (const char *path : {"Net.a[0]", "Net.a[2]", "Net.c[0]", "Net.c[1]"})
        EXPECT_STREQ(run.module(path)->getDisplayString().str(), "i=block/routing") << path;
    EXPECT_EQ(run.module("Net.b")->getDisplayString().getTagArg("i", 0), "block/source");
    EXPECT_EQ(run.module("Net.b")->getDisplayString().getTagArg("p", 1), "20");
    EXPECT_FALSE(run.module("Net.plain")->hasDisplayString());
    EXPECT_STREQ(run.module("Net.plain")->getDisplayString().str(), "");

    cDisplayString& changed = run.module("Net.a[1]")->getDisplayString();
    changed.set("i=block/sink");
    EXPECT_STREQ(changed.str(), "i=block/sink");
    for (const char *path : {"Net.a[0]", "Net.a[2]", "Net.c[0]"})
        EXPECT_STREQ(run.module(path)->getDisplayString().str(), "i=block/routing") << path;
    // Set from its own text, which the old text held.
    cDisplayString& shared = run.module("Net.a[0]")->getDisplayString();
    shared.set(std::string(shared.str()).append(";p=1,2").c_str());
    shared.set(shared.str());
    EXPECT_STREQ(shared.str(), "i=block/routing;p=1,2");
    EXPECT_STREQ(run.module("Net.a[2]")->getDisplayString().str(), "i=block/routing");
}
