// A display-string tag argument read as a number, for positions and line
// widths: none when the argument is absent or is not a number.
#ifndef OMNETPP_WEBENV_TAGNUMBER_H
#define OMNETPP_WEBENV_TAGNUMBER_H

#include <optional>

namespace omnetpp {

class cDisplayString;

namespace webenv {

std::optional<double> tagNumber(const cDisplayString& display, const char *tagName, int k);

}  // namespace webenv
}  // namespace omnetpp

#endif
