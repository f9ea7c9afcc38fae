// Copy and ordering rules of events.
#include "omnetpp/cevent.h"

#include "omnetpp/cexception.h"

namespace omnetpp {

cEvent::cEvent(const cEvent& other) : cOwnedObject(other), arrivalTime(other.arrivalTime), priority(other.priority) {}

cEvent& cEvent::operator=(const cEvent& other)
{
    if (this == &other)
        return *this;
    cOwnedObject::operator=(other);
    priority = other.priority;
    arrivalTime = other.arrivalTime;
    return *this;
}

void cEvent::setSchedulingPriority(short p)
{
    if (isScheduled())
        throw cRuntimeError("Cannot change the priority of event (%s)%s while it is scheduled", getClassName(), getName());
    priority = p;
}

}  // namespace omnetpp
