// The scheduled-event list.
#include "webenv/scheduledevents.h"

#include <algorithm>
#include <tuple>
#include <vector>

#include "omnetpp/cevent.h"
#include "omnetpp/cfutureeventset.h"
#include "omnetpp/cmessage.h"
#include "omnetpp/cmodule.h"
#include "omnetpp/csimulation.h"
#include "webenv/jsonwriter.h"
#include "webenv/networkdescription.h"

namespace omnetpp {
namespace webenv {

namespace {
std::vector<cMessage *> scheduledMessages(cSimulation& simulation)
{
    std::vector<cMessage *> messages;
    cFutureEventSet *fes = simulation.getFES();
    for (int i = 0; i < fes->getLength(); i++) {
        cEvent *event = fes->get(i);
        if (event->isMessage())
            messages.push_back(static_cast<cMessage *>(event));
    }
    return messages;
}

void writeEvent(cSimulation& simulation, cMessage *message, JsonWriter& out)
{
    const cModule *module = drawnModuleOf(simulation.getSystemModule(), message->getArrivalModule());
    out.beginObject().field("id", message->getId()).field("name", message->getName()).field("className", message->getClassName());
    out.field("sendTime", message->getSendingTime().str()).field("arrivalTime", message->getArrivalTime().str()).key("module");
    if (module)
        out.value(module->getId());
    else
        out.null();
    out.field("modulePath", message->getArrivalModule() ? message->getArrivalModule()->getFullPath() : std::string());
    out.field("inFlight", !message->isSelfMessage());
    // Where a message in flight comes from, so that a page that connects late draws it on its link.
    const cModule *sender = message->isSelfMessage() ? nullptr : message->getSenderModule();
    out.field("fromPath", sender ? sender->getFullPath() : std::string()).field("kind", static_cast<int>(message->getKind())).endObject();
}
}  // namespace

std::string describeScheduledEvents(cSimulation& simulation, int limit)
{
    std::vector<cMessage *> messages = scheduledMessages(simulation);
    auto order = [](const cMessage *m) { return std::make_tuple(m->getArrivalTime(), m->getSchedulingPriority(), m->getId()); };
    std::sort(messages.begin(), messages.end(), [&](const cMessage *a, const cMessage *b) { return order(a) < order(b); });
    JsonWriter out;
    out.beginObject().field("count", static_cast<int>(messages.size())).key("events").beginArray();
    for (int i = 0; i < static_cast<int>(messages.size()) && i < limit; i++)
        writeEvent(simulation, messages[i], out);
    out.endArray().endObject();
    return out.str();
}

cMessage *findScheduledMessage(cSimulation& simulation, int64_t id)
{
    for (cMessage *message : scheduledMessages(simulation)) {
        if (message->getId() == id)
            return message;
    }
    return nullptr;
}

}  // namespace webenv
}  // namespace omnetpp
