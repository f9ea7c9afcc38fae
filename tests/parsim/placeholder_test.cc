// Placeholders of other processes' modules, made by the builder: the rest of
// the network sees the module a run in one process has (id, path, class,
// gates and the channels on them) and sends to it as before, while this
// process never holds the real instance, its state or its parameters;
// parameter values that draw random numbers are still drawn, so that the
// draws of this process's own modules stay those of a run in one process.
// Elements of module vectors that no link of this process's modules
// reaches are not built at all: they keep only their ids.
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

// A network built by process 0 of two, or, when not parallel, as one
// process builds it; by default NETWORK with store[1] and the relays in
// process 1.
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
    BuiltNetwork(bool parallel, const std::string& extraIni = "", const char *nedText = NETWORK,
                 const std::string& partitions = "**.box.store[1].partition-id = 1\n**.relay[*].partition-id = 1\n")
    {
        registry.loadText(nedText, "test.ned");
        configuration.loadText("[General]\nnetwork = Net\n" + partitions + "**.partition-id = 0\n" + extraIni, "test.ini");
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

const char *const MODULES[] = {"Net.sender",         "Net.box",           "Net.box.store[0]", "Net.box.store[1]", "Net.later",
                               "Net.later.store[0]", "Net.later.store[1]"};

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

// The relays of process 1 are linked only to each other: this process
// builds neither, nor their link's channel, but keeps their ids (and the
// channel's), so that the ids after them are those of one process.
TEST(Placeholder, ModulesOfOtherProcessesThatNoLinkHereReachesAreNotBuilt)
{
    std::vector<int> relayIds;
    int lastId;
    {
        BuiltNetwork sequential(false);
        for (const char *path : {"Net.box.relay[0]", "Net.box.relay[1]"})
            relayIds.push_back(sequential.module(path)->getId());
        lastId = sequential.simulation().getLastComponentId();
    }
    BuiltNetwork net(true);
    cModule *box = net.module("Net.box");
    EXPECT_EQ(box->getSubmodule("relay", 0), nullptr);
    EXPECT_EQ(box->getSubmodule("relay", 1), nullptr);
    EXPECT_EQ(box->getSubmoduleVectorSize("relay"), 2);
    for (int id : relayIds)
        EXPECT_EQ(net.simulation().getModule(id), nullptr) << id;
    // reserved when the box's submodules were made, as store[1]'s was (which
    // was built afterwards for its link to the box's gate)
    ASSERT_EQ(box->getNumReservedIdRanges(), 1);
    const cModule::ReservedIds& reserved = box->getReservedIdRange(0);
    EXPECT_EQ(reserved.firstId, net.module("Net.box.store[1]")->getId());
    EXPECT_EQ(reserved.firstId + reserved.count - 1, relayIds[1]);
    EXPECT_EQ(net.simulation().getLastComponentId(), lastId);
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

// Links of the elements of a module vector, in the shapes whose gate
// indices "++" decides. Process 0 has n[0] and n[3]; of process 1's modules
// it builds those linked to them, and only those when "++" can be counted
// without building the others (n[5] and n[6] link only to process 1's).
struct LinkShape
{
    const char *name;
    const char *connections;
    std::vector<std::string> builtOfProcess1;
};

const LinkShape LINK_SHAPES[] = {
    {"pairs with ++, after links among process 1's modules",
     "n[5].g++ <--> { delay = 1ms; } <--> n[7].g++;\n"
     "n[1].g++ <--> { delay = 1ms; } <--> n[6].g++;\n"
     "for i=0..6 { n[i].g++ <--> { delay = 1ms; } <--> n[i + 1].g++; }\n"
     "n[7].g++ <--> { delay = 1ms; } <--> n[0].g++;\n",
     {"n[1]", "n[2]", "n[4]", "n[7]"}},
    {"halves with ++, and plain input and output vectors",
     "n[5].g$o++ --> { delay = 1ms; } --> n[7].g$i++;\n"
     "for i=0..6 { n[i].g$o++ --> { delay = 1ms; } --> n[i + 1].g$i++; n[i + 1].out++ --> { delay = 1ms; } --> n[i].in++; }\n"
     "n[7].g$o++ --> { delay = 1ms; } --> n[0].g$i++;\n",
     {"n[1]", "n[2]", "n[4]", "n[7]"}},
    {"by index",
     "n[5].h[2] <--> { delay = 1ms; } <--> n[7].h[2];\n"
     "for i=0..6 { n[i].h[0] <--> { delay = 1ms; } <--> n[i + 1].h[1]; }\n"
     "n[7].h[0] <--> { delay = 1ms; } <--> n[0].h[1];\n",
     {"n[1]", "n[2]", "n[4]", "n[7]"}},
    {"by index and with ++ on one gate vector: every placeholder is built",
     "for i=0..6 { n[i].h[2] <--> { delay = 1ms; } <--> n[i + 1].h++; }\n"
     "n[7].h[2] <--> { delay = 1ms; } <--> n[0].h++;\n",
     {"n[1]", "n[2]", "n[4]", "n[5]", "n[6]", "n[7]"}},
};

std::string linkShapeNetwork(const LinkShape& shape)
{
    return std::string("simple Node {\n"
                       "    parameters:\n"
                       "        @class(PlaceholderTestStore);\n"
                       "    gates:\n"
                       "        inout g[];\n"
                       "        inout h[3];\n"
                       "        input in[];\n"
                       "        output out[];\n"
                       "}\n"
                       "network Net {\n"
                       "    submodules:\n"
                       "        n[8]: Node;\n"
                       "    connections allowunconnected:\n") +
           shape.connections + "}\n";
}

// Every connected gate of the module, with the module id and gate id at
// its other end: what message frames from and to this process carry.
std::vector<std::string> linksOf(cModule *module)
{
    std::vector<std::string> links;
    for (int i = 0; i < module->getNumGateDescs(); ++i) {
        const cGate::Desc& desc = module->getGateDesc(i);
        for (cGate *halves : {desc.inputGates, desc.outputGates})
            for (int k = 0; halves && k < (desc.isVector() ? desc.size : 1); ++k) {
                const cGate& g = halves[k];
                for (const cGate *other : {g.getNextGate(), g.getPreviousGate()})
                    if (other)
                        links.push_back(std::string(g.getFullName()) + " " + std::to_string(g.getId()) + " -- " +
                                        std::to_string(other->getOwnerModule()->getId()) + ":" + std::to_string(other->getId()));
            }
    }
    return links;
}

TEST(Placeholder, GateIdsAtLinksToThisProcessAreThoseOfOneProcess)
{
    const std::string partitions = "**.n[0].partition-id = 0\n**.n[3].partition-id = 0\n**.n[*].partition-id = 1\n";
    for (const LinkShape& shape : LINK_SHAPES) {
        SCOPED_TRACE(shape.name);
        std::string ned = linkShapeNetwork(shape);
        std::vector<int> sequentialIds;
        std::vector<std::vector<std::string>> sequentialLinks;
        {
            BuiltNetwork sequential(false, "", ned.c_str(), partitions);
            for (int i = 0; i < 8; ++i)
                sequentialIds.push_back(sequential.module(("Net.n[" + std::to_string(i) + "]").c_str())->getId());
            for (const char *own : {"Net.n[0]", "Net.n[3]"})
                sequentialLinks.push_back(linksOf(sequential.module(own)));
        }
        BuiltNetwork parallel(true, "", ned.c_str(), partitions);
        cModule *network = parallel.module("Net");
        std::vector<std::string> built;
        for (int i = 0; i < 8; ++i) {
            cModule *n = network->getSubmodule("n", i);
            if (!n)
                continue;
            EXPECT_EQ(n->getId(), sequentialIds[i]) << n->getFullPath();
            if (n->isRemote())
                built.push_back(n->getFullName());
        }
        EXPECT_EQ(built, shape.builtOfProcess1);
        EXPECT_EQ(linksOf(parallel.module("Net.n[0]")), sequentialLinks[0]);
        EXPECT_EQ(linksOf(parallel.module("Net.n[3]")), sequentialLinks[1]);
    }
}

// Which elements of a vector are this process's is decided a run of
// elements at a time where the entries are plain index ranges, and element
// by element otherwise: either way each element is where its partition-id
// puts it, and the links of this process's modules are those of a run in
// one process.
TEST(Placeholder, VectorElementsAreWhereTheirPartitionIdsPutThem)
{
    const char *const partitionCases[] = {
        "**.n[2..5].partition-id = 1\n**.n[0..3].partition-id = 0\n**.n[4..].partition-id = 0\n",  // overlapping: the first answers
        "Net.n[..1].partition-id = 1\n*.n[6..].partition-id = 1\n",                                // open ends, a parent pattern
        "**.n*[3].partition-id = 1\n**.?[5..6].partition-id = 1\n",                                // name patterns
        "**.n[{2..4}].partition-id = 1\n**.n[7].partition-id = 1\n",                               // matched as a whole path
        "**.n[7].partition-id = 0\n**.n[*].partition-id = 1\n",                                    // one index before [*]
    };
    std::string ned = linkShapeNetwork(LINK_SHAPES[0]);
    for (const char *partitions : partitionCases) {
        SCOPED_TRACE(partitions);
        config::Configuration configuration;
        configuration.loadText(std::string("[General]\nnetwork = Net\n") + partitions + "**.partition-id = 0\n", "test.ini");
        config::RunConfiguration run = configuration.activate("General", 0);
        std::vector<std::vector<std::string>> sequentialLinks;
        {
            BuiltNetwork sequential(false, "", ned.c_str(), partitions);
            for (int i = 0; i < 8; ++i)
                sequentialLinks.push_back(linksOf(sequential.module(("Net.n[" + std::to_string(i) + "]").c_str())));
        }
        BuiltNetwork parallel(true, "", ned.c_str(), partitions);
        int own = 0;
        for (int i = 0; i < 8; ++i) {
            std::string path = "Net.n[" + std::to_string(i) + "]";
            cModule *n = parallel.module("Net")->getSubmodule("n", i);
            if (run.getObjectInt(path, "partition-id") != 0) {
                EXPECT_TRUE(!n || n->isRemote()) << path;
                continue;
            }
            ++own;
            ASSERT_TRUE(n && !n->isRemote()) << path;
            EXPECT_EQ(linksOf(n), sequentialLinks[i]) << path;
        }
        EXPECT_GT(own, 0);
        EXPECT_LT(own, 8);
    }
    // A range outside the run's processes is named by its first element.
    try {
        BuiltNetwork parallel(true, "", ned.c_str(), "**.n[0..2].partition-id = 0\n**.n[3..4].partition-id = 5\n");
        ADD_FAILURE() << "built with partition-id 5 of 2 processes";
    }
    catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("partition-id 5 of module Net.n[3] is outside the run's 2 processes (0..1)"),
                  std::string::npos)
            << e.what();
    }
}

// A link between two of process 1's modules whose channel draws its delay
// is built here too (with both placeholders), so that the stream has moved
// on as far as in a run in one process; the other links among process 1's
// modules are not.
TEST(Placeholder, LinksAmongOtherProcessesModulesAreBuiltWhenTheirChannelsDraw)
{
    const std::string partitions = "**.n[0].partition-id = 0\n**.n[3].partition-id = 0\n**.n[*].partition-id = 1\n";
    const std::string drawing = "**.n[5].g$o[0].channel.delay = uniform(1ms, 2ms)\n";
    LinkShape shape{"",
                    "n[5].g++ <--> ned.DelayChannel <--> n[7].g++;\n"
                    "n[1].g++ <--> ned.DelayChannel <--> n[6].g++;\n"
                    "for i=0..6 { n[i].g++ <--> { delay = 1ms; } <--> n[i + 1].g++; }\n"
                    "n[7].g++ <--> { delay = 1ms; } <--> n[0].g++;\n",
                    {}};
    std::string ned = linkShapeNetwork(shape);
    unsigned long sequentialDraws;
    {
        BuiltNetwork sequential(false, drawing, ned.c_str(), partitions);
        sequentialDraws = sequential.simulation().getRNG(0)->getNumbersDrawn();
    }
    ASSERT_GT(sequentialDraws, 0u);
    BuiltNetwork net(true, drawing, ned.c_str(), partitions);
    EXPECT_EQ(net.simulation().getRNG(0)->getNumbersDrawn(), sequentialDraws);
    cModule *n5 = net.module("Net")->getSubmodule("n", 5);
    ASSERT_NE(n5, nullptr);
    EXPECT_TRUE(n5->isRemote());
    ASSERT_NE(n5->gate("g$o", 0)->getChannel(), nullptr);
    EXPECT_EQ(n5->gate("g$o", 0)->getNextGate()->getOwnerModule()->getId(), net.module("Net.n[7]")->getId());
    EXPECT_EQ(net.module("Net")->getSubmodule("n", 6), nullptr);
}

}  // namespace
