// Link styles from gates' display strings.
#include "webenv/linkstyle.h"

#include "omnetpp/cdisplaystring.h"
#include "omnetpp/cgate.h"
#include "webenv/tagnumber.h"

namespace omnetpp {
namespace webenv {

namespace {
std::string lineStyleName(const std::string& given)
{
    if (given == "d" || given == "dotted")
        return "dotted";
    if (given == "da" || given == "dashed")
        return "dashed";
    return "solid";
}
}  // namespace

std::optional<LinkLine> lineOf(const cGate *gate)
{
    const cDisplayString& display = gate->getDisplayString();
    if (!display.containsTag("ls"))
        return std::nullopt;
    std::optional<double> width = tagNumber(display, "ls", 1);
    if (width && !(*width > 0))
        width.reset();
    return LinkLine{display.getTagArg("ls", 0), width, lineStyleName(display.getTagArg("ls", 2))};
}

FarEnd farEndOf(const cGate *gate)
{
    std::string side = gate->getDisplayString().getTagArg("m", 0);
    if (side == "n")
        return FarEnd::Above;
    if (side == "s")
        return FarEnd::Below;
    return FarEnd::Beside;
}

}  // namespace webenv
}  // namespace omnetpp
