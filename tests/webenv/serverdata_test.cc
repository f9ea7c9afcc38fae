// What the server sends about a network, its modules, its messages and the
// run, read from a small service layer as it runs.
#include <gtest/gtest.h>

#include "omnetpp/cfutureeventset.h"
#include "discoveryMessage.h"
#include "webenv/messageinspector.h"
#include "webenv/moduleinspector.h"
#include "testing/nedtestrun.h"
#include "webenv/networkdescription.h"
#include "webenv/scheduledevents.h"
#include "servicelayer.h"
#include "webenv/streamrecords.h"

using namespace omnetpp;
using namespace omnetpp::webenv;

namespace {
class ServerData : public ::testing::Test
{
  protected:
    omnetpp::testing::NedTestRun run{serviceLayerDescriptions(), serviceLayerIni()};
    void SetUp() override
    {
        run.build();
        run.initialize();
    }
    int idOf(const char *path) { return run.module(path)->getId(); }
    static bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    // The number that follows `key` in the JSON object that starts at `from`.
    static double numberAfter(const std::string& text, size_t from, const std::string& key)
    {
        size_t at = text.find("\"" + key + "\":", from);
        return at == std::string::npos ? -1e300 : std::stod(text.substr(at + key.size() + 3));
    }
    double yOf(const std::string& json, const char *path)
    {
        return numberAfter(json, json.find("\"path\":\"" + std::string(path) + "\""), "y");
    }
};
}  // namespace

TEST_F(ServerData, NetworkHasEveryModuleAndOneLinePerConnectionWithItsLineAndLowerEnd)
{
    std::string json = describeNetwork(run.simulation().getSystemModule());
    for (const char *path : {"Net.top", "Net.leaf[0]", "Net.leaf[1]", "Net.ae[0]", "Net.ae[1]"})
        EXPECT_TRUE(contains(json, "\"path\":\"" + std::string(path) + "\"")) << path;
    // The lines as the model's gate declarations draw them: the tree solid and
    // wide, siblings dashed, entities thin; customers and entities hang under
    // their node.
    struct Link
    {
        const char *from;
        const char *to;
        const char *fromGate;
        const char *toGate;
        const char *colour;
        double width;
        const char *style;
        const char *lower;  // nullptr: neither end hangs under the other
    };
    const Link links[] = {
        {"Net.top", "Net.leaf[0]", "customer[0]", "provider[0]", "#333344", 2.2, "solid", "Net.leaf[0]"},
        {"Net.top", "Net.leaf[1]", "customer[1]", "provider[0]", "#333344", 2.2, "solid", "Net.leaf[1]"},
        {"Net.leaf[0]", "Net.leaf[1]", "sibling[0]", "sibling[0]", "#3366cc", 1.4, "dashed", nullptr},
        {"Net.leaf[0]", "Net.ae[0]", "ae[0]", "cse", "#b4b8c8", 1, "solid", "Net.ae[0]"},
        {"Net.leaf[1]", "Net.ae[1]", "ae[0]", "cse", "#b4b8c8", 1, "solid", "Net.ae[1]"},
    };
    for (const Link& l : links) {
        std::string head = "{\"from\":" + std::to_string(idOf(l.from)) + ",\"to\":" + std::to_string(idOf(l.to)) + ",\"fromGate\":\"" +
                           l.fromGate + "\",\"toGate\":\"" + l.toGate + "\",\"line\":{\"colour\":\"" + l.colour + "\"";
        size_t at = json.find(head);
        ASSERT_NE(at, std::string::npos) << head << "\nin " << json;
        std::string link = json.substr(at, json.find("{\"from\"", at + 1) - at);
        EXPECT_NEAR(numberAfter(link, 0, "width"), l.width, 1e-9) << link;
        EXPECT_TRUE(contains(link, "\"style\":\"" + std::string(l.style) + "\"}")) << link;
        if (l.lower)
            EXPECT_EQ(numberAfter(link, 0, "lower"), idOf(l.lower)) << link;
        else
            EXPECT_FALSE(contains(link, "\"lower\"")) << link;
    }
    size_t lines = 0;
    for (size_t at = json.find("\"fromGate\""); at != std::string::npos; at = json.find("\"fromGate\"", at + 1))
        lines++;
    EXPECT_EQ(lines, std::size(links));
}

// The rules, on modules of no model: a link's line comes from the gate it
// is listed from, or else from its other end's; "m" of either gate tells
// which end hangs under the other; only the listed gate's "m" makes layers.
TEST(LinkStyles, ComeFromTheDisplayStringsOfTheGatesTheyJoin)
{
    omnetpp::testing::NedTestRun run(R"(
module Hub {
    gates:
        inout down[] @display("ls=#112233,3;m=s");
        inout side[] @display("ls=,,d");
    connections allowunconnected:
}
module Leaf {
    gates:
        inout up @display("ls=#445566;m=n");
    connections allowunconnected:
}
module Box {
    gates:
        inout g;
    connections allowunconnected:
}
network Net {
    submodules:
        box: Box;
        hub: Hub;
        leaf: Leaf;
        other: Hub;
        spare[2]: Box;
    connections:
        box.g <--> hub.down++;
        hub.down++ <--> leaf.up;
        hub.side++ <--> other.side++;
        spare[0].g <--> spare[1].g;
}
)",
                                     "[General]\nnetwork = Net\n");
    run.build();
    std::string json = describeNetwork(run.simulation().getSystemModule());
    auto id = [&](const char *path) { return std::to_string(run.module(path)->getId()); };
    auto link = [&](const char *from, const char *to) {
        size_t at = json.find("{\"from\":" + id(from) + ",\"to\":" + id(to) + ",");
        return at == std::string::npos ? std::string() : json.substr(at, json.find("{\"from\"", at + 1) - at);
    };
    const std::pair<std::string, std::string> expected[] = {
        {link("Net.box", "Net.hub"), R"("line":{"colour":"#112233","width":3,"style":"solid"},"lower":)" + id("Net.box") + "}"},
        {link("Net.hub", "Net.leaf"), R"("line":{"colour":"#112233","width":3,"style":"solid"},"lower":)" + id("Net.leaf") + "}"},
        {link("Net.hub", "Net.other"), R"("toGate":"side[0]","line":{"style":"dotted"}})"},
        {link("Net.spare[0]", "Net.spare[1]"), R"("toGate":"g"})"},
    };
    for (const auto& [found, tail] : expected) {
        ASSERT_FALSE(found.empty()) << tail << " in " << json;
        EXPECT_NE(found.find(tail), std::string::npos) << tail << " in " << found;
    }
    auto y = [&](const char *path) {
        size_t at = json.find("\"path\":\"" + std::string(path) + "\"");
        return std::stod(json.substr(json.find("\"y\":", at) + 4));
    };
    EXPECT_LT(y("Net.hub"), y("Net.leaf"));
    EXPECT_FALSE(y("Net.hub") < y("Net.box")) << "listed from the box's own gate, the link makes no layers";
}

TEST_F(ServerData, ProvidersAreDrawnAboveTheirCustomersAndNodesAboveTheirEntities)
{
    std::string json = describeNetwork(run.simulation().getSystemModule());
    EXPECT_LT(yOf(json, "Net.top"), yOf(json, "Net.leaf[0]"));
    EXPECT_EQ(yOf(json, "Net.leaf[0]"), yOf(json, "Net.leaf[1]"));
    EXPECT_LT(yOf(json, "Net.leaf[1]"), yOf(json, "Net.ae[1]"));
    EXPECT_EQ(json, describeNetwork(run.simulation().getSystemModule()));
}

TEST_F(ServerData, ModuleInspectorShowsParametersGatesAndTheWatch)
{
    std::string json = inspectModule(run.module("Net.leaf[0]"));
    const char *parts[] = {
        "\"path\":\"Net.leaf[0]\"",
        "\"className\":\"CSE\"",
        "{\"name\":\"maxHops\",\"value\":\"3\"}",
        "{\"name\":\"queryBufferTTL\",\"value\":\"5s\"}",
        "{\"name\":\"provider$o[0]\",\"connectedTo\":\"Net.top.customer$i[0]\"}",
        "{\"name\":\"provider$i[0]\",\"connectedTo\":\"Net.top.customer$o[0]\"}",
        "{\"name\":\"ae$o[0]\",\"connectedTo\":\"Net.ae[0].cse$i\"}",
        "\"watches\":[{\"name\":\"notif\",\"value\":\"",
    };
    for (const char *part : parts)
        EXPECT_TRUE(contains(json, part)) << part << " in " << json;
    EXPECT_TRUE(contains(json, "\"id\":" + std::to_string(idOf("Net.leaf[0]"))));
}

TEST_F(ServerData, MessageInspectorListsBaseAndOwnFieldsThroughTheDescriptor)
{
    cMessage *message = runUntilScheduled(run.simulation(), "discoveryMessage");
    ASSERT_NE(message, nullptr);
    std::string json = inspectMessage(message);
    auto *notification = static_cast<discoveryMessage *>(message);
    EXPECT_TRUE(contains(json, "\"name\":\"hopCount\",\"type\":\"int\",\"value\":\"" + std::to_string(notification->getHopCount()) +
                                   "\",\"editable\":true,\"declaredBy\":\"discoveryMessage\""))
        << json;
    EXPECT_TRUE(contains(json, "\"name\":\"gateVector\",\"type\":\"GateVector\""));
    EXPECT_TRUE(contains(json, "\"declaredBy\":\"omnetpp::cMessage\"")) << json;
    EXPECT_LT(json.find("\"declaredBy\":\"omnetpp::cMessage\""), json.find("\"declaredBy\":\"discoveryMessage\""))
        << "base fields come first";
}

TEST_F(ServerData, EditingAFieldSetsItOrSaysWhyNot)
{
    auto *message = static_cast<discoveryMessage *>(runUntilScheduled(run.simulation(), "discoveryMessage"));
    ASSERT_NE(message, nullptr);
    const cClassDescriptor *descriptor = cClassDescriptor::getDescriptorFor(message);
    int hopCount = descriptor->findField("hopCount");
    EXPECT_EQ(editMessageField(message, hopCount, "7"), std::nullopt);
    EXPECT_EQ(message->getHopCount(), 7);
    struct Case
    {
        const char *name;
        int field;
        const char *text;
    };
    const Case refused[] = {
        {"not a number", hopCount, "seven"},
        {"a compound field", descriptor->findField("gateVector"), "{}"},
        {"no such field", descriptor->getFieldCount(), "1"},
        {"a negative field number", -1, "1"},
    };
    for (const Case& c : refused) {
        std::optional<std::string> reason = editMessageField(message, c.field, c.text);
        ASSERT_TRUE(reason.has_value()) << c.name;
        EXPECT_FALSE(reason->empty()) << c.name;
        EXPECT_EQ(message->getHopCount(), 7) << c.name;
    }
}

TEST_F(ServerData, ScheduledEventsListEveryScheduledMessageAndFindOnlyThose)
{
    cMessage *message = runUntilScheduled(run.simulation(), "discoveryMessage");
    ASSERT_NE(message, nullptr);
    std::string json = describeScheduledEvents(run.simulation(), 1000);
    int messages = 0;
    for (int i = 0; i < run.simulation().getFES()->getLength(); i++)
        messages += run.simulation().getFES()->get(i)->isMessage();
    EXPECT_TRUE(contains(json, "{\"count\":" + std::to_string(messages) + ","));
    EXPECT_TRUE(contains(json, "{\"id\":" + std::to_string(message->getId()) + ",\"name\":\"" + message->getName() +
                                   "\",\"className\":\"discoveryMessage\""));
    EXPECT_EQ(findScheduledMessage(run.simulation(), message->getId()), message);
    EXPECT_EQ(findScheduledMessage(run.simulation(), -5), nullptr);
    std::string one = describeScheduledEvents(run.simulation(), 1);
    EXPECT_EQ(one.find("\"id\""), one.rfind("\"id\""));
}

TEST_F(ServerData, StreamRecordsNameTheDrawnModules)
{
    cMessage *message = runUntilScheduled(run.simulation(), "discoveryMessage");
    ASSERT_NE(message, nullptr);
    const cModule *network = run.simulation().getSystemModule();
    std::string send = sendRecord(network, message);
    EXPECT_TRUE(contains(send, "\"from\":" + std::to_string(message->getSenderModuleId()) +
                                   ",\"to\":" + std::to_string(message->getArrivalModuleId())));
    std::string bubble = bubbleRecord(network, run.module("Net.leaf[1]"), "Success");
    EXPECT_EQ(bubble, "{\"type\":\"bubble\",\"module\":" + std::to_string(idOf("Net.leaf[1]")) +
                          ",\"modulePath\":\"Net.leaf[1]\",\"text\":\"Success\"}");
    std::string event = eventRecord(network, message, 12, SimTime(0.5));
    EXPECT_TRUE(contains(event, "\"n\":12,\"t\":\"0.5\",\"module\":" + std::to_string(message->getArrivalModuleId())));
    EXPECT_TRUE(
        contains(errorRecord(network, "broken", idOf("Net.top")), "\"message\":\"broken\",\"module\":" + std::to_string(idOf("Net.top"))));
    EXPECT_TRUE(contains(errorRecord(network, "broken", -1), "\"module\":null,\"modulePath\":null"));
}
