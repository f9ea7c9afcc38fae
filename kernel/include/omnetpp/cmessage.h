// The message: an event that travels between modules, carrying its sender,
// its arrival module and gate, and the times at which it was created, sent
// and delivered.
#ifndef OMNETPP_CMESSAGE_H
#define OMNETPP_CMESSAGE_H

#include <cstdint>

#include "cevent.h"

namespace omnetpp {

class cGate;
class cModule;

class cMessage : public cEvent
{
    friend class cSimulation;
    friend class cSimpleModule;

  private:
    // What delivering and the receiving module read first, next to the
    // event's own fields, so that they share its first cache lines.
    short kind = 0;
    int targetGateId = -1;
    // The modules of targetModuleId and senderModuleId, so that delivering
    // and asking for them need no look-up while no module has been deleted.
    cModule *targetModule = nullptr;
    cModule *senderModule = nullptr;
    int senderModuleId = -1;
    int senderGateId = -1;
    int targetModuleId = -1;
    SimTime creationTime;
    SimTime sendTime;
    SimTime timestamp;
    void *contextPointer = nullptr;
    int64_t messageId;
    int64_t messageTreeId;

    static int64_t nextMessageId;
    static int64_t totalMessageCount;
    static int64_t liveMessageCount;

    void copyBaseState(const cMessage& other);
    void prefetchTarget() const override;

  public:
    explicit cMessage(const char *name = nullptr, short kind = 0);
    cMessage(const cMessage& other);
    cMessage& operator=(const cMessage& other);
    ~cMessage() override;

    cMessage *dup() const override { return new cMessage(*this); }
    std::string str() const override;
    void parsimPack(cCommBuffer *buffer) const override;
    void parsimUnpack(cCommBuffer *buffer) override;
    bool isMessage() const override { return true; }
    // Only self-messages can be cancelled; a message on its way over a
    // connection belongs to the event set until it arrives.
    bool isCancellable() const override { return isSelfMessage(); }
    void execute() override;

    short getKind() const { return kind; }
    void setKind(short k) { kind = k; }
    SimTime getTimestamp() const { return timestamp; }
    void setTimestamp(SimTime t) { timestamp = t; }
    void setTimestamp();  // the current simulation time
    void *getContextPointer() const { return contextPointer; }
    void setContextPointer(void *p) { contextPointer = p; }

    int64_t getId() const { return messageId; }
    int64_t getTreeId() const { return messageTreeId; }

    bool isSelfMessage() const { return targetGateId == -1; }
    SimTime getCreationTime() const { return creationTime; }
    SimTime getSendingTime() const { return sendTime; }
    int getSenderModuleId() const { return senderModuleId; }
    int getSenderGateId() const { return senderGateId; }
    int getArrivalModuleId() const { return targetModuleId; }
    int getArrivalGateId() const { return targetGateId; }
    cModule *getSenderModule() const;
    cGate *getSenderGate() const;
    cModule *getArrivalModule() const;
    cGate *getArrivalGate() const;
    bool arrivedOn(int gateId) const { return targetGateId == gateId; }
    bool arrivedOn(const char *gateName, int index = -1) const;

    // Filled in by the kernel when the message is sent or scheduled.
    void setSentFrom(cModule *module, int gateId, SimTime time);
    void setArrival(int moduleId, int gateId, SimTime time);
    void setArrival(cModule *module, int gateId, SimTime time);

    static int64_t getTotalMessageCount() { return totalMessageCount; }
    static int64_t getLiveMessageCount() { return liveMessageCount; }
    static void resetMessageCounters();
};

}  // namespace omnetpp

#endif
