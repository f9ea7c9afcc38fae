// The network as the page draws it: the network module's submodules at
// their display-string positions (or laid out in layers), and one line per
// connection between two of them, in either direction, with the line and
// the layering its gates' display strings give (see linkstyle.h). Modules
// deeper down are drawn as the submodule of the network that contains them.
#ifndef OMNETPP_WEBENV_NETWORKDESCRIPTION_H
#define OMNETPP_WEBENV_NETWORKDESCRIPTION_H

#include <string>

namespace omnetpp {

class cModule;

namespace webenv {

// The submodule of `network` that is or contains `module`; none for the
// network itself and for modules outside it.
const cModule *drawnModuleOf(const cModule *network, const cModule *module);

// {"network", "id", "parent", "modules": [{id, name, path, className, x, y,
// placed, submodules}], "links": [{from, to, fromGate, toGate, line?,
// lower?}]}; "line" ({colour?, width?, style}) is the link's line style,
// from the gate it is listed from or else from the gate at its other end,
// absent when neither has one; "lower" is the id of the end that a gate of
// the link hangs under the other end, absent when neither gate says;
// "placed" tells a position of the module's own from one of the layout,
// "submodules" how many a module has that the page can open. `network` may
// be any compound module: the page opens one by its inside; "parent" is
// the module above it (null for the network).
std::string describeNetwork(cModule *network);

}  // namespace webenv
}  // namespace omnetpp

#endif
