// Simple modules: the modules with behaviour. The kernel calls
// handleMessage() for every message delivered to the module; the module sends
// messages over its gates and schedules messages to itself. Coroutine-based
// modules (activity()) are not supported.
#ifndef OMNETPP_CSIMPLEMODULE_H
#define OMNETPP_CSIMPLEMODULE_H

#include "cmodule.h"

namespace omnetpp {

class cMessage;

class cSimpleModule : public cModule
{
  private:
    void checkCanSend(cMessage *msg, const char *what) const;
    [[noreturn]] void refuseToSend(cMessage *msg, const char *what) const;
    cGate *checkOwnGate(cGate *outputGate, const char *what) const;
    // Sends over one of this module's own output gates.
    void sendOn(cMessage *msg, SimTime delay, cGate *outputGate, const char *what);

  protected:
    virtual void handleMessage(cMessage *msg);
    virtual void activity();

  public:
    explicit cSimpleModule(unsigned stackSize = 0);
    cSimpleModule(const char *name, cModule *parent, unsigned stackSize);

    bool isSimple() const override { return true; }
    // Called by the kernel to deliver a message; ownership passes to the module.
    void deliver(cMessage *msg);

    void send(cMessage *msg, int gateId);
    void send(cMessage *msg, const char *gateName, int index = -1);
    void send(cMessage *msg, cGate *outputGate);
    void sendDelayed(cMessage *msg, SimTime delay, int gateId);
    void sendDelayed(cMessage *msg, SimTime delay, const char *gateName, int index = -1);
    void sendDelayed(cMessage *msg, SimTime delay, cGate *outputGate);
    void scheduleAt(SimTime t, cMessage *msg);
    cMessage *cancelEvent(cMessage *msg);
    void cancelAndDelete(cMessage *msg);
    void endSimulation();
    void halt() { endSimulation(); }
};

}  // namespace omnetpp

#endif
