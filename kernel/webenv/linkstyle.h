// How the page draws a link, read from the display string of a gate it joins
// (cGate::getDisplayString): the "ls" tag gives the line (colour, width,
// style: solid/s, dotted/d or dashed/da), the "m" tag the side of its module
// the link leaves from, north ("n") or south ("s"), which puts the module at
// the far end in a layer above or below. A gate without these tags says
// nothing about its links.
#ifndef OMNETPP_WEBENV_LINKSTYLE_H
#define OMNETPP_WEBENV_LINKSTYLE_H

#include <optional>
#include <string>

namespace omnetpp {

class cGate;

namespace webenv {

struct LinkLine
{
    std::string colour;  // "" when the tag leaves it out
    std::optional<double> width;
    std::string style;  // "solid", "dotted" or "dashed"
};

// Where the module at the far end of a gate sits relative to the gate's own module.
enum class FarEnd { Above, Below, Beside };

std::optional<LinkLine> lineOf(const cGate *gate);
FarEnd farEndOf(const cGate *gate);

}  // namespace webenv
}  // namespace omnetpp

#endif
