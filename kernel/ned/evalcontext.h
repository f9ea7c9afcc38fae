// What an expression needs from the world around it. The evaluator knows no
// modules; the network builder implements this interface for the module
// whose expressions it evaluates. Lookups are made only when an expression
// needs them, so a parameter may be defined in terms of other parameters.
//
// Implementations report failures by throwing NedError; one without a
// location gets the location of the expression being evaluated.
#ifndef OMNETPP_NED_EVALCONTEXT_H
#define OMNETPP_NED_EVALCONTEXT_H

#include <cstdint>
#include <string>

#include "ned/nedvalue.h"

namespace omnetpp {

class cRNG;

namespace ned {

class EvalContext
{
  public:
    virtual ~EvalContext() = default;

    // `name`: a parameter of the module in context
    virtual Value parameter(const std::string& name) = 0;
    // Whether `name` is a parameter of the module in context whose value
    // stays as it is (not volatile); only then may its value be remembered.
    virtual bool isFixedParameter(const std::string& /*name*/) { return false; }
    // `this.name`: a parameter of the module being set up (in a submodule
    // body, the submodule rather than the enclosing module)
    virtual Value thisParameter(const std::string& name) = 0;
    // `sub.name` (index == nullptr) or `sub[*index].name`
    virtual Value submoduleParameter(const std::string& submodule, const int64_t *index, const std::string& name) = 0;
    // `index`: the module's position in its vector
    virtual int64_t index() = 0;
    // `sizeof(name)`: size of the gate vector or submodule vector `name`
    virtual int64_t sizeOf(const std::string& name) = 0;
    // Random stream k of the module in context; the random functions draw
    // from it
    virtual cRNG *rng(int k) = 0;
};

// Loop variables of the connection loops around an expression, innermost
// first. The builder keeps one on its stack per active loop.
struct LoopScope
{
    std::string name;
    int64_t value = 0;
    const LoopScope *outer = nullptr;

    // The binding of `variable` in this scope or an enclosing one
    const LoopScope *find(const std::string& variable) const
    {
        for (const LoopScope *s = this; s; s = s->outer)
            if (s->name == variable)
                return s;
        return nullptr;
    }
};

}  // namespace ned
}  // namespace omnetpp

#endif
