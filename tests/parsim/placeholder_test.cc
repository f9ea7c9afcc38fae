// Placeholders of other processes' modules, made by the builder: the rest of
// the network sees the module a run in one process has (id, path, class,
// gates and the channels on them) and sends to it as before, while this
// process never holds the real instance, its state or its parameters;
// parameter values that draw random numbers are still drawn, so that the
// draws of this process's own modules stay those of a run in one process.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "config/configuration.h"
#include "config/runconfiguration.h"
#include "envir/configparametersource.h"
#include "ned/builder/networkbuilder.h"
#include "ned/nedtyperegistry.h"
#include "omnetpp.h"
#include "omnetpp/cparsimpartition.h"
#include "parsim/partitioning.h"
#include "testing/testenvir.h"

using namespace omnetpp;

// A module with state worth not holding; counts its living instances.
class PlaceholderTestStore : public cSimpleModule
{
  public:
    static int alive;
    std::vector<int> state = std::vector<int>(4096, 7);
    PlaceholderTestStore() { ++alive; }
    ~PlaceholderTestStore() override { --alive; }

  protected:
    void handleMessage(cMessage *msg) override { delete msg; }
};
int PlaceholderTestStore::alive = 0;
Define_Module(PlaceholderTestStore);

// Sends one message on "out" at 1 s, from an event of the run.
class PlaceholderTestSender : public cSimpleModule
{
  protected:
    void initialize() override { scheduleAt(SimTime(1), new cMessage("tick")); }
    void handleMessage(cMessage *msg) override
    {
        delete msg;
        send(new cMessage("data"), "out");
    }
};
Define_Module(PlaceholderTestSender);

namespace {

const char *NETWORK = R"(
simple Store {
    parameters:
        @class(PlaceholderTestStore);
        int size = default(4096);
    gates:
        input in;
        output out;
}
simple Sender {
    parameters:
        @class(PlaceholderTestSender);
    gates:
        input in;
        output out;
}
module Box {
    gates:
        input in;
        output out;
    submodules:
        store[2]: Store;
        relay[2]: Store;
    connections allowunconnected:
        in --> store[1].in;
        store[1].out --> { delay = 2ms; } --> out;
        relay[0].out --> { delay = 3ms; } --> relay[1].in;
}
network Net {
    submodules:
        sender: Sender;
        box: Box;
        later: Box;
    connections allowunconnected:
        sender.out --> { delay = 1ms; } --> box.in;
        box.out --> sender.in;
}
)";

struct Outbox : cParsimPartition
{
    std::vector<std::unique_ptr<cMessage>> messages;
    void processOutgoingMessage(cMessage *msg) override { messages.emplace_back(msg); }
};

// The network built by process 0 of two (store[1] in process 1), or, when
// not parallel, as one process builds it.
class BuiltNetwork
{
  private:
    omnetpp::testing::TestEnvir environment;
    ned::NedTypeRegistry registry;
    config::Configuration configuration;
    std::unique_ptr<config::RunConfiguration> run;
    std::unique_ptr<parsim::Partitioning> partitioning;
    std::unique_ptr<cSimulation> sim;

  public:
    BuiltNetwork(bool parallel, const std::string& extraIni = "")
    {
        registry.loadText(NETWORK, "test.ned");
        configuration.loadText(
            "[General]\nnetwork = Net\n**.box.store[1].partition-id = 1\n**.relay[*].partition-id = 1\n**.partition-id = 0\n" + extraIni,
            "test.ini");
        run = std::make_unique<config::RunConfiguration>(configuration.activate("General", 0));
        sim = std::make_unique<cSimulation>(&environment);
        cSimulation::setActiveSimulation(sim.get());
        sim->setupRNGs(1, 0);
        envir::ConfigParameterSource parameters(*run);
        ned::NetworkBuilder builder(registry, *sim, &parameters);
        if (parallel) {
            partitioning = std::make_unique<parsim::Partitioning>(*run, 2, 0);
            builder.setConnectionObserver(partitioning.get());
            builder.setModulePlacement(partitioning.get());
        }
        builder.build("Net");
        sim->keepUntilNetworkDeleted(builder.getResources());
    }
    ~BuiltNetwork()
    {
        cSimulation::setActiveSimulation(sim.get());
        sim->deleteNetwork();
        sim.reset();
        cSimulation::setActiveSimulation(nullptr);
    }
    cSimulation& simulation() { return *sim; }
    cModule *module(const char *path) { return sim->getModuleByPath(path); }
};

const char *const MODULES[] = {"Net.sender",       "Net.box",   "Net.box.store[0]",   "Net.box.store[1]",  "Net.box.relay[0]",
                               "Net.box.relay[1]", "Net.later", "Net.later.store[0]", "Net.later.store[1]"};

TEST(Placeholder, IsBuiltInsteadOfAnotherProcesssModule)
{
    std::string sequentialClass;
    std::vector<int> sequentialIds;
    {
        BuiltNetwork sequential(false);
        for (const char *path : MODULES)
            sequentialIds.push_back(sequential.module(path)->getId());
        sequentialClass = sequential.module("Net.box.store[1]")->getClassName();
    }
    PlaceholderTestStore::alive = 0;
    BuiltNetwork net(true);
    cModule *placeholder = net.module("Net.box.store[1]");
    cModule *sender = net.module("Net.sender");

    EXPECT_EQ(PlaceholderTestStore::alive, 3) << "only this process's stores are held";
    for (size_t i = 0; i < std::size(MODULES); ++i)
        EXPECT_EQ(net.module(MODULES[i])->getId(), sequentialIds[i]) << MODULES[i];
    EXPECT_EQ(placeholder->getVectorSize(), 2);
    EXPECT_EQ(placeholder->getClassName(), sequentialClass);
    EXPECT_EQ(dynamic_cast<PlaceholderTestStore *>(placeholder), nullptr);
    EXPECT_TRUE(placeholder->isSimple());
    EXPECT_TRUE(placeholder->isRemote());
    EXPECT_EQ(placeholder->getNumParams(), 0);
    EXPECT_FALSE(placeholder->hasPar("size"));
    EXPECT_EQ(net.module("Net.box.store[0]")->par("size").intValue(), 4096);

    cGate *in = placeholder->gate("in");
    cGate *out = placeholder->gate("out");
    EXPECT_EQ(sender->gate("out")->getPathEndGate(), in);
    ASSERT_NE(out->getChannel(), nullptr);
    EXPECT_EQ(static_cast<SimTime>(out->getChannel()->par("delay")), SimTime(2, SIMTIME_MS));
    EXPECT_EQ(sender->gate("in")->getPathStartGate(), out);
}

// Nothing is sent between two placeholders here: their link has no channel
// (its id stays taken, so that the ids after it are those of one process).
TEST(Placeholder, LinksBetweenPlaceholdersHaveNoChannel)
{
    BuiltNetwork net(true);
    cGate *out = net.module("Net.box.relay[0]")->gate("out");
    EXPECT_EQ(out->getNextGate(), net.module("Net.box.relay[1]")->gate("in"));
    EXPECT_EQ(out->getChannel(), nullptr);
    EXPECT_NE(net.module("Net.box.store[1]")->gate("out")->getChannel(), nullptr);
}

// Values that draw are drawn for the placeholder too, from its stream, so
// that this process's store draws what it draws in a run in one process.
TEST(Placeholder, DrawsWhatItsModuleDrawsWhileBuilt)
{
    const std::string drawing = "**.store[*].size = intuniform(1, 1000000)\n";
    long long sequentialSize;
    unsigned long sequentialDraws;
    {
        BuiltNetwork sequential(false, drawing);
        sequentialSize = sequential.module("Net.box.store[0]")->par("size").intValue();
        sequentialDraws = sequential.simulation().getRNG(0)->getNumbersDrawn();
    }
    BuiltNetwork net(true, drawing);
    // the stream has moved on as far as in a run in one process, for whatever draws next
    EXPECT_EQ(net.module("Net.box.store[0]")->par("size").intValue(), sequentialSize);
    EXPECT_EQ(net.simulation().getRNG(0)->getNumbersDrawn(), sequentialDraws);
    EXPECT_TRUE(net.module("Net.box.store[1]")->isRemote());
}

TEST(Placeholder, MessagesToItLeaveForItsProcess)
{
    BuiltNetwork net(true);
    Outbox outbox;
    net.simulation().setParsimPartition(&outbox);
    cModule *placeholder = net.module("Net.box.store[1]");
    cModule *sender = net.module("Net.sender");
    net.simulation().callInitialize();
    net.simulation().run();

    ASSERT_EQ(outbox.messages.size(), 1u);
    const cMessage& sent = *outbox.messages[0];
    EXPECT_STREQ(sent.getName(), "data");
    EXPECT_EQ(sent.getArrivalModuleId(), placeholder->getId());
    EXPECT_EQ(sent.getArrivalGateId(), placeholder->gate("in")->getId());
    EXPECT_EQ(sent.getArrivalTime(), SimTime(1) + SimTime(1, SIMTIME_MS));
    EXPECT_EQ(sent.getSenderModuleId(), sender->getId());
}

}  // namespace
