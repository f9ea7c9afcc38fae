// What the server sends about a network, its modules, its messages and the
// run, read from a small service layer as it runs.
#include <map>

#include <gtest/gtest.h>

#include "omnetpp/cfutureeventset.h"
#include "discoveryMessage.h"
#include "webenv/channelinspector.h"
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
};

// The values of the array `key` in the JSON text, strings unquoted; a
// column written as runs of equal values is read out into its values.
std::vector<std::string> column(const std::string& json, const std::string& key)
{
    size_t at = json.find("\"" + key + "\":");
    EXPECT_NE(at, std::string::npos) << key;
    std::vector<std::string> values;
    if (at == std::string::npos)
        return values;
    size_t start = at + key.size() + 3;
    bool runs = json.compare(start, 9, "{\"runs\":[") == 0;
    if (runs)
        start += 8;
    std::string text = json.substr(start + 1, json.find(']', start) - start - 1);
    for (size_t from = 0; from < text.size();) {
        size_t end = std::min(text.find(',', from), text.size());
        std::string value = text.substr(from, end - from);
        values.push_back(value.front() == '"' ? value.substr(1, value.size() - 2) : value);
        from = end + 1;
    }
    if (!runs)
        return values;
    std::vector<std::string> runValues;
    for (size_t i = 0; i + 1 < values.size(); i += 2)
        runValues.insert(runValues.end(), std::stoul(values[i + 1]), values[i]);
    return runValues;
}

// The objects of the array `key` in the JSON text (objects of scalars), as written.
std::vector<std::string> objects(const std::string& json, const std::string& key)
{
    std::vector<std::string> found;
    size_t at = json.find("\"" + key + "\":[");
    EXPECT_NE(at, std::string::npos) << key;
    if (at == std::string::npos)
        return found;
    for (size_t next = at + key.size() + 4; json[next] == '{';) {
        size_t end = json.find('}', next) + 1;
        found.push_back(json.substr(next, end - next));
        next = json[end] == ',' ? end + 1 : end;
    }
    return found;
}

// The network description read back as the page reads it: each module's
// path, id and height, each link as "from fromGate -> to toGate", then its
// line style if it has one and which end hangs under the other if one does.
struct ReadDescription
{
    std::vector<std::string> paths;
    std::vector<int> ids;
    std::map<std::string, double> y;
    std::map<std::string, std::string> icons;  // "name colour tint", "-" for what is not given
    std::vector<std::string> links;

    explicit ReadDescription(const std::string& json)
    {
        size_t at = json.find("\"network\":\"") + 11;
        std::string network = json.substr(at, json.find('"', at) - at);
        std::vector<std::string> names = column(json, "names");
        auto named = [&](const std::string& base, const std::string& index) {
            return names.at(std::stoi(base)) + (index == "-1" ? "" : "[" + index + "]");
        };
        std::vector<std::string> step = column(json, "idStep"), name = column(json, "name"), index = column(json, "index");
        std::vector<std::string> ys = column(json, "y"), icon = column(json, "icon"), iconColour = column(json, "iconColour");
        std::vector<std::string> iconTint = column(json, "iconTint");
        auto namedOrNot = [&](const std::string& place) { return place == "-1" ? std::string("-") : names.at(std::stoi(place)); };
        int id = 0;
        for (size_t i = 0; i < step.size(); i++) {
            id += std::stoi(step[i]);
            ids.push_back(id);
            paths.push_back(network + "." + named(name.at(i), index.at(i)));
            y[paths.back()] = std::stod(ys.at(i));
            icons[paths.back()] = namedOrNot(icon.at(i)) + " " + namedOrNot(iconColour.at(i)) + " " +
                                  (iconTint.at(i) == "-1" ? "-" : iconTint[i]);
        }
        std::vector<std::string> from = column(json, "from"), to = column(json, "to");
        std::vector<std::string> line = column(json, "line"), lower = column(json, "lower"), lines = objects(json, "lines");
        std::vector<std::string> fromGate = column(json, "fromGate"), fromIndex = column(json, "fromIndex");
        std::vector<std::string> toGate = column(json, "toGate"), toIndex = column(json, "toIndex");
        for (size_t i = 0; i < from.size(); i++) {
            links.push_back(paths.at(std::stoi(from[i])) + " " + named(fromGate.at(i), fromIndex.at(i)) + " -> " +
                            paths.at(std::stoi(to.at(i))) + " " + named(toGate.at(i), toIndex.at(i)));
            if (line.at(i) != "-1")
                links.back() += " " + lines.at(std::stoi(line[i]));
            if (lower.at(i) != "-1")
                links.back() += " lower " + paths.at(std::stoi(lower[i]));
        }
    }
};
}  // namespace

TEST_F(ServerData, NetworkHasEveryModuleAndOneLinePerConnectionWithItsLineAndLowerEnd)
{
    std::string json = describeNetwork(run.simulation().getSystemModule());
    EXPECT_TRUE(
        contains(json, "{\"network\":\"Net\",\"id\":" + std::to_string(run.simulation().getSystemModule()->getId()) + ",\"parent\":null,"));
    ReadDescription description(json);
    const std::vector<std::string> paths = {"Net.top", "Net.leaf[0]", "Net.leaf[1]", "Net.ae[0]", "Net.ae[1]"};
    EXPECT_EQ(description.paths, paths);
    for (size_t i = 0; i < paths.size() && i < description.ids.size(); i++)
        EXPECT_EQ(description.ids[i], idOf(paths[i].c_str())) << paths[i];
    // The lines as the model's gate declarations draw them: the tree solid and
    // wide, siblings dashed, entities thin; customers and entities hang under
    // their node.
    const std::vector<std::string> links = {
        R"(Net.top customer[0] -> Net.leaf[0] provider[0] {"colour":"#333344","width":2.2000000000000002,"style":"solid"} lower Net.leaf[0])",
        R"(Net.top customer[1] -> Net.leaf[1] provider[0] {"colour":"#333344","width":2.2000000000000002,"style":"solid"} lower Net.leaf[1])",
        R"(Net.leaf[0] sibling[0] -> Net.leaf[1] sibling[0] {"colour":"#3366cc","width":1.3999999999999999,"style":"dashed"})",
        R"(Net.leaf[0] ae[0] -> Net.ae[0] cse {"colour":"#b4b8c8","width":1,"style":"solid"} lower Net.ae[0])",
        R"(Net.leaf[1] ae[0] -> Net.ae[1] cse {"colour":"#b4b8c8","width":1,"style":"solid"} lower Net.ae[1])",
    };
    EXPECT_EQ(description.links, links);
    EXPECT_EQ(objects(json, "lines").size(), 3u) << "each line style once";
    EXPECT_EQ(description.icons["Net.top"], "block/routing - -");
    EXPECT_EQ(description.icons["Net.ae[1]"], "device/device - -");
}

// The "i" tag of a module's display string: its icon, tinted or not; a
// module without one has none.
TEST(NetworkDescription, ModulesCarryTheIconsTheirDisplayStringsName)
{
    omnetpp::testing::NedTestRun run(R"(
module Plain {
    connections allowunconnected:
}
module Tinted {
    parameters:
        @display("i=misc/thing,#ff8800,40");
    connections allowunconnected:
}
network Net {
    submodules:
        plain: Plain;
        tinted: Tinted;
        coloured: Tinted {
            @display("i=misc/other,red");
        }
}
)",
                                     "[General]\nnetwork = Net\n");
    run.build();
    ReadDescription description(describeNetwork(run.simulation().getSystemModule()));
    EXPECT_EQ(description.icons["Net.plain"], "- - -");
    EXPECT_EQ(description.icons["Net.tinted"], "misc/thing #ff8800 40");
    EXPECT_EQ(description.icons["Net.coloured"], "misc/other red -");
}

// Icon sizes ("is" or a suffix of the icon's name), shapes ("b", its
// arguments defaulted one by one), overlay icons ("i2") and ranges ("r", of
// a positive radius only), each look written once with its modules;
// modules drawn as usual (and those with an empty "i2" or a range without
// a radius) are in none.
TEST(NetworkDescription, LooksGiveIconSizesShapesOverlaysAndRangesOnce)
{
    omnetpp::testing::NedTestRun run(R"(
module Plain {
    connections allowunconnected:
}
network Net {
    submodules:
        plain: Plain;
        suffixed: Plain {
            @display("i=misc/thing_vl");
        }
        sized: Plain {
            @display("i=misc/thing;is=s");
        }
        normal: Plain {
            @display("i=misc/thing_n;is=n");
        }
        oval: Plain {
            @display("b=60,30,oval,#ffcc00,blue,3");
        }
        unknownSize: Plain {
            @display("is=huge;i=misc/under_score");
        }
        defaults: Plain {
            @display("b=,,,red");
        }
        sameOval: Plain {
            @display("p=10,10;b=60,30,oval,#ffcc00,blue,3");
        }
        overlaid: Plain {
            @display("i=misc/thing;i2=status/green,red,40");
        }
        plainOverlay: Plain {
            @display("i2=status/check");
        }
        ranged: Plain {
            @display("r=90,#ccffcc,green,3");
        }
        rangeDefaults: Plain {
            @display("r=50");
        }
        noRadius: Plain {
            @display("r=,red;i2=");
        }
        everything: Plain {
            @display("is=l;b=20,20;i2=status/red;r=30,,blue");
        }
}
)",
                                     "[General]\nnetwork = Net\n");
    run.build();
    std::string json = describeNetwork(run.simulation().getSystemModule());
    ReadDescription description(json);
    EXPECT_EQ(description.icons["Net.suffixed"], "misc/thing - -");
    EXPECT_EQ(description.icons["Net.normal"], "misc/thing - -");
    EXPECT_EQ(description.icons["Net.unknownSize"], "misc/under_score - -");
    std::string looks = json.substr(json.find("\"looks\":"));
    EXPECT_EQ(looks,
              R"("looks":[{"iconSize":"vl","modules":[1]},{"iconSize":"s","modules":[2]},)"
              R"({"shape":{"width":60,"height":30,"shape":"oval","fill":"#ffcc00","outline":"blue","outlineWidth":3},"modules":[4,7]},)"
              R"({"shape":{"width":40,"height":24,"shape":"rect","fill":"red","outline":"black","outlineWidth":2},"modules":[6]},)"
              R"({"overlay":{"name":"status/green","colour":"red","tint":40},"modules":[8]},)"
              R"({"overlay":{"name":"status/check"},"modules":[9]},)"
              R"({"range":{"radius":90,"fill":"#ccffcc","outline":"green","outlineWidth":3},"modules":[10]},)"
              R"({"range":{"radius":50,"outline":"black","outlineWidth":1},"modules":[11]},)"
              R"({"iconSize":"l","shape":{"width":20,"height":20,"shape":"rect","fill":"#8080ff","outline":"black","outlineWidth":2},)"
              R"("overlay":{"name":"status/red"},"range":{"radius":30,"outline":"blue","outlineWidth":1},"modules":[13]}]})");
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
    ReadDescription description(describeNetwork(run.simulation().getSystemModule()));
    const std::vector<std::string> links = {
        R"(Net.box g -> Net.hub down[0] {"colour":"#112233","width":3,"style":"solid"} lower Net.box)",
        R"(Net.hub down[1] -> Net.leaf up {"colour":"#112233","width":3,"style":"solid"} lower Net.leaf)",
        R"(Net.hub side[0] -> Net.other side[0] {"style":"dotted"})",
        "Net.spare[0] g -> Net.spare[1] g",
    };
    EXPECT_EQ(description.links, links);
    EXPECT_LT(description.y["Net.hub"], description.y["Net.leaf"]);
    EXPECT_FALSE(description.y["Net.hub"] < description.y["Net.box"]) << "listed from the box's own gate, the link makes no layers";
}

TEST_F(ServerData, ProvidersAreDrawnAboveTheirCustomersAndNodesAboveTheirEntities)
{
    std::string json = describeNetwork(run.simulation().getSystemModule());
    ReadDescription description(json);
    EXPECT_LT(description.y["Net.top"], description.y["Net.leaf[0]"]);
    EXPECT_EQ(description.y["Net.leaf[0]"], description.y["Net.leaf[1]"]);
    EXPECT_LT(description.y["Net.leaf[1]"], description.y["Net.ae[1]"]);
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
        "{\"name\":\"provider$o[0]\",\"connectedTo\":\"Net.top.customer$i[0]\",\"channel\":\"model.Link\"}",
        "{\"name\":\"provider$i[0]\",\"connectedTo\":\"Net.top.customer$o[0]\"}",
        "{\"name\":\"ae$o[0]\",\"connectedTo\":\"Net.ae[0].cse$i\",\"channel\":\"model.AccessLink\"}",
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

// The containers' text forms say nothing of what they hold ("{, } (size=2)"
// for a return path of two gates); the inspector lists their items.
TEST_F(ServerData, MessageInspectorListsTheItemsOfAReturnPathAndAResultMap)
{
    auto *message = static_cast<discoveryMessage *>(runUntilScheduled(run.simulation(), "discoveryMessage"));
    ASSERT_NE(message, nullptr);
    cModule *leaf = run.simulation().getModule(idOf("Net.leaf[0]"));
    message->setGateVector({leaf->gate("ae$o", 0), leaf->gate("provider$o", 0)});
    message->setDbResult({{7, 2}, {3, 1}});
    std::string json = inspectMessage(message);
    EXPECT_TRUE(contains(json, "\"value\":\"{, } (size=2)\",\"editable\":false,\"declaredBy\":\"discoveryMessage\","
                               "\"items\":[\"Net.leaf[0].ae$o[0]\",\"Net.leaf[0].provider$o[0]\"]"))
        << json;
    EXPECT_TRUE(contains(json, "\"items\":[\"3 -> 1\",\"7 -> 2\"]")) << json;
    message->setGateVector({});
    EXPECT_TRUE(contains(inspectMessage(message), "\"items\":[]"));
    EXPECT_FALSE(contains(json, "\"name\":\"hopCount\",\"type\":\"int\",\"value\":\"" + std::to_string(message->getHopCount()) +
                                    "\",\"editable\":true,\"declaredBy\":\"discoveryMessage\",\"items\""))
        << "plain fields have no items";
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
    // The times the page draws the message between: the link's delay apart.
    EXPECT_GT(message->getArrivalTime(), message->getSendingTime());
    EXPECT_TRUE(contains(send, "\"sendTime\":\"" + message->getSendingTime().str() + "\",\"arrivalTime\":\"" +
                                   message->getArrivalTime().str() + "\"}"))
        << send;
    std::string bubble = bubbleRecord(network, run.module("Net.leaf[1]"), "Success");
    EXPECT_EQ(bubble, "{\"type\":\"bubble\",\"module\":" + std::to_string(idOf("Net.leaf[1]")) +
                          ",\"modulePath\":\"Net.leaf[1]\",\"text\":\"Success\"}");
    std::string event = eventRecord(network, message, 12, SimTime(0.5));
    EXPECT_TRUE(contains(event, "\"n\":12,\"t\":\"0.5\",\"module\":" + std::to_string(message->getArrivalModuleId())));
    EXPECT_TRUE(
        contains(errorRecord(network, "broken", idOf("Net.top")), "\"message\":\"broken\",\"module\":" + std::to_string(idOf("Net.top"))));
    EXPECT_TRUE(contains(errorRecord(network, "broken", -1), "\"module\":null,\"modulePath\":null"));
}

// A compound module whose inout gate leads to a module inside it over a
// plain connection, linked over a channel to a node beside it.
const char *BOXED_NETWORK = R"(
package webtest;
import model.CSE;
import model.Link;
module Box
{
    gates:
        inout port;
    submodules:
        inner: CSE;
    connections:
        port <--> inner.sibling++;
}
network Boxed
{
    submodules:
        box: Box;
        node: CSE;
    connections:
        box.port <--> Link <--> node.sibling++;
}
)";

class BoxedNetwork : public ::testing::Test
{
  protected:
    static std::vector<std::pair<std::string, std::string>> descriptions()
    {
        std::vector<std::pair<std::string, std::string>> all = serviceLayerDescriptions();
        all.push_back({BOXED_NETWORK, "webtest/Boxed.ned"});
        return all;
    }
    static std::string ini()
    {
        std::string text = serviceLayerIni();
        return text.replace(text.find("webtest.Net"), std::string("webtest.Net").size(), "webtest.Boxed");
    }
    omnetpp::testing::NedTestRun run{descriptions(), ini()};
    void SetUp() override
    {
        run.build();
        run.initialize();
    }
};

// A two-way connection into a compound module reaches a module inside it
// one way and leaves from it the other: still one line.
TEST_F(BoxedNetwork, TwoWayConnectionIntoACompoundModuleIsOneLine)
{
    std::string json = describeNetwork(run.simulation().getSystemModule());
    std::vector<std::string> links = ReadDescription(json).links;
    ASSERT_EQ(links.size(), 1u) << json;
    EXPECT_EQ(links[0], R"(Boxed.box port -> Boxed.node sibling[0] {"colour":"#3366cc","width":1.3999999999999999,"style":"dashed"})");
}

// The way from the node into the box crosses the channel, then the box's
// plain connection inside; the way back crosses them the other way round.
TEST_F(BoxedNetwork, ConnectionInspectorFollowsTheWayThroughTheBoxBothWays)
{
    std::string json = inspectConnection(run.module("Boxed.node")->gate("sibling$o", 0));
    std::string link = R"({"name":"channel","path":"Boxed.node.sibling$o[0].channel","className":"omnetpp::cDelayChannel",)"
                       R"("nedType":"model.Link","parameters":[{"name":"delay","value":"0.01s"},{"name":"disabled","value":"false"}]})";
    std::string linkBack = link;
    linkBack.replace(linkBack.find("Boxed.node.sibling$o[0]"), std::string("Boxed.node.sibling$o[0]").size(), "Boxed.box.port$o");
    EXPECT_EQ(
        json,
        R"({"gate":"Boxed.node.sibling$o[0]","connections":[)"
        R"({"from":"Boxed.node.sibling$o[0]","to":"Boxed.box.port$i","displayString":"ls=#3366cc,1.4,da","channel":)" +
            link +
            R"(},)"
            R"({"from":"Boxed.box.port$i","to":"Boxed.box.inner.sibling$i[0]","displayString":"","channel":null}],)"
            R"("back":[{"from":"Boxed.box.inner.sibling$o[0]","to":"Boxed.box.port$o","displayString":"ls=#3366cc,1.4,da","channel":null},)"
            R"({"from":"Boxed.box.port$o","to":"Boxed.node.sibling$i[0]","displayString":"","channel":)" +
            linkBack + "}]}");
}

// The module inspector names each gate's channel; the tree and the drawn
// links address a gate by its full name or, for an inout gate, by its base
// name for the output half.
TEST_F(BoxedNetwork, GatesAreFoundByTheNamesThePageUses)
{
    std::string node = inspectModule(run.module("Boxed.node"));
    EXPECT_NE(node.find(R"({"name":"sibling$o[0]","connectedTo":"Boxed.box.port$i","channel":"model.Link"})"), std::string::npos) << node;
    EXPECT_NE(node.find(R"({"name":"sibling$i[0]","connectedTo":"Boxed.box.port$o"})"), std::string::npos) << node;
    std::string box = inspectModule(run.module("Boxed.box"));
    EXPECT_NE(box.find(R"({"name":"port$i","connectedTo":"Boxed.node.sibling$o[0]","channel":null})"), std::string::npos) << box;
    cModule *module = run.module("Boxed.node");
    struct Case
    {
        const char *name;
        cGate *expected;
    } cases[] = {
        {"sibling$o[0]", module->gate("sibling$o", 0)},
        {"sibling[0]", module->gate("sibling$o", 0)},
        {"sibling$i[0]", module->gate("sibling$i", 0)},
        {"sibling", nullptr},
        {"sibling[1]", nullptr},
        {"sibling[x]", nullptr},
        {"sibling[0", nullptr},
        {"sibling[-1]", nullptr},
        {"nosuch", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(connectionGateOf(module, c.name), c.expected) << c.name;
    // Nothing leaves an input gate of a simple module.
    EXPECT_EQ(inspectConnection(module->gate("sibling$i", 0)), R"({"gate":"Boxed.node.sibling$i[0]","connections":[]})");
}
