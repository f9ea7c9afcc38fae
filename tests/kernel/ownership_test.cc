// Who may send a message: scheduled messages and messages held by another
// module cannot be sent; teardown frees what is left.
#include <gtest/gtest.h>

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

std::string initError(std::function<void(Sender *)> action, std::function<void(TestNetwork&, Sender *)> wire = {})
{
    TestNetwork net;
    auto s = net.add<Sender>("s");
    auto other = net.add<Node>("other");
    s->addGate("out", cGate::OUTPUT);
    s->addGate("in", cGate::INPUT);
    other->addGate("in", cGate::INPUT);
    if (wire)
        wire(net, s);
    s->action = std::move(action);
    try {
        net.run();
    }
    catch (const cRuntimeError& e) {
        return e.getFormattedMessage();
    }
    return "";
}

TEST(Ownership, SendingAScheduledMessageNamesTheMessageAndModule)
{
    std::string text = initError([](Sender *s) {
        auto msg = new cMessage("twice");
        s->scheduleAt(1, msg);
        s->scheduleAt(2, msg);
    });
    EXPECT_NE(text.find("cannot send message (omnetpp::cMessage)twice, it is already scheduled"), std::string::npos) << text;
    EXPECT_NE(text.find("Net.s"), std::string::npos) << text;
}

TEST(Ownership, SendingAMessageHeldElsewhereIsAnError)
{
    std::string text = initError(
        [](Sender *s) {
            cMessage *msg;
            {
                cContextSwitcher other(s->getParentModule()->getSubmodule("other"));
                msg = new cMessage("foreign");
            }
            s->send(msg, "out");
        },
        [](TestNetwork& net, Sender *s) { net.connect(s->gate("out"), s->getParentModule()->getSubmodule("other")->gate("in")); });
    EXPECT_NE(text.find("it is currently held by Net.other, not by this module -- in module (kerneltest::Sender) Net.s"), std::string::npos)
        << text;
}

TEST(Ownership, SendingWithANegativeDelayIsAnError)
{
    auto wire = [](TestNetwork& net, Sender *s) { net.connect(s->gate("out"), s->getParentModule()->getSubmodule("other")->gate("in")); };
    EXPECT_NE(initError([](Sender *s) { s->sendDelayed(new cMessage("late"), -0.5, "out"); }, wire)
                  .find("sendDelayed(): negative delay -0.5 for message (omnetpp::cMessage)late"),
              std::string::npos);
}

TEST(Ownership, SendingOnBadGatesIsAnErrorNamingTheGate)
{
    EXPECT_NE(initError([](Sender *s) {
                  s->send(new cMessage("m"), "out");
              }).find("send(): gate out is not connected -- in module (kerneltest::Sender) Net.s"),
              std::string::npos);
    EXPECT_NE(initError([](Sender *s) {
                  s->send(new cMessage("m"), "in");
              }).find("send(): cannot send on gate in, it is an input gate -- in module (kerneltest::Sender) Net.s"),
              std::string::npos);
}

TEST(Ownership, TeardownFreesScheduledAndHeldMessages)
{
    {
        TestNetwork net;
        auto s = net.add<Sender>("s");
        s->action = [](Sender *self) {
            new cMessage("kept by the module");
            self->scheduleAt(5, new cMessage("never delivered"));
        };
        net.initialize();
        EXPECT_EQ(cMessage::getLiveMessageCount(), 2);
    }
    EXPECT_EQ(cMessage::getLiveMessageCount(), 0);
}

// A module whose destructor cancels and deletes its own timer, as models do.
class TimerOwner : public cSimpleModule
{
  public:
    cMessage *timer = nullptr;
    ~TimerOwner() override { cancelAndDelete(timer); }

  protected:
    void initialize() override { scheduleAt(5, timer = new cMessage("timer")); }
};

TEST(Ownership, TeardownLetsModulesCancelAndDeleteTheirScheduledTimers)
{
    {
        TestNetwork net;
        net.add<TimerOwner>("a");
        auto s = net.add<Sender>("s");
        s->action = [](Sender *self) { self->scheduleAt(7, new cMessage("left to the event set")); };
        net.initialize();
        EXPECT_EQ(cMessage::getLiveMessageCount(), 2);
    }
    EXPECT_EQ(cMessage::getLiveMessageCount(), 0);
}

}  // namespace
