// How the page draws a module besides its icon, read from its display
// string as the desktop GUI reads it: the icon's size ("is=vs", "s", "n",
// "l" or "vl", or the same as a suffix of the icon's name,
// "i=block/routing_l"), and the shape of a module without an icon
// ("b=width,height,rect|oval,fill colour,outline colour,outline width",
// each argument left out taking the default: 40, 24, rect, #8080ff, black, 2).
#ifndef OMNETPP_WEBENV_MODULELOOK_H
#define OMNETPP_WEBENV_MODULELOOK_H

#include <optional>
#include <string>

namespace omnetpp {

class cDisplayString;

namespace webenv {

struct ModuleShape
{
    double width = 40;
    double height = 24;
    std::string shape = "rect";  // "rect" or "oval"
    std::string fill = "#8080ff";
    std::string outline = "black";
    double outlineWidth = 2;
};

struct ModuleLook
{
    std::string iconSize;  // "" for normal
    std::optional<ModuleShape> shape;
    // Text that is the same for equal looks and differs for others.
    std::string key() const;
};

// The icon's name as the display string gives it, without a size suffix.
std::string iconNameOf(const cDisplayString& display);

// None when the display string says nothing of the module's size or shape.
std::optional<ModuleLook> moduleLookOf(const cDisplayString& display);

}  // namespace webenv
}  // namespace omnetpp

#endif
