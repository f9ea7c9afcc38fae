// Sending and scheduling. A message may be sent only by the module that
// holds it and only while it is not scheduled; sending follows the gate path
// to its end, adding the delays of the channels on the way.
#include "omnetpp/csimplemodule.h"

#include "omnetpp/cchannel.h"
#include "omnetpp/cenvir.h"
#include "omnetpp/cexception.h"
#include "omnetpp/cmessage.h"
#include "omnetpp/csimulation.h"
#include "omnetpp/cparsimpartition.h"

namespace omnetpp {

// Most models' modules add a few pointers and containers: each 8 bytes here
// can move a module into the allocator's next size (cComponent, cModule).
static_assert(sizeof(cSimpleModule) <= 120, "a simple module is larger than its fields were ordered for");

cSimpleModule::cSimpleModule(unsigned stack) { coroutineStackAsked = stack != 0; }

cSimpleModule::cSimpleModule(const char *name, cModule *, unsigned stack) : cModule(name) { coroutineStackAsked = stack != 0; }

void cSimpleModule::handleMessage(cMessage *msg)
{
    throw cRuntimeError(this, "received message (%s)%s but redefines neither handleMessage() nor activity()", msg->getClassName(),
                        msg->getName());
}

void cSimpleModule::activity() {}

void cSimpleModule::deliver(cMessage *msg)
{
    take(msg);
    handleMessage(msg);
}

// The check runs on every send; what it reports is out of line.
inline void cSimpleModule::checkCanSend(cMessage *msg, const char *what) const
{
    if (msg && !msg->isScheduled() && msg->getOwner() == this)
        return;
    refuseToSend(msg, what);
}

void cSimpleModule::refuseToSend(cMessage *msg, const char *what) const
{
    if (!msg)
        throw cRuntimeError(this, "%s(): message pointer is null", what);
    if (msg->isScheduled())
        throw cRuntimeError(this, "%s(): cannot send message (%s)%s, it is already scheduled or in transit", what, msg->getClassName(),
                            msg->getName());
    cObject *owner = msg->getOwner();
    std::string holder = owner ? owner->getFullPath() : std::string("nobody");
    throw cRuntimeError(this, "%s(): cannot send message (%s)%s, it is currently held by %s, not by this module", what, msg->getClassName(),
                        msg->getName(), holder.c_str());
}

// Gates found by name or id are this module's own; a gate pointer may be anyone's.
cGate *cSimpleModule::checkOwnGate(cGate *outputGate, const char *what) const
{
    if (!outputGate)
        throw cRuntimeError(this, "%s(): gate pointer is null", what);
    if (outputGate->getOwnerModule() != this)
        throw cRuntimeError(this, "%s(): gate %s does not belong to this module", what, outputGate->getFullPath().c_str());
    return outputGate;
}

void cSimpleModule::sendOn(cMessage *msg, SimTime delay, cGate *outputGate, const char *what)
{
    checkCanSend(msg, what);
    if (outputGate->getType() != cGate::OUTPUT)
        throw cRuntimeError(this, "%s(): cannot send on gate %s, it is an input gate", what, outputGate->getFullName());
    if (delay < SimTime())
        throw cRuntimeError("%s(): negative delay %s for message (%s)%s", what, delay.str().c_str(), msg->getClassName(), msg->getName());
    if (!outputGate->getNextGate())
        throw cRuntimeError(this, "%s(): gate %s is not connected", what, outputGate->getFullName());
    if (isRemote()) {
        delete msg;  // its own process sends it
        return;
    }

    cSimulation *sim = cSimulation::getActiveSimulation();
    cEnvir *envir = sim->getEnvir();
    bool notify = envir && envir->wantsMessageEvents;
    // A delayed message leaves when its delay is over: that is its sending time.
    SimTime arrival = sim->getSimTime() + delay;
    msg->setSentFrom(this, outputGate->getId(), arrival);
    if (notify)
        envir->beginSend(msg);

    cGate *gate = outputGate;
    bool discard = false;
    while (cGate *next = gate->getNextGate()) {
        SimTime hopDelay;
        if (cChannel *channel = gate->getChannel()) {
            cChannel::result_t result;
            channel->processMessage(msg, arrival, result);
            hopDelay = result.delay;
            discard = result.discard;
        }
        if (notify)
            envir->messageSendHop(msg, gate, hopDelay, discard);
        arrival = arrival + hopDelay;
        if (discard)
            break;
        gate = next;
    }
    if (discard) {
        if (notify)
            envir->endSend(msg);
        delete msg;
        return;
    }
    cModule *target = gate->getOwnerModule();
    if (!target->isSimple())
        throw cRuntimeError(target, "%s(): the path from gate %s ends at gate %s of this compound module, which leads nowhere", what,
                            outputGate->getFullPath().c_str(), gate->getFullName());
    msg->setArrival(target, gate->getId(), arrival);
    // Listeners of the end of a send see where the message is going.
    if (notify)
        envir->endSend(msg);
    drop(msg);
    // Only a parallel run has modules of other processes; asking the target
    // would touch it long before the message arrives.
    cParsimPartition *partition = sim->getParsimPartition();
    if (partition && target->isRemote())
        partition->processOutgoingMessage(msg);
    else
        sim->insertEvent(msg);
}

void cSimpleModule::send(cMessage *msg, int gateId) { sendOn(msg, SimTime(), gate(gateId), "send"); }

void cSimpleModule::send(cMessage *msg, const char *gateName, int index) { sendOn(msg, SimTime(), gate(gateName, index), "send"); }

void cSimpleModule::send(cMessage *msg, cGate *outputGate) { sendOn(msg, SimTime(), checkOwnGate(outputGate, "send"), "send"); }

void cSimpleModule::sendDelayed(cMessage *msg, SimTime delay, int gateId) { sendOn(msg, delay, gate(gateId), "sendDelayed"); }

void cSimpleModule::sendDelayed(cMessage *msg, SimTime delay, const char *gateName, int index)
{
    sendOn(msg, delay, gate(gateName, index), "sendDelayed");
}

void cSimpleModule::sendDelayed(cMessage *msg, SimTime delay, cGate *outputGate)
{
    sendOn(msg, delay, checkOwnGate(outputGate, "sendDelayed"), "sendDelayed");
}

void cSimpleModule::scheduleAt(SimTime t, cMessage *msg)
{
    checkCanSend(msg, "scheduleAt");
    cSimulation *sim = getSimulation();
    if (t < sim->getSimTime())
        throw cRuntimeError("scheduleAt(): cannot schedule message (%s)%s to the past, t=%s", msg->getClassName(), msg->getName(),
                            t.str().c_str());
    if (isRemote()) {
        delete msg;  // its own process schedules it
        return;
    }
    msg->setSentFrom(this, -1, sim->getSimTime());
    msg->setArrival(this, -1, t);
    drop(msg);
    sim->insertEvent(msg);
}

cMessage *cSimpleModule::cancelEvent(cMessage *msg)
{
    if (!msg)
        throw cRuntimeError(this, "cancelEvent(): message pointer is null");
    if (!msg->isScheduled())
        return msg;
    if (!msg->isSelfMessage())
        throw cRuntimeError("cancelEvent(): message (%s)%s is not a self-message", msg->getClassName(), msg->getName());
    getSimulation()->removeEvent(msg);
    take(msg);
    return msg;
}

void cSimpleModule::cancelAndDelete(cMessage *msg)
{
    if (!msg)
        return;
    delete cancelEvent(msg);
}

void cSimpleModule::endSimulation() { throw cTerminationException("Simulation stopped with endSimulation()"); }

}  // namespace omnetpp
