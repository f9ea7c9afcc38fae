// Told of each connection the builder makes, once its channel has its
// parameters: a parallel run checks here that links between processes
// have a delay, while the line that made the connection is still known.
#ifndef OMNETPP_NED_BUILDER_CONNECTIONOBSERVER_H
#define OMNETPP_NED_BUILDER_CONNECTIONOBSERVER_H

#include "ned/sourceloc.h"

namespace omnetpp {

class cChannel;
class cGate;

namespace ned {

class ConnectionObserver
{
  public:
    virtual ~ConnectionObserver() = default;
    // Throws NedError to reject the connection.
    virtual void connected(cGate *from, cGate *to, cChannel *channel, const SourceLoc& where) = 0;
};

}  // namespace ned
}  // namespace omnetpp

#endif
