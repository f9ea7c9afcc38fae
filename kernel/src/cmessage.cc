// Message state, copying and packing. A copy is a new message (new id, same
// tree id) that keeps its source's sender, arrival gate and times.
#include "omnetpp/cmessage.h"

#include <cstring>

#include "omnetpp/ccommbuffer.h"
#include "omnetpp/cgate.h"
#include "omnetpp/cmodule.h"
#include "omnetpp/csimulation.h"

namespace omnetpp {

namespace {
// The module with that id in the active simulation, if any.
cModule *moduleWithId(int id)
{
    cSimulation *sim = cSimulation::getActiveSimulation();
    return sim && id >= 0 ? sim->getModule(id) : nullptr;
}

// A module the message remembers: the pointer while it cannot dangle, else
// the module that still has that id.
cModule *knownModule(cModule *module, int id)
{
    cSimulation *sim = cSimulation::getActiveSimulation();
    if (!sim || id < 0)
        return nullptr;
    return sim->hasDeletedModules() ? sim->getModule(id) : module;
}
}  // namespace

int64_t cMessage::nextMessageId = 0;
int64_t cMessage::totalMessageCount = 0;
int64_t cMessage::liveMessageCount = 0;

cMessage::cMessage(const char *name, short k) : cEvent(name), kind(k)
{
    messageTreeId = messageId = nextMessageId++;
    ++totalMessageCount;
    ++liveMessageCount;
    cSimulation *sim = cSimulation::getActiveSimulation();
    creationTime = sim ? sim->getSimTime() : SimTime();
    if (sim)
        sim->messageCreated(this);
}

cMessage::cMessage(const cMessage& other) : cEvent(other)
{
    messageId = nextMessageId++;
    ++totalMessageCount;
    ++liveMessageCount;
    copyBaseState(other);
    if (cSimulation *sim = cSimulation::getActiveSimulation())
        sim->messageCloned(&other, this);
}

cMessage& cMessage::operator=(const cMessage& other)
{
    if (this == &other)
        return *this;
    cEvent::operator=(other);
    copyBaseState(other);
    return *this;
}

cMessage::~cMessage()
{
    --liveMessageCount;
    cSimulation *sim = cSimulation::getActiveSimulation();
    if (!sim)
        return;
    if (isScheduled())
        sim->removeEvent(this);
    sim->messageDeleted(this);
}

void cMessage::copyBaseState(const cMessage& other)
{
    kind = other.kind;
    senderModuleId = other.senderModuleId;
    senderModule = other.senderModule;
    senderGateId = other.senderGateId;
    targetModuleId = other.targetModuleId;
    targetGateId = other.targetGateId;
    targetModule = other.targetModule;
    creationTime = other.creationTime;
    sendTime = other.sendTime;
    timestamp = other.timestamp;
    contextPointer = other.contextPointer;
    messageTreeId = other.messageTreeId;
}

void cMessage::resetMessageCounters()
{
    nextMessageId = 0;
    totalMessageCount = 0;
    liveMessageCount = 0;
}

std::string cMessage::str() const
{
    if (targetModuleId < 0)
        return std::string();
    std::string text = "(new msg)";
    if (cModule *sender = getSenderModule())
        text = "src=" + sender->getFullPath();
    if (cModule *target = getArrivalModule())
        text += " dest=" + target->getFullPath();
    return text;
}

void cMessage::setTimestamp() { timestamp = simTime(); }

cModule *cMessage::getSenderModule() const { return knownModule(senderModule, senderModuleId); }

cGate *cMessage::getSenderGate() const
{
    cModule *sender = getSenderModule();
    return sender && senderGateId >= 0 ? sender->gate(senderGateId) : nullptr;
}

cModule *cMessage::getArrivalModule() const { return knownModule(targetModule, targetModuleId); }

cGate *cMessage::getArrivalGate() const
{
    cModule *target = getArrivalModule();
    return target && targetGateId >= 0 ? target->gate(targetGateId) : nullptr;
}

bool cMessage::arrivedOn(const char *gateName, int index) const
{
    cGate *arrival = getArrivalGate();
    if (!arrival)
        return false;
    const char *name = arrival->getName();
    bool nameMatches = std::strcmp(name, gateName) == 0 || std::strcmp(arrival->getBaseName(), gateName) == 0;
    return nameMatches && (index < 0 || arrival->getIndex() == index);
}

void cMessage::setSentFrom(cModule *module, int gateId, SimTime time)
{
    senderModuleId = module->getId();
    senderModule = module;
    senderGateId = gateId;
    sendTime = time;
}

void cMessage::setArrival(int moduleId, int gateId, SimTime time)
{
    targetModuleId = moduleId;
    targetModule = moduleWithId(moduleId);
    targetGateId = gateId;
    setArrivalTime(time);
}

void cMessage::setArrival(cModule *module, int gateId, SimTime time)
{
    targetModuleId = module->getId();
    targetModule = module;
    targetGateId = gateId;
    setArrivalTime(time);
}

// The arrival module's first lines: its kernel fields and the start of the
// model's. The pointer may dangle once modules have been deleted, which a
// prefetch does not mind.
void cMessage::prefetchTarget() const
{
    if (!targetModule)
        return;
    for (int line = 0; line < 4; ++line)
        __builtin_prefetch(reinterpret_cast<const char *>(targetModule) + 64 * line);
}

void cMessage::execute() { cSimulation::getActiveSimulation()->deliver(this); }

void cMessage::parsimPack(cCommBuffer *buffer) const
{
    cEvent::parsimPack(buffer);
    buffer->pack(getSchedulingPriority());
    buffer->pack(kind);
    buffer->pack(senderModuleId);
    buffer->pack(senderGateId);
    buffer->pack(targetModuleId);
    buffer->pack(targetGateId);
    buffer->pack(creationTime);
    buffer->pack(sendTime);
    buffer->pack(getArrivalTime());
    buffer->pack(timestamp);
    buffer->pack(static_cast<long long>(messageTreeId));
}

void cMessage::parsimUnpack(cCommBuffer *buffer)
{
    cEvent::parsimUnpack(buffer);
    short priority;
    buffer->unpack(priority);
    setSchedulingPriority(priority);
    buffer->unpack(kind);
    buffer->unpack(senderModuleId);
    senderModule = moduleWithId(senderModuleId);
    buffer->unpack(senderGateId);
    buffer->unpack(targetModuleId);
    targetModule = moduleWithId(targetModuleId);
    buffer->unpack(targetGateId);
    buffer->unpack(creationTime);
    buffer->unpack(sendTime);
    SimTime arrival;
    buffer->unpack(arrival);
    setArrivalTime(arrival);
    buffer->unpack(timestamp);
    long long treeId;
    buffer->unpack(treeId);
    messageTreeId = treeId;
}

}  // namespace omnetpp
