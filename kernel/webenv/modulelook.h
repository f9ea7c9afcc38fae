// How the page draws a module besides its icon, read from its display
// string as the desktop GUI reads it: the icon's size ("is=vs", "s", "n",
// "l" or "vl", or the same as a suffix of the icon's name,
// "i=block/routing_l"), the shape of a module without an icon
// ("b=width,height,rect|oval,fill colour,outline colour,outline width",
// each argument left out taking the default: 40, 24, rect, #8080ff, black, 2),
// a small icon laid over the icon's upper right corner ("i2=name,colour,
// tint percent") and a range circle around the module ("r=radius,fill
// colour,outline colour,outline width": no fill, black and 1 by default).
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

struct OverlayIcon
{
    std::string name;
    std::string colour;  // "" for none
    double tint = -1;    // -1 when not given
};

struct ModuleRange
{
    double radius = 0;  // in the network's coordinates, as positions are
    std::string fill;   // "" for none
    std::string outline = "black";
    double outlineWidth = 1;
};

struct ModuleLook
{
    std::string iconSize;  // "" for normal
    std::optional<ModuleShape> shape;
    std::optional<OverlayIcon> overlay;
    std::optional<ModuleRange> range;
    // Text that is the same for equal looks and differs for others.
    std::string key() const;
};

// The icon's name as the display string gives it, without a size suffix.
std::string iconNameOf(const cDisplayString& display);

// None when the display string says nothing of the module's size, shape,
// overlay icon or range (a range needs a positive radius).
std::optional<ModuleLook> moduleLookOf(const cDisplayString& display);

}  // namespace webenv
}  // namespace omnetpp

#endif
