// What the page shows of a connection: the way a message takes from the
// gate it leaves to the gate it arrives at (one connection, or several
// through compound modules' gates), each connection with its channel, if
// it has one: the channel's type and parameters (delay, data rate,
// whether it is disabled). A two-way connection is shown both ways. The
// channels here keep no state beyond their parameters: messages take no
// transmission time, so no channel is ever busy.
#ifndef OMNETPP_WEBENV_CHANNELINSPECTOR_H
#define OMNETPP_WEBENV_CHANNELINSPECTOR_H

#include <string>

namespace omnetpp {

class cGate;
class cModule;

namespace webenv {

// The gate of `module` named `name`: a gate's full name ("out", "g$o",
// "g$i[2]"), or an inout gate's base name ("g", "g[2]") for its output
// half, as the drawn links name theirs; none when there is no such gate.
cGate *connectionGateOf(cModule *module, const std::string& name);

// {gate, connections: [hop], back?: [hop]}; a hop is {from, to,
// displayString, channel}, channel null for a plain connection or
// {name, path, className, nedType, parameters: [{name, value}]}. "connections" runs from `gate` to the end of
// its path (empty when no connection leaves it); "back", only for a
// two-way connection, from the far end's other half back to this gate's.
std::string inspectConnection(cGate *gate);

}  // namespace webenv
}  // namespace omnetpp

#endif
