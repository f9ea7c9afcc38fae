// Something that happens at a point of simulation time: the future event set
// orders events by arrival time, then scheduling priority (lower first), then
// insertion order.
#ifndef OMNETPP_CEVENT_H
#define OMNETPP_CEVENT_H

#include <cstdint>

#include "cownedobject.h"
#include "simtime.h"

namespace omnetpp {

class cEvent : public cOwnedObject
{
    friend class cEventHeap;
    friend class cSimulation;

  private:
    static constexpr int INSERT_BITS = 48;
    static constexpr uint64_t PRIORITY_BIAS = 32768;
    static constexpr uint64_t INSERT_MASK = (uint64_t(1) << INSERT_BITS) - 1;

    // The position first, so that it fills the space the base leaves at its end.
    int heapIndex = -1;  // slot in the event heap, or a marker of where else it sits; -1 while not scheduled
    SimTime arrivalTime;
    // The scheduling priority, biased to be unsigned, in the top 16 bits, the
    // insertion number in the 48 below: compared as one number they give the
    // order of events of the same time, in 8 bytes instead of 10 (cMessage
    // says why a message's bytes count).
    uint64_t order = PRIORITY_BIAS << INSERT_BITS;

    void setInsertOrder(uint64_t n) { order = (order & ~INSERT_MASK) | (n & INSERT_MASK); }

    // Starts loading what running the event will touch first, while earlier
    // events run; the event set calls it for the events due next.
    virtual void prefetchTarget() const {}

  public:
    explicit cEvent(const char *name = nullptr) : cOwnedObject(name) {}
    cEvent(const cEvent& other);
    cEvent& operator=(const cEvent& other);

    virtual bool isMessage() const { return false; }
    // Whether the event may be taken out of the event set before it is due
    // (cancelled). The event set keeps track of where such events sit, and
    // saves that work for the others.
    virtual bool isCancellable() const { return true; }
    // Runs the event; the kernel has already taken it out of the event set.
    virtual void execute() = 0;

    SimTime getArrivalTime() const { return arrivalTime; }
    void setArrivalTime(SimTime t) { arrivalTime = t; }
    short getSchedulingPriority() const
    {
        return static_cast<short>(static_cast<int>(order >> INSERT_BITS) - static_cast<int>(PRIORITY_BIAS));
    }
    void setSchedulingPriority(short p);
    bool isScheduled() const { return heapIndex != -1; }
    uint64_t getInsertOrder() const { return order & INSERT_MASK; }
    // Whether this event runs before the other one.
    bool shouldPrecede(const cEvent *other) const
    {
        if (arrivalTime != other->arrivalTime)
            return arrivalTime < other->arrivalTime;
        return order < other->order;
    }
};

}  // namespace omnetpp

#endif
