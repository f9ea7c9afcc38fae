// The future event set as the page lists it, and the way back from a
// message id in that list to the message. Only scheduled messages can be
// looked up: a message the page saw earlier may since have been delivered
// and deleted, and an id never leads to a freed object.
#ifndef OMNETPP_WEBENV_SCHEDULEDEVENTS_H
#define OMNETPP_WEBENV_SCHEDULEDEVENTS_H

#include <cstdint>
#include <string>

namespace omnetpp {

class cMessage;
class cSimulation;

namespace webenv {

// {count, events: [{id, name, className, sendTime, arrivalTime, module,
// modulePath, inFlight, fromPath, kind}]}, the first `limit` in the order they will
// happen; module is the drawn module the event happens in, inFlight tells
// a message sent over a link (from fromPath) from a self-message or timer.
std::string describeScheduledEvents(cSimulation& simulation, int limit);

// The scheduled message with that id; none when it is not in the future event set.
cMessage *findScheduledMessage(cSimulation& simulation, int64_t id);

}  // namespace webenv
}  // namespace omnetpp

#endif
