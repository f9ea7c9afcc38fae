// Who may send a message: scheduled messages and messages held by another
// module cannot be sent; teardown frees what is left.
#include <gtest/gtest.h>

#include <algorithm>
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

// A module's list of what it holds grows from nothing, one object or many,
// and keeps every object it holds exactly once as objects come and go.
TEST(Ownership, AModuleListsEverythingItHolds)
{
    for (int created : {1, 2, 3, 5, 9, 33}) {
        SCOPED_TRACE(created);
        TestNetwork net;
        auto s = net.add<Sender>("s");
        std::vector<std::string> problems;
        s->action = [&](Sender *self) {
            auto check = [&](const std::vector<cMessage *>& held, const char *when) {
                std::vector<cOwnedObject *> listed;
                for (int i = 0; i < self->getNumOwnedObjects(); ++i)
                    listed.push_back(self->getOwnedObject(i));
                std::vector<cOwnedObject *> expected(held.begin(), held.end());
                std::sort(listed.begin(), listed.end());
                std::sort(expected.begin(), expected.end());
                if (listed != expected)
                    problems.push_back(std::string(when) + ": " + std::to_string(listed.size()) + " listed, " +
                                       std::to_string(expected.size()) + " held");
                for (cMessage *msg : held)
                    if (msg->getOwner() != self)
                        problems.push_back(std::string(when) + ": " + msg->getName() + " has another owner");
            };
            std::vector<cMessage *> held;
            check(held, "at first");
            for (int i = 0; i < created; ++i)
                held.push_back(new cMessage(("m" + std::to_string(i)).c_str()));
            check(held, "created");
            // the first, every third and the last go
            std::vector<cMessage *> kept;
            for (size_t i = 0; i < held.size(); ++i) {
                if (i == 0 || i % 3 == 1 || i + 1 == held.size())
                    delete held[i];
                else
                    kept.push_back(held[i]);
            }
            check(kept, "some deleted");
            kept.push_back(new cMessage("later"));
            kept.push_back(new cMessage("later2"));
            check(kept, "more created");
        };
        net.run();
        EXPECT_EQ(problems, std::vector<std::string>{});
    }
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
