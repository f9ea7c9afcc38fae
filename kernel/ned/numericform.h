// An expression of the connection loops in a form of plain numbers: the
// conditions and indices a loop evaluates once per iteration mostly
// combine loop variables and values that never change (fixed parameters,
// literals) through arithmetic, comparisons and int(). Walking such a form
// costs a few instructions per node, where the evaluator builds a Value
// per node and checks units and types at every operator.
//
// The form answers only where it is sure to give what the evaluator gives:
// every operand is a dimensionless number or a bool, and no operator would
// fail (overflow, division by zero, a bool where a number belongs, ...).
// Otherwise it declines and the caller evaluates the expression as usual,
// which gives the same value or reports the error with its location.
#ifndef OMNETPP_NED_NUMERICFORM_H
#define OMNETPP_NED_NUMERICFORM_H

#include <cstdint>
#include <optional>
#include <vector>

#include "ned/evalcontext.h"
#include "ned/nedexpression.h"

namespace omnetpp {
namespace ned {

// What a memo keeps of one node of an expression: its value, once known
// to be the same at every evaluation in the memo's context (see ExpressionMemo).
struct MemoEntry
{
    bool fixed = false;
    Value value;
};

// A number or a bool, without a unit.
struct PlainValue
{
    enum class Kind : unsigned char { Int, Double, Bool } kind = Kind::Int;
    int64_t i = 0;
    double d = 0;
    bool b = false;
};

class NumericForm
{
  public:
    // The form of `expr` as evaluated with these loops in this context;
    // none when a part that varies between evaluations is not plain
    // arithmetic on loop variables (other modules' parameters, sizeof,
    // random draws, parameters that may change, other functions than int()).
    static std::optional<NumericForm> of(const Expression& expr, EvalContext& context, const LoopScope *loops);

    enum class Outcome {
        Value,   // `result` holds the value
        NotNow,  // evaluate it as usual this time
        Never    // a fixed part is no plain value: evaluate it as usual from now on
    };
    // The parts that never change come from `entries` (the memo's entries
    // of the expression); a part not yet known there is NotNow.
    Outcome evaluate(const LoopScope *loops, const std::vector<MemoEntry>& entries, PlainValue& result) const;

  private:
    struct Node
    {
        enum class Kind : unsigned char { Literal, Fixed, LoopVariable, Unary, Binary, Conditional, ToInt } kind;
        ExprOp op = ExprOp::None;
        int hops = 0;          // LoopVariable: scopes outward from the innermost
        int number = 0;        // Fixed: the node's number in its expression
        PlainValue literal;    // Literal; Fixed, once known
        int operands[3] = {};  // indices in `nodes`
    };
    // the root last; a Fixed node's value is taken over once the memo knows
    // it (it never changes after), and becomes a Literal
    mutable std::vector<Node> nodes;

    int add(const ExprNode& node, EvalContext& context, const LoopScope *loops, bool& possible);
    Outcome run(int at, const LoopScope *loops, const std::vector<MemoEntry>& entries, PlainValue& result) const;
};

}  // namespace ned
}  // namespace omnetpp

#endif
