// Event log records from the kernel's notifications.
#include "envir/eventlogrecorder.h"

#include "omnetpp/cdisplaystring.h"
#include "omnetpp/cgate.h"
#include "omnetpp/clog.h"
#include "omnetpp/cmessage.h"
#include "omnetpp/cmodule.h"
#include "omnetpp/csimulation.h"

namespace omnetpp {
namespace envir {

EventLogRecorder::EventLogRecorder(const config::RunConfiguration& run, const std::string& path) : runId(run.runId()), writer(path)
{
    std::optional<std::string> pattern = run.getString("eventlog-message-detail-pattern");
    if (!pattern || pattern->empty())
        return;
    detail = std::make_unique<MessageDetailPattern>(*pattern);
    writer.setMessageDetail([this](const eventlog::MessageRecord&) { return detail->fieldsOf(detailSubject); });
}

cSimulation& EventLogRecorder::simulation() { return *cSimulation::getActiveSimulation(); }

void EventLogRecorder::simulationBegin() { writer.simulationBegin(runId); }

void EventLogRecorder::simulationEnd(bool isError, const std::string& message)
{
    endMethodCall();
    writer.simulationEnd(isError, isError ? 1 : 0, message);
}

void EventLogRecorder::componentInitBegin(cComponent *component, int stage)
{
    cModule *network = simulation().getSystemModule();
    if (!initializationStarted) {
        writer.event(0, 0, network->getId(), -1, -1);
        initializationStarted = true;
    }
    endMethodCall();
    // Initialisation is a call from the parent module into the submodule:
    // the network, which nobody calls, and channels get no record of it
    cModule *parent = component->isModule() ? static_cast<cModule *>(component)->getParentModule() : nullptr;
    if (!parent)
        return;
    writer.moduleMethodBegin(parent->getId(), component->getId(), "initialize(" + std::to_string(stage) + ")");
    inMethodCall = true;
}

void EventLogRecorder::endMethodCall()
{
    if (inMethodCall)
        writer.moduleMethodEnd();
    inMethodCall = false;
}

void EventLogRecorder::simulationEvent(cEvent *event)
{
    endMethodCall();
    // Only messages make events in the log: the one other kind, the end of
    // the time limit, ends the run before anything could happen in it.
    if (!event->isMessage())
        return;
    const cMessage *msg = static_cast<const cMessage *>(event);
    auto cause = lastSentIn.find(msg->getId());
    writer.event(simulation().getEventNumber(), simulation().getSimTime().raw(), msg->getArrivalModuleId(),
                 cause != lastSentIn.end() ? cause->second : -1, msg->getId());
}

eventlog::MessageRecord EventLogRecorder::recordOf(const cMessage *msg) const
{
    eventlog::MessageRecord record;
    record.id = msg->getId();
    record.treeId = msg->getTreeId();
    record.encapsulationId = record.id;
    record.encapsulationTreeId = record.treeId;
    auto known = classNames.find(record.id);
    record.className = known != classNames.end() ? known->second : msg->getClassName();
    record.name = msg->getName();
    record.kind = msg->getKind();
    record.priority = msg->getSchedulingPriority();
    auto sent = lastSentIn.find(record.id);
    if (sent != lastSentIn.end())
        record.previousEventNumber = sent->second;
    return record;
}

template<typename Write>
void EventLogRecorder::writeMessage(const cMessage *msg, Write write)
{
    detailSubject = msg;
    write(recordOf(msg));
    detailSubject = nullptr;
}

void EventLogRecorder::markSentNow(const cMessage *msg) { lastSentIn[msg->getId()] = simulation().getEventNumber(); }

void EventLogRecorder::announce(const cMessage *msg)
{
    if (!unannounced.erase(msg))
        return;
    classNames[msg->getId()] = msg->getClassName();
    writeMessage(msg, [this](const eventlog::MessageRecord& record) { writer.createMessage(record); });
}

void EventLogRecorder::messageScheduled(cMessage *msg)
{
    announce(msg);
    // A sent message has had its begin-send and hops already; a
    // self-message is sent to itself here. Either send ends at the arrival
    // time, which only now is known.
    if (msg->isSelfMessage()) {
        markSentNow(msg);
        writeMessage(msg, [this](const eventlog::MessageRecord& record) { writer.beginSend(record); });
    }
    writer.endSend(msg->getArrivalTime().raw(), false);
}

void EventLogRecorder::messageCancelled(cMessage *msg)
{
    announce(msg);
    writeMessage(msg, [this](const eventlog::MessageRecord& record) { writer.cancelEvent(record); });
}

void EventLogRecorder::beginSend(cMessage *msg)
{
    announce(msg);
    markSentNow(msg);
    hopDelays = SimTime();
    discarded = false;
    writeMessage(msg, [this](const eventlog::MessageRecord& record) { writer.beginSend(record); });
}

void EventLogRecorder::messageSendHop(cMessage *, cGate *gate, SimTime propagationDelay, bool discard)
{
    writer.sendHop(gate->getOwnerModule()->getId(), gate->getId(), propagationDelay.raw(), 0);
    hopDelays = hopDelays + propagationDelay;
    discarded = discard;
}

void EventLogRecorder::endSend(cMessage *msg)
{
    if (discarded)
        writer.endSend((msg->getSendingTime() + hopDelays).raw(), false);
}

void EventLogRecorder::messageCreated(cMessage *msg) { unannounced.insert(msg); }

void EventLogRecorder::messageCloned(const cMessage *original, cMessage *clone)
{
    announce(original);
    classNames[clone->getId()] = original->getClassName();
    writeMessage(original, [this, clone](const eventlog::MessageRecord& record) { writer.cloneMessage(record, clone->getId()); });
}

void EventLogRecorder::messageDeleted(cMessage *msg)
{
    announce(msg);
    writeMessage(msg, [this](const eventlog::MessageRecord& record) { writer.deleteMessage(record); });
    lastSentIn.erase(msg->getId());
    classNames.erase(msg->getId());
}

void EventLogRecorder::moduleCreated(cModule *module)
{
    cModule *parent = module->getParentModule();
    writer.moduleCreated(module->getId(), module->getClassName(), module->getNedTypeName(), parent ? parent->getId() : -1,
                         module->getFullName(), !module->isSimple());
    // Every module's display string follows its creation, empty ones too, so
    // that a reader knows each module's look from the start
    writer.moduleDisplayStringChanged(module->getId(), module->hasDisplayString() ? module->getDisplayString().str() : "");
}

void EventLogRecorder::announceGate(const cGate *gate)
{
    const cModule *owner = gate->getOwnerModule();
    // Gate ids are unique within a module only.
    std::int64_t key = (static_cast<std::int64_t>(owner->getId()) << 32) | static_cast<std::uint32_t>(gate->getId());
    if (!announcedGates.insert(key).second)
        return;
    writer.gateCreated(owner->getId(), gate->getId(), gate->getName(), gate->isVector() ? gate->getIndex() : -1,
                       gate->getType() == cGate::OUTPUT);
}

void EventLogRecorder::connectionCreated(cGate *gate)
{
    const cGate *next = gate->getNextGate();
    announceGate(gate);
    announceGate(next);
    writer.connectionCreated(gate->getOwnerModule()->getId(), gate->getId(), next->getOwnerModule()->getId(), next->getId());
    // A connection's look is its channel's display string; channels have
    // none of their own yet, so it is empty
    if (gate->getChannel())
        writer.connectionDisplayStringChanged(gate->getOwnerModule()->getId(), gate->getId(), "");
}

void EventLogRecorder::bubble(cComponent *component, const char *text) { writer.bubble(component->getId(), text); }

void EventLogRecorder::log(cLogEntry *entry) { writer.logLine(std::string_view(entry->text, entry->textLength)); }

void EventLogRecorder::close() { writer.close(); }

}  // namespace envir
}  // namespace omnetpp
