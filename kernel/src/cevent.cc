// Copy and ordering rules of events.
#include "omnetpp/cevent.h"

#include "omnetpp/cexception.h"

namespace omnetpp {

cEvent::cEvent(const cEvent& other) : cOwnedObject(other), arrivalTime(other.arrivalTime), order(other.order & ~INSERT_MASK) {}

cEvent& cEvent::operator=(const cEvent& other)
{
    if (this == &other)
        return *this;
    cOwnedObject::operator=(other);
    order = (other.order & ~INSERT_MASK) | (order & INSERT_MASK);
    arrivalTime = other.arrivalTime;
    return *this;
}

void cEvent::setSchedulingPriority(short p)
{
    if (isScheduled())
        throw cRuntimeError("Cannot change the priority of event (%s)%s while it is scheduled", getClassName(), getName());
    order = (static_cast<uint64_t>(static_cast<int>(p) + static_cast<int>(PRIORITY_BIAS)) << INSERT_BITS) | (order & INSERT_MASK);
}

}  // namespace omnetpp
