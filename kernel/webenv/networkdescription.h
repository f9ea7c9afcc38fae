// The network as the page draws it: the network module's submodules at
// their display-string positions (or laid out in layers), and one line per
// connection between two of them, in either direction, with the kind of
// link its gate vectors make. Modules deeper down are drawn as the
// submodule of the network that contains them.
#ifndef OMNETPP_WEBENV_NETWORKDESCRIPTION_H
#define OMNETPP_WEBENV_NETWORKDESCRIPTION_H

#include <string>

namespace omnetpp {

class cModule;

namespace webenv {

// The submodule of `network` that is or contains `module`; none for the
// network itself and for modules outside it.
const cModule *drawnModuleOf(const cModule *network, const cModule *module);

// {"network", "id", "parent", "modules": {...}, "links": {...}, "names": [...],
// "lines": [...], "looks": [...]}, kept small for networks of hundreds of thousands of
// modules: modules and links are objects of columns (equally long arrays,
// one value per module or link, or where that is far shorter, {"runs":
// [value, count, ...]}, each run of equal values as its value and length)
// beside their "count", names are places in "names", each name
// written once, line styles places in "lines" ({colour?, width?, style}).
// "modules": "idStep" (the id less the previous module's, the first's less
// 0), "name" and "className", "index" (in its vector, -1 for none), "x",
// "y", "placed" (1: a position of the module's own, 0: one of the layout),
// "submodules" (how many the page can open), "icon", "iconColour" and
// "iconTint" (the display string's "i" tag: name, colour and its share in
// percent; -1 for none; the icon's name without a size suffix). "looks":
// the few modules drawn otherwise than at the normal icon size, or with
// more than their icon, as [{iconSize?, shape?: {width, height, shape,
// fill, outline, outlineWidth}, overlay?: {name, colour?, tint?}, range?:
// {radius, fill?, outline, outlineWidth}, modules: [places in the module
// columns]}] (see modulelook.h). A module's path is the shown module's ("network")
// followed by "." and its name.
// "links": "from" and "to" (places in the module columns), "fromGate" and
// "toGate" (base names), "fromIndex" and "toIndex" (-1 for no vector),
// "line": the link's line style, from the gate it is listed from or else
// from the gate at its other end, -1 when neither has one; "lower": the
// end (a place in the module columns) that a gate of the link hangs under
// the other end, -1 when neither gate says. `network` may be any compound
// module: the page opens one by its inside; "parent" is the module above
// it (null for the network).
std::string describeNetwork(cModule *network);

}  // namespace webenv
}  // namespace omnetpp

#endif
