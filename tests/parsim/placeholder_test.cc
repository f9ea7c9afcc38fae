// Placeholders of remote modules: once a remote module gives way to one,
// the rest of the network sees the same module (id, path, class, gates and
// the channels on them) and sends to it as before, while the real instance
// and its state are gone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "omnetpp.h"
#include "omnetpp/cparsimpartition.h"
#include "parsim/cplaceholdermodule.h"
#include "testing/testnetwork.h"

using namespace omnetpp;
using omnetpp::testing::TestNetwork;

namespace {

// A module with state worth freeing; counts its living instances.
class Store : public cSimpleModule
{
  public:
    static int alive;
    std::vector<int> state = std::vector<int>(4096, 7);
    Store() { ++alive; }
    ~Store() override { --alive; }

  protected:
    void handleMessage(cMessage *msg) override { delete msg; }
};
int Store::alive = 0;

// Sends one message on "out" at 1 s, from an event of the run.
class Sender : public cSimpleModule
{
  protected:
    void initialize() override { scheduleAt(SimTime(1), new cMessage("tick")); }
    void handleMessage(cMessage *msg) override
    {
        delete msg;
        send(new cMessage("data"), "out");
    }
};

struct Outbox : cParsimPartition
{
    std::vector<std::unique_ptr<cMessage>> messages;
    void processOutgoingMessage(cMessage *msg) override { messages.emplace_back(msg); }
};

struct PlaceholderFixture : ::testing::Test
{
    TestNetwork net;
    Outbox outbox;
    Sender *sender;
    cModule *box;
    Store *local, *remote;
    void SetUp() override
    {
        sender = net.add<Sender>("sender");
        box = net.add<cModule>("box");
        local = net.add<Store>("store", box, 0, 2);
        remote = net.add<Store>("store", box, 1, 2);
        sender->addGate("out", cGate::OUTPUT);
        sender->addGate("in", cGate::INPUT);
        box->addGate("in", cGate::INPUT);
        box->addGate("out", cGate::OUTPUT);
        for (Store *store : {local, remote}) {
            store->addGate("in", cGate::INPUT);
            store->addGate("out", cGate::OUTPUT);
        }
        // sender.out --1ms--> box.in --> store[1].in; store[1].out --2ms--> box.out --> sender.in
        net.connect(sender->gate("out"), box->gate("in"), SimTime(1, SIMTIME_MS));
        net.connect(box->gate("in"), remote->gate("in"));
        net.connect(remote->gate("out"), box->gate("out"), SimTime(2, SIMTIME_MS));
        net.connect(box->gate("out"), sender->gate("in"));
        net.simulation().setParsimPartition(&outbox);
        remote->setRemote();
    }
};

TEST_F(PlaceholderFixture, TheNetworkSeesTheSameModuleWithoutItsState)
{
    net.initialize();
    int id = remote->getId();
    cGate *in = remote->gate("in");
    cGate *out = remote->gate("out");
    const char *className = remote->getClassName();
    cModule *placeholder = cPlaceholderModule::replace(box, 1);

    EXPECT_EQ(Store::alive, 1);
    EXPECT_EQ(net.simulation().getModule(id), placeholder);
    EXPECT_EQ(placeholder->getId(), id);
    EXPECT_EQ(placeholder->getFullPath(), "Net.box.store[1]");
    EXPECT_EQ(placeholder->getVectorSize(), 2);
    EXPECT_STREQ(placeholder->getClassName(), className);
    EXPECT_TRUE(placeholder->isSimple());
    EXPECT_TRUE(placeholder->isRemote());
    EXPECT_EQ(box->getSubmodule("store", 1), placeholder);
    EXPECT_EQ(box->getSubmoduleAt(1), placeholder);
    EXPECT_EQ(box->getSubmodule("store", 0), local);

    EXPECT_EQ(placeholder->gate("in"), in);
    EXPECT_EQ(in->getOwnerModule(), placeholder);
    EXPECT_EQ(sender->gate("out")->getPathEndGate(), in);
    EXPECT_EQ(out->getOwnerModule(), placeholder);
    ASSERT_NE(out->getChannel(), nullptr);
    EXPECT_EQ(out->getChannel()->getParentModule(), box);
    EXPECT_EQ(static_cast<SimTime>(out->getChannel()->par("delay")), SimTime(2, SIMTIME_MS));
    EXPECT_EQ(sender->gate("in")->getPathStartGate(), out);
}

TEST_F(PlaceholderFixture, MessagesToThePlaceholderLeaveForItsProcess)
{
    net.initialize();
    int id = remote->getId();
    int gateId = remote->gate("in")->getId();
    cPlaceholderModule::replace(box, 1);
    net.run();

    ASSERT_EQ(outbox.messages.size(), 1u);
    const cMessage& sent = *outbox.messages[0];
    EXPECT_STREQ(sent.getName(), "data");
    EXPECT_EQ(sent.getArrivalModuleId(), id);
    EXPECT_EQ(sent.getArrivalGateId(), gateId);
    EXPECT_EQ(sent.getArrivalTime(), SimTime(1) + SimTime(1, SIMTIME_MS));
    EXPECT_EQ(sent.getSenderModuleId(), sender->getId());
}

}  // namespace
