// A module whose constructor asks for an activity() stack is refused when
// the network is built, naming the module: coroutines are not supported.
#include <gtest/gtest.h>

#include <string>

#include "testing/nedtestrun.h"
#include "omnetpp.h"

using namespace omnetpp;
using omnetpp::testing::NedTestRun;

// Outside any namespace, where the class registry finds them.
class StackAsker : public cSimpleModule
{
  public:
    StackAsker() : cSimpleModule(16384) {}
};
Define_Module(StackAsker);

class StacklessNode : public cSimpleModule
{
};
Define_Module(StacklessNode);

TEST(CoroutineStacks, AreRefusedForTheModuleThatAsks)
{
    NedTestRun run(R"(
simple Asker {
    @class(StackAsker);
}
simple Plain {
    @class(StacklessNode);
}
network Net {
    submodules:
        plain[2]: Plain;
        asker: Asker;
}
)",
                   "[General]\nnetwork = Net\n");
    try {
        run.build();
        FAIL() << "built a module that asks for a stack";
    }
    catch (const std::exception& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("coroutine stack"), std::string::npos) << message;
        EXPECT_NE(message.find("Net.asker"), std::string::npos) << message;
        EXPECT_EQ(message.find("plain"), std::string::npos) << message;
    }
}
