// A placeholder receives nothing: messages to it leave for its process.
#include "parsim/cplaceholdermodule.h"

#include "omnetpp/cexception.h"
#include "omnetpp/cmessage.h"
#include "omnetpp/csimulation.h"

namespace omnetpp {

void cPlaceholderModule::handleMessage(cMessage *msg)
{
    throw cRuntimeError(this, "Parsim error: placeholder of a module of another process received (%s)%s", msg->getClassName(),
                        msg->getName());
}

}  // namespace omnetpp
