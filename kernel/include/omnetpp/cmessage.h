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
    // Millions of messages may wait in the event set at once, each rounded
    // up to the allocator's next size with the fields of its class, so
    // these fields take as few words as they can: what a message seldom
    // carries is kept apart, in a table of the messages that have any (a
    // timestamp, a context pointer, a tree id too far from the message's own
    // id for the 32-bit distance kept inline); the kind and a flag of that
    // share a word with the id; the sender module is looked up by its id.
    struct Rare;
    struct RareTable;

    static constexpr int ID_BITS = 47;
    static constexpr uint64_t ID_MASK = (uint64_t(1) << ID_BITS) - 1;
    static constexpr uint64_t RARE_BIT = uint64_t(1) << ID_BITS;  // the message has an entry in the rare table
    static constexpr int KIND_SHIFT = 48;
    static constexpr int32_t TREE_ID_APART = INT32_MIN;  // treeDistance's value when the tree id is in the rare table

    // What delivering and the receiving module read first, next to the
    // event's own fields, so that they share its first cache lines.
    int targetGateId = -1;
    int senderGateId = -1;
    // The module of targetModuleId, so that delivering needs no look-up
    // while no module has been deleted.
    cModule *targetModule = nullptr;
    int senderModuleId = -1;
    int targetModuleId = -1;
    SimTime creationTime;
    SimTime sendTime;
    // The message id in the low 47 bits, RARE_BIT, the kind (as unsigned)
    // in the top 16. With the 4-byte tree distance last, a derived class's
    // first 4-byte field fills the word.
    uint64_t idAndKind;
    int32_t treeDistance = 0;  // getId() - getTreeId(), unless TREE_ID_APART

    static int64_t nextMessageId;
    static int64_t totalMessageCount;
    static int64_t liveMessageCount;

    static int64_t takeNextId();
    void copyBaseState(const cMessage& other);
    static RareTable& rareTable();
    const Rare *rare() const;
    Rare& rareFields();
    void dropRare();
    int64_t farTreeId() const;
    void setTreeId(int64_t treeId);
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

    short getKind() const { return static_cast<short>(static_cast<uint16_t>(idAndKind >> KIND_SHIFT)); }
    void setKind(short k)
    {
        idAndKind = (idAndKind & ((uint64_t(1) << KIND_SHIFT) - 1)) | (static_cast<uint64_t>(static_cast<uint16_t>(k)) << KIND_SHIFT);
    }
    SimTime getTimestamp() const;
    void setTimestamp(SimTime t);
    void setTimestamp();  // the current simulation time
    void *getContextPointer() const;
    void setContextPointer(void *p);

    int64_t getId() const { return static_cast<int64_t>(idAndKind & ID_MASK); }
    int64_t getTreeId() const { return treeDistance != TREE_ID_APART ? getId() - treeDistance : farTreeId(); }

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
