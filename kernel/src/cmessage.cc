// Message state, copying and packing. A copy is a new message (new id, same
// tree id) that keeps its source's sender, arrival gate and times.
#include "omnetpp/cmessage.h"

#include <cstring>
#include <unordered_map>

#include "omnetpp/ccommbuffer.h"
#include "omnetpp/cgate.h"
#include "omnetpp/cmodule.h"
#include "omnetpp/cexception.h"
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

// A message class's first 4-byte field fills the last word of the kernel's
// fields; that word is what moves the model's messages to the allocator's
// next smaller size.
struct MessageWithAnInt : cMessage
{
    int first;
};
static_assert(sizeof(cMessage) <= 104 && sizeof(MessageWithAnInt) == sizeof(cMessage), "a message's fields need a word more");
}  // namespace

struct cMessage::Rare
{
    SimTime timestamp;
    void *contextPointer = nullptr;
    int64_t treeId = 0;
};

struct cMessage::RareTable : std::unordered_map<const cMessage *, Rare>
{
};

// Never destroyed: messages may be deleted after static destructors ran.
cMessage::RareTable& cMessage::rareTable()
{
    static RareTable *table = new RareTable();
    return *table;
}

int64_t cMessage::nextMessageId = 0;
int64_t cMessage::totalMessageCount = 0;
int64_t cMessage::liveMessageCount = 0;

int64_t cMessage::takeNextId()
{
    // Ids share their word with the kind; past the last id they would repeat.
    if (nextMessageId > static_cast<int64_t>(ID_MASK))
        throw cRuntimeError("Cannot create another message: all %lld message ids have been given out", static_cast<long long>(ID_MASK + 1));
    return nextMessageId++;
}

cMessage::cMessage(const char *name, short k) : cEvent(name), idAndKind(static_cast<uint64_t>(takeNextId()))
{
    setKind(k);
    ++totalMessageCount;
    ++liveMessageCount;
    cSimulation *sim = cSimulation::getActiveSimulation();
    creationTime = sim ? sim->getSimTime() : SimTime();
    if (sim)
        sim->messageCreated(this);
}

cMessage::cMessage(const cMessage& other) : cEvent(other), idAndKind(static_cast<uint64_t>(takeNextId()))
{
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
    if (cSimulation *sim = cSimulation::getActiveSimulation()) {
        if (isScheduled())
            sim->removeEvent(this);
        sim->messageDeleted(this);
    }
    dropRare();
}

void cMessage::copyBaseState(const cMessage& other)
{
    setKind(other.getKind());
    senderModuleId = other.senderModuleId;
    senderGateId = other.senderGateId;
    targetModuleId = other.targetModuleId;
    targetGateId = other.targetGateId;
    targetModule = other.targetModule;
    creationTime = other.creationTime;
    sendTime = other.sendTime;
    int64_t treeId = other.getTreeId();
    if (const Rare *source = other.rare()) {
        Rare copy = *source;
        rareFields() = copy;
    } else {
        dropRare();
    }
    setTreeId(treeId);
}

const cMessage::Rare *cMessage::rare() const { return (idAndKind & RARE_BIT) ? &rareTable().find(this)->second : nullptr; }

cMessage::Rare& cMessage::rareFields()
{
    if (idAndKind & RARE_BIT)
        return rareTable().find(this)->second;
    Rare& made = rareTable()[this];
    idAndKind |= RARE_BIT;
    return made;
}

void cMessage::dropRare()
{
    if (!(idAndKind & RARE_BIT))
        return;
    rareTable().erase(this);
    idAndKind &= ~RARE_BIT;
}

int64_t cMessage::farTreeId() const { return rare()->treeId; }

void cMessage::setTreeId(int64_t treeId)
{
    int64_t id = getId();
    if (treeId >= id - INT32_MAX && treeId <= id + INT32_MAX) {
        treeDistance = static_cast<int32_t>(id - treeId);
        return;
    }
    rareFields().treeId = treeId;
    treeDistance = TREE_ID_APART;
}

SimTime cMessage::getTimestamp() const
{
    const Rare *fields = rare();
    return fields ? fields->timestamp : SimTime();
}

void cMessage::setTimestamp(SimTime t)
{
    if (rare() || t != SimTime())
        rareFields().timestamp = t;
}

void *cMessage::getContextPointer() const
{
    const Rare *fields = rare();
    return fields ? fields->contextPointer : nullptr;
}

void cMessage::setContextPointer(void *p)
{
    if (rare() || p)
        rareFields().contextPointer = p;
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

void cMessage::setTimestamp() { setTimestamp(simTime()); }

cModule *cMessage::getSenderModule() const { return moduleWithId(senderModuleId); }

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
    buffer->pack(getKind());
    buffer->pack(senderModuleId);
    buffer->pack(senderGateId);
    buffer->pack(targetModuleId);
    buffer->pack(targetGateId);
    buffer->pack(creationTime);
    buffer->pack(sendTime);
    buffer->pack(getArrivalTime());
    buffer->pack(getTimestamp());
    buffer->pack(static_cast<long long>(getTreeId()));
}

void cMessage::parsimUnpack(cCommBuffer *buffer)
{
    cEvent::parsimUnpack(buffer);
    short priority;
    buffer->unpack(priority);
    setSchedulingPriority(priority);
    short kind;
    buffer->unpack(kind);
    setKind(kind);
    buffer->unpack(senderModuleId);
    buffer->unpack(senderGateId);
    buffer->unpack(targetModuleId);
    targetModule = moduleWithId(targetModuleId);
    buffer->unpack(targetGateId);
    buffer->unpack(creationTime);
    buffer->unpack(sendTime);
    SimTime arrival;
    buffer->unpack(arrival);
    setArrivalTime(arrival);
    SimTime timestamp;
    buffer->unpack(timestamp);
    setTimestamp(timestamp);
    long long treeId;
    buffer->unpack(treeId);
    setTreeId(treeId);
}

}  // namespace omnetpp
