// Numbers in display strings.
#include "webenv/tagnumber.h"

#include <cstdlib>
#include <string>

#include "omnetpp/cdisplaystring.h"

namespace omnetpp {
namespace webenv {

std::optional<double> tagNumber(const cDisplayString& display, const char *tagName, int k)
{
    std::string text = display.getTagArg(tagName, k);
    if (text.empty())
        return std::nullopt;
    char *end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    return *end == '\0' ? std::optional<double>(value) : std::nullopt;
}

}  // namespace webenv
}  // namespace omnetpp
