// The stream records.
#include "webenv/streamrecords.h"

#include <algorithm>

#include "omnetpp/ccomponent.h"
#include "omnetpp/cevent.h"
#include "omnetpp/cgate.h"
#include "omnetpp/clog.h"
#include "omnetpp/cmessage.h"
#include "omnetpp/cmodule.h"
#include "omnetpp/csimulation.h"
#include "webenv/jsonwriter.h"
#include "webenv/networkdescription.h"

namespace omnetpp {
namespace webenv {

namespace {
// The drawn module's id and the module's own path; nulls for none.
void writeModule(const cModule *network, const cModule *module, JsonWriter& out)
{
    const cModule *drawn = module ? drawnModuleOf(network, module) : nullptr;
    out.key("module");
    if (drawn)
        out.value(drawn->getId());
    else
        out.null();
    out.key("modulePath");
    if (module)
        out.value(module->getFullPath());
    else
        out.null();
}

const cModule *moduleOf(const cComponent *component)
{
    return component && component->isModule() ? static_cast<const cModule *>(component) : nullptr;
}
}  // namespace

std::string eventRecord(const cModule *network, cEvent *event, int64_t eventNumber, SimTime time)
{
    cMessage *message = event->isMessage() ? static_cast<cMessage *>(event) : nullptr;
    const cModule *module = message ? message->getArrivalModule() : nullptr;
    JsonWriter out;
    out.beginObject().field("type", "event").field("n", eventNumber).field("t", time.str());
    writeModule(network, module, out);
    out.field("moduleClass", module ? module->getClassName() : "").field("moduleId", module ? module->getId() : -1);
    out.field("messageId", message ? message->getId() : int64_t(-1)).field("messageName", event->getName() ? event->getName() : "");
    out.endObject();
    return out.str();
}

std::string logRecord(const cModule *network, const cLogEntry& entry, int64_t eventNumber)
{
    JsonWriter out;
    out.beginObject().field("type", "log").field("n", eventNumber).field("level", cLog::getLogLevelName(entry.logLevel));
    writeModule(network, moduleOf(entry.sourceComponent), out);
    out.field("text", std::string(entry.text, entry.textLength)).endObject();
    return out.str();
}

std::string sendRecord(const cModule *network, cMessage *message)
{
    const cModule *from = drawnModuleOf(network, message->getSenderModule());
    // The kernel tells of a send before it schedules the arrival (though
    // with its time set), so the destination is where the sending gate's
    // path ends.
    const cGate *gate = message->getSenderGate();
    const cGate *end = gate ? gate->getPathEndGate() : nullptr;
    const cModule *to = end ? drawnModuleOf(network, end->getOwnerModule()) : nullptr;
    JsonWriter out;
    out.beginObject()
        .field("type", "send")
        .field("messageId", message->getId())
        .field("name", message->getName() ? message->getName() : "");
    out.field("className", message->getClassName()).field("from", from ? from->getId() : -1).field("to", to ? to->getId() : -1);
    const cModule *sender = message->getSenderModule();
    out.field("fromPath", sender ? sender->getFullPath() : "").field("toPath", end ? end->getOwnerModule()->getFullPath() : "");
    out.field("kind", static_cast<int>(message->getKind()));
    out.field("sendTime", message->getSendingTime().str()).field("arrivalTime", message->getArrivalTime().str()).endObject();
    return out.str();
}

std::string bubbleRecord(const cModule *network, const cComponent *component, const char *text)
{
    JsonWriter out;
    out.beginObject().field("type", "bubble");
    writeModule(network, moduleOf(component), out);
    out.field("text", text ? text : "").endObject();
    return out.str();
}

std::string statusRecord(const RunStatus& status)
{
    JsonWriter out;
    out.beginObject().field("type", "status").field("state", status.state).field("n", status.eventNumber);
    out.field("config", status.configName).field("run", status.runNumber);
    out.field("t", status.time.str()).field("eventsPerSecond", status.eventsPerSecond).field("scheduled", status.scheduled);
    out.field("simSecondsPerSecond", status.simSecondsPerSecond).key("next");
    if (status.nextTime)
        out.beginObject().field("t", status.nextTime->str()).field("modulePath", status.nextModule).endObject();
    else
        out.null();
    out.field("reason", status.reason).field("seq", status.sequence).endObject();
    return out.str();
}

std::string errorRecord(const cModule *network, const std::string& message, int moduleId)
{
    cSimulation *simulation = cSimulation::getActiveSimulation();
    const cModule *module = simulation && moduleId > 0 ? simulation->getModule(moduleId) : nullptr;
    JsonWriter out;
    out.beginObject().field("type", "error").field("message", message);
    writeModule(network, module, out);
    out.endObject();
    return out.str();
}

std::string setupRecord(const std::string& configName, int runNumber, const std::string& networkName)
{
    JsonWriter out;
    out.beginObject().field("type", "setup").field("config", configName).field("run", runNumber).field("network", networkName);
    return out.endObject().str();
}

size_t keepLastLines(std::vector<std::string>& records, size_t keep)
{
    auto isLine = [](const std::string& r) { return r.rfind("{\"type\":\"log\"", 0) == 0 || r.rfind("{\"type\":\"event\"", 0) == 0; };
    size_t lines = std::count_if(records.begin(), records.end(), isLine);
    if (lines <= keep)
        return 0;
    size_t dropping = lines - keep, dropped = 0;
    records.erase(
        std::remove_if(records.begin(), records.end(), [&](const std::string& r) { return dropped < dropping && isLine(r) && ++dropped; }),
        records.end());
    return dropped;
}

std::string missedLinesRecord(size_t lines)
{
    JsonWriter out;
    out.beginObject().field("type", "missed").field("lines", static_cast<int64_t>(lines)).endObject();
    return out.str();
}

}  // namespace webenv
}  // namespace omnetpp
