// What the page shows of one module: its path, class and id, its
// parameters, its gates with what each is connected to, and its watches.
#ifndef OMNETPP_WEBENV_MODULEINSPECTOR_H
#define OMNETPP_WEBENV_MODULEINSPECTOR_H

#include <string>

namespace omnetpp {

class cModule;

namespace webenv {

// {id, path, className, parameters: [{name, value}],
//  gates: [{name, connectedTo, channel?}], watches: [{name, value}]}; connectedTo is
// the full path of the gate at the other end of the link, null when none;
// a gate that a connection leaves also has "channel", the NED type of its
// channel or null for a plain connection.
std::string inspectModule(cModule *module);

}  // namespace webenv
}  // namespace omnetpp

#endif
