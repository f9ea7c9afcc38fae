// The functions expressions may call: conversions, math, units and the
// random distributions. Random draws come from the context's streams, so the
// builder decides which generator feeds them.
#ifndef OMNETPP_NED_NEDFUNCTIONS_H
#define OMNETPP_NED_NEDFUNCTIONS_H

#include <string>
#include <vector>

#include "ned/nedvalue.h"

namespace omnetpp {
namespace ned {

class EvalContext;

struct NedFunction
{
    const char *name;
    int minArgs;
    int maxArgs;
    // Arguments are already evaluated; throws NedError without location
    Value (*apply)(const std::vector<Value>& args, EvalContext& context);
    // Draws from the context's random streams: the same arguments give
    // another value every time
    bool draws = false;
};

// nullptr for names that are not functions of the language
const NedFunction *findFunction(const std::string& name);

}  // namespace ned
}  // namespace omnetpp

#endif
