// The built-in channels.
#include "omnetpp/cchannel.h"

#include "omnetpp/ccomponenttype.h"
#include "omnetpp/cexception.h"
#include "omnetpp/cgate.h"
#include "omnetpp/cmessage.h"
#include "omnetpp/cmodule.h"
#include "omnetpp/csimulation.h"

namespace omnetpp {

static_assert(sizeof(cDelayChannel) <= 96, "networks have millions of delay channels: one fits in 96 bytes");

namespace {
// A disabled channel drops what enters it; an enabled one delays it.
void passOn(bool disabled, SimTime delay, cChannel::result_t& result)
{
    if (disabled)
        result.discard = true;
    else
        result.delay = delay;
}
// A negative delay would deliver into the past; it is the channel's fault,
// not the sender's, so the error names the channel.
SimTime checkedDelay(const cChannel *channel, SimTime delay)
{
    if (delay < SIMTIME_ZERO)
        throw cRuntimeError(channel, "Negative delay %s", delay.str().c_str());
    return delay;
}
}  // namespace

// A channel deleted with its connection leaves no dangling entry in the
// simulation's table of components.
cChannel::~cChannel()
{
    if (cSimulation *sim = getSimulation())
        sim->deregisterComponent(this);
}

cModule *cChannel::getParentModule() const
{
    if (!sourceGate)
        return nullptr;
    // A connection belongs to the compound module that contains it: the
    // module of an output gate's parent, or the module itself for an input
    // gate leading inside.
    cModule *owner = sourceGate->getOwnerModule();
    return sourceGate->getType() == cGate::OUTPUT ? owner->getParentModule() : owner;
}

cObject *cChannel::getOwner() const
{
    if (!sourceGate)
        return nullptr;
    return sourceGate->getOwnerModule();
}

std::string cChannel::getFullPath() const
{
    if (!sourceGate)
        return getFullName();
    return sourceGate->getFullPath() + "." + getFullName();
}

const char *cChannel::getClassName() const { return getComponentType() ? getComponentType()->getClassName() : cComponent::getClassName(); }

void cDelayChannel::initialize()
{
    delay = checkedDelay(this, par("delay"));
    disabled = par("disabled").boolValue();
}

void cDelayChannel::processMessage(cMessage *, SimTime, result_t& result) { passOn(disabled, delay, result); }

void cDatarateChannel::initialize()
{
    delay = checkedDelay(this, par("delay"));
    datarate = par("datarate").doubleValueInUnit("bps");
    ber = par("ber").doubleValue();
    per = par("per").doubleValue();
    disabled = par("disabled").boolValue();
}

void cDatarateChannel::processMessage(cMessage *, SimTime, result_t& result) { passOn(disabled, delay, result); }

}  // namespace omnetpp
