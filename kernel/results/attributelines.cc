// Formatting attribute lines once.
#include "results/attributelines.h"

#include "results/textfields.h"

namespace omnetpp {
namespace results {

AttributeLines::AttributeLines(const Attributes& attributes)
{
    for (const auto& [name, value] : attributes)
        appendNameValueLine(lines, "attr", name, value);
}

}  // namespace results
}  // namespace omnetpp
