// Evaluation of expression trees against an EvalContext.
#ifndef OMNETPP_NED_EVALUATOR_H
#define OMNETPP_NED_EVALUATOR_H

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "ned/evalcontext.h"
#include "ned/nedexpression.h"
#include "ned/numericform.h"

namespace omnetpp {
namespace ned {

// The values of the sub-expressions that come out the same every time they
// are evaluated in one context: those that read only fixed parameters of the
// context module, `index` and literals, through operators and the functions
// that draw no random numbers. A compound module's connection loops evaluate
// their conditions and indices once per iteration, and most of what they
// read (`linkDelay == 0s`, `fanout - 1`) cannot differ between iterations.
// A memo belongs to one context (the same module and `this`) while no
// parameter it read can change; anything else (loop variables, `sizeof`,
// parameters of other modules, volatile parameters, random functions) is
// evaluated every time. Where what varies is plain arithmetic on loop
// variables, the memo keeps the expression's NumericForm too, which
// evaluates it from the remembered parts without building a Value per node.
class ExpressionMemo
{
  public:
    using Entry = MemoEntry;
    // What is kept of one expression: an entry per node, by the node's
    // number, and its plain-number form once tried (see NumericForm)
    struct Record
    {
        std::vector<Entry> entries;
        bool formTried = false;
        std::optional<NumericForm> form;
    };
    Record& recordOf(const Expression& expr)
    {
        auto [found, added] = expressions.try_emplace(&expr);
        if (added)
            found->second.entries.resize(static_cast<size_t>(expr.nodeCount()));
        return found->second;
    }

  private:
    std::unordered_map<const Expression *, Record> expressions;
};

// The value of `expr`. Loop variables are looked up in `loops` before the
// context's parameters; with a memo, fixed sub-expressions are taken from it
// (and kept in it the first time). Every error is a NedError located at the expression
// unless the context threw one located elsewhere (an error in another
// parameter's expression keeps its own location).
Value evaluate(const Expression& expr, EvalContext& context, const LoopScope *loops = nullptr, ExpressionMemo *memo = nullptr);

// For indices, vector sizes and loop bounds: the value must be an integer or a
// double with an integral value ("cannot convert 2.5 to integer") and
// dimensionless.
int64_t evaluateInt(const Expression& expr, EvalContext& context, const LoopScope *loops = nullptr, ExpressionMemo *memo = nullptr);

// For connection conditions
bool evaluateBool(const Expression& expr, EvalContext& context, const LoopScope *loops = nullptr, ExpressionMemo *memo = nullptr);

// Whether evaluating `expr` draws random numbers (it calls a random distribution).
bool drawsRandomNumbers(const Expression& expr);

// Whether `expr` reads a parameter of a submodule (`a[i].x`).
bool readsSubmoduleParameters(const Expression& expr);

}  // namespace ned
}  // namespace omnetpp

#endif
