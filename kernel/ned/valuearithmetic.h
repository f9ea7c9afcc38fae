// The operators of the language on values: type rules (/ always divides as
// double, % wants integers, ^ yields a double), unit rules (compatible units
// convert to the left operand's unit, others are an error) and overflow
// checks on int arithmetic. Errors are NedErrors without location.
#ifndef OMNETPP_NED_VALUEARITHMETIC_H
#define OMNETPP_NED_VALUEARITHMETIC_H

#include "ned/nedexpression.h"
#include "ned/nedvalue.h"

namespace omnetpp {
namespace ned {

Value applyUnary(ExprOp op, const Value& operand);
// Arithmetic and comparison operators; && and || short-circuit in the evaluator
Value applyBinary(ExprOp op, const Value& left, const Value& right);

// `right` in the unit of `left`, for operators that need a common unit
Value toCommonUnit(const Value& left, const Value& right, ExprOp op);

// A comparison operator on two operands of one type; false for other operators.
template<typename T>
bool compare(ExprOp op, const T& a, const T& b)
{
    switch (op) {
        case ExprOp::Eq: return a == b;
        case ExprOp::Ne: return a != b;
        case ExprOp::Lt: return a < b;
        case ExprOp::Le: return a <= b;
        case ExprOp::Gt: return a > b;
        case ExprOp::Ge: return a >= b;
        default: return false;
    }
}

}  // namespace ned
}  // namespace omnetpp

#endif
