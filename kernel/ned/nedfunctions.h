// The functions expressions may call: conversions, math, units and the
// random distributions. Random draws come from the context's streams, so the
// builder decides which generator feeds them.
#ifndef OMNETPP_NED_NEDFUNCTIONS_H
#define OMNETPP_NED_NEDFUNCTIONS_H

#include <cstddef>
#include <string>

#include "ned/nedvalue.h"

namespace omnetpp {
namespace ned {

class EvalContext;

// No function takes more; the evaluator keeps a call's arguments on its stack.
constexpr int MAX_FUNCTION_ARGUMENTS = 4;

// The evaluated arguments of one call, in order; the caller keeps them.
class Arguments
{
  public:
    Arguments(const Value *values, size_t count) : values(values), count(count) {}
    size_t size() const { return count; }
    const Value& operator[](size_t i) const { return values[i]; }

  private:
    const Value *values;
    size_t count;
};

struct NedFunction
{
    const char *name;
    int minArgs;
    int maxArgs;
    // Throws NedError without location
    Value (*apply)(const Arguments& args, EvalContext& context);
    // Draws from the context's random streams: the same arguments give
    // another value every time
    bool draws = false;
};

// nullptr for names that are not functions of the language
const NedFunction *findFunction(const std::string& name);

}  // namespace ned
}  // namespace omnetpp

#endif
