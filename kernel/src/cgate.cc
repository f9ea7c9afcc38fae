// Gate names, ids, halves and paths.
#include "omnetpp/cgate.h"

#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <unordered_map>

#include "omnetpp/cchannel.h"
#include "omnetpp/ccomponenttype.h"
#include "omnetpp/cdisplaystring.h"
#include "omnetpp/cexception.h"
#include "omnetpp/cmodule.h"
#include "omnetpp/csimulation.h"
#include "internal/indexedname.h"

namespace omnetpp {

// The builder adds the gates of every module of a type from the same
// declaration strings, so the names recently asked for are remembered by the
// address of their text (and checked by their text, for an address reused).
const cGateName *cGateName::intern(const char *baseName)
{
    static std::unordered_map<std::string, std::unique_ptr<cGateName>> pool;
    static std::pair<const char *, const cGateName *> recent[16];
    auto& remembered = recent[(reinterpret_cast<std::uintptr_t>(baseName) >> 3) % std::size(recent)];
    if (remembered.first == baseName && std::strcmp(remembered.second->name.c_str(), baseName) == 0)
        return remembered.second;
    auto& slot = pool[baseName];
    if (!slot) {
        slot = std::make_unique<cGateName>();
        slot->name = baseName;
        slot->inputName = slot->name + "$i";
        slot->outputName = slot->name + "$o";
    }
    remembered = {baseName, slot.get()};
    return slot.get();
}

cGate *cGate::allocateArray(cModule *owner, int count)
{
    void *block = ::operator new(sizeof(cModule *) + count * sizeof(cGate));
    *static_cast<cModule **>(block) = owner;
    auto gates = reinterpret_cast<cGate *>(static_cast<char *>(block) + sizeof(cModule *));
    for (int k = 0; k < count; ++k)
        new (gates + k) cGate();
    return gates;
}

void cGate::freeArray(cGate *gates)
{
    if (gates)
        ::operator delete(reinterpret_cast<char *>(gates) - sizeof(cModule *));
}

const cGate::Desc *cGate::getDesc() const { return getOwnerModule()->gateDescs + descIndex; }

cChannel *cGate::findChannel() const { return getOwnerModule()->channelOf(this); }

const cDisplayString& cGate::getDisplayString() const
{
    static const cDisplayString none;
    const cComponentType *type = getOwnerModule()->getComponentType();
    const cDisplayString *given = type ? type->findGateDisplayString(getBaseName()) : nullptr;
    return given ? *given : none;
}

const char *cGate::getBaseName() const { return getDesc()->names->name.c_str(); }

const char *cGate::getName() const
{
    const Desc *desc = getDesc();
    if (desc->type != INOUT)
        return desc->names->name.c_str();
    return output ? desc->names->outputName.c_str() : desc->names->inputName.c_str();
}

const char *cGate::getNameSuffix() const
{
    if (getDesc()->type != INOUT)
        return "";
    return output ? "$o" : "$i";
}

const char *cGate::getFullName() const
{
    if (!isVector())
        return getName();
    return internal::indexedName(getName(), static_cast<int>(vectorIndex));
}

std::string cGate::getFullPath() const { return getOwnerModule()->getFullPath() + "." + getFullName(); }

std::string cGate::str() const
{
    std::string text = getOwnerModule()->getFullName();
    text += ".";
    text += getFullName();
    if (nextGate) {
        text += " --> ";
        text += nextGate->getOwnerModule()->getFullName();
        text += ".";
        text += nextGate->getFullName();
    }
    return text;
}

const char *cGate::getTypeName(Type type)
{
    switch (type) {
        case INPUT: return "input";
        case OUTPUT: return "output";
        case INOUT: return "inout";
        default: return "none";
    }
}

bool cGate::isVector() const { return inVector; }

int cGate::getVectorSize() const
{
    const Desc *desc = getDesc();
    return desc->isVector() ? desc->size : 1;
}

int cGate::getId() const
{
    int outputBit = output ? 1 : 0;
    if (!inVector)
        return (static_cast<int>(descIndex) << 1) | outputBit;
    return ((static_cast<int>(descIndex) + 1) << VECTOR_ID_SHIFT) | (outputBit * VECTOR_OUTPUT_BIT) | static_cast<int>(vectorIndex);
}

cGate *cGate::getOtherHalf() const
{
    const Desc *desc = getDesc();
    if (desc->type != INOUT)
        return nullptr;
    cGate *otherHalves = output ? desc->inputGates : desc->outputGates;
    return otherHalves + (desc->isVector() ? vectorIndex : 0);
}

void cGate::connectTo(cGate *gate, cChannel *ch)
{
    if (nextGate)
        throw cRuntimeError(getOwnerModule(), "gate %s is already connected", getFullName());
    if (gate->prevGate)
        throw cRuntimeError(gate->getOwnerModule(), "gate %s is already connected", gate->getFullName());
    nextGate = gate;
    gate->prevGate = this;
    if (ch) {
        getOwnerModule()->setChannelOf(this, ch);
        hasChannel = 1;
        ch->setSourceGate(this);
    }
    cSimulation *sim = cSimulation::getActiveSimulation();
    connectionId = sim ? sim->getUniqueConnectionId() : 0;
    if (sim)
        sim->connectionCreated(this);
}

void cGate::disconnect()
{
    if (!nextGate)
        return;
    nextGate->prevGate = nullptr;
    nextGate = nullptr;
    connectionId = -1;
    if (hasChannel) {
        hasChannel = 0;
        delete getOwnerModule()->takeChannelOf(this);
    }
    if (cSimulation *sim = cSimulation::getActiveSimulation())
        sim->connectionRemoved();
}

// Gates live in arrays that may be reallocated while a network is built;
// the gates next to a moved gate must then point to its new place.
void cGate::relinkAfterMove()
{
    if (nextGate)
        nextGate->prevGate = this;
    if (prevGate)
        prevGate->nextGate = this;
    if (hasChannel)
        findChannel()->setSourceGate(this);
}

cGate *cGate::getPathStartGate() const
{
    const cGate *gate = this;
    while (gate->prevGate)
        gate = gate->prevGate;
    return const_cast<cGate *>(gate);
}

cGate *cGate::getPathEndGate() const
{
    const cGate *gate = this;
    while (gate->nextGate)
        gate = gate->nextGate;
    return const_cast<cGate *>(gate);
}

bool cGate::isConnectedOutside() const { return output ? nextGate != nullptr : prevGate != nullptr; }

bool cGate::isConnectedInside() const { return output ? prevGate != nullptr : nextGate != nullptr; }

bool cGate::isConnected() const
{
    if (getOwnerModule()->isSimple())
        return isConnectedOutside();
    return isConnectedOutside() && isConnectedInside();
}

bool cGate::isPathOK() const
{
    cGate *start = getPathStartGate();
    cGate *end = getPathEndGate();
    return start->getOwnerModule()->isSimple() && end->getOwnerModule()->isSimple();
}

}  // namespace omnetpp
