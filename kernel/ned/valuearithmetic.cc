// Operators on values, with the type, unit and overflow rules of the language.
#include "ned/valuearithmetic.h"

#include <cmath>
#include <limits>

#include "ned/nederror.h"
#include "ned/nedunits.h"

namespace omnetpp {
namespace ned {

namespace {

[[noreturn]] void cannotApply(ExprOp op, const Value& left, const Value& right, const std::string& why)
{
    throw NedError("cannot apply '" + std::string(exprOpText(op)) + "' to " + left.str() + " and " + right.str() +
                   (why.empty() ? "" : ": " + why));
}

void requireNumbers(ExprOp op, const Value& left, const Value& right)
{
    if (!left.isNumeric() || !right.isNumeric())
        cannotApply(op, left, right, "");
}

bool bothInts(const Value& a, const Value& b) { return a.type() == ValueType::Int && b.type() == ValueType::Int; }

int64_t checked(bool overflow, int64_t result, ExprOp op, const Value& left, const Value& right)
{
    if (overflow)
        cannotApply(op, left, right, "integer overflow");
    return result;
}

Value addOrSubtract(ExprOp op, const Value& left, const Value& right)
{
    if (op == ExprOp::Add && left.type() == ValueType::String && right.type() == ValueType::String)
        return Value::ofString(left.stringValue() + right.stringValue());
    requireNumbers(op, left, right);
    Value r = toCommonUnit(left, right, op);
    if (bothInts(left, r)) {
        int64_t out;
        bool overflow = op == ExprOp::Add ? __builtin_add_overflow(left.intValue(), r.intValue(), &out)
                                          : __builtin_sub_overflow(left.intValue(), r.intValue(), &out);
        return Value::intLike(checked(overflow, out, op, left, right), left);
    }
    double d = op == ExprOp::Add ? left.doubleValue() + r.doubleValue() : left.doubleValue() - r.doubleValue();
    return Value::doubleLike(d, left);
}

Value multiply(const Value& left, const Value& right)
{
    requireNumbers(ExprOp::Mul, left, right);
    if (!left.unit().empty() && !right.unit().empty())
        cannotApply(ExprOp::Mul, left, right, "both operands have units");
    const Value& withUnit = left.unit().empty() ? right : left;
    if (bothInts(left, right)) {
        int64_t out;
        bool overflow = __builtin_mul_overflow(left.intValue(), right.intValue(), &out);
        return Value::intLike(checked(overflow, out, ExprOp::Mul, left, right), withUnit);
    }
    return Value::doubleLike(left.doubleValue() * right.doubleValue(), withUnit);
}

Value divide(const Value& left, const Value& right)
{
    requireNumbers(ExprOp::Div, left, right);
    if (right.unit().empty())
        return Value::doubleLike(left.doubleValue() / right.doubleValue(), left);
    if (left.unit().empty())
        cannotApply(ExprOp::Div, left, right, "cannot divide a dimensionless value by a quantity");
    Value r = toCommonUnit(left, right, ExprOp::Div);
    return Value::ofDouble(left.doubleValue() / r.doubleValue());
}

Value modulo(const Value& left, const Value& right)
{
    requireNumbers(ExprOp::Mod, left, right);
    Value r = toCommonUnit(left, right, ExprOp::Mod);
    if (!bothInts(left, r))
        cannotApply(ExprOp::Mod, left, right, "integer operands expected");
    if (r.intValue() == 0)
        cannotApply(ExprOp::Mod, left, right, "division by zero");
    if (r.intValue() == -1)  // INT64_MIN % -1 traps on common hardware
        return Value::intLike(0, left);
    return Value::intLike(left.intValue() % r.intValue(), left);
}

Value power(const Value& left, const Value& right)
{
    requireNumbers(ExprOp::Pow, left, right);
    if (!left.unit().empty() || !right.unit().empty())
        cannotApply(ExprOp::Pow, left, right, "operands must be dimensionless");
    return Value::ofDouble(std::pow(left.doubleValue(), right.doubleValue()));
}

// The bit operators take plain integers only, as in C
Value bitwise(ExprOp op, const Value& left, const Value& right)
{
    if (!bothInts(left, right) || !left.unit().empty() || !right.unit().empty())
        cannotApply(op, left, right, "dimensionless integers expected");
    int64_t a = left.intValue(), b = right.intValue();
    switch (op) {
        case ExprOp::BitAnd: return Value::ofInt(a & b);
        case ExprOp::BitOr: return Value::ofInt(a | b);
        case ExprOp::BitXor: return Value::ofInt(a ^ b);
        default: break;
    }
    if (b < 0 || b > 63)
        cannotApply(op, left, right, "shift count out of range");
    if (op == ExprOp::ShiftRight)
        return Value::ofInt(a >> b);
    uint64_t shifted = static_cast<uint64_t>(a) << b;
    return Value::ofInt(checked(static_cast<int64_t>(shifted) >> b != a, static_cast<int64_t>(shifted), op, left, right));
}

Value comparison(ExprOp op, const Value& left, const Value& right)
{
    if (left.type() == ValueType::String && right.type() == ValueType::String)
        return Value::ofBool(compare(op, left.stringValue(), right.stringValue()));
    bool equality = op == ExprOp::Eq || op == ExprOp::Ne;
    if (equality && left.type() == ValueType::Bool && right.type() == ValueType::Bool)
        return Value::ofBool(compare(op, left.boolValue(), right.boolValue()));
    requireNumbers(op, left, right);
    Value r = toCommonUnit(left, right, op);
    if (bothInts(left, r))
        return Value::ofBool(compare(op, left.intValue(), r.intValue()));
    return Value::ofBool(compare(op, left.doubleValue(), r.doubleValue()));
}

}  // namespace

Value toCommonUnit(const Value& left, const Value& right, ExprOp op)
{
    if (left.unit() == right.unit())
        return right;
    if (left.unit().empty() || right.unit().empty() || !unitsCompatible(right.unit(), left.unit()))
        cannotApply(op, left, right, "incompatible units");
    return convertUnit(right, left.unit());
}

Value applyUnary(ExprOp op, const Value& operand)
{
    if (op == ExprOp::Not)
        return Value::ofBool(!operand.boolValue());
    if (op == ExprOp::BitNot) {
        if (operand.type() != ValueType::Int || !operand.unit().empty())
            throw NedError("cannot apply '~' to " + operand.str() + ": dimensionless integer expected");
        return Value::ofInt(~operand.intValue());
    }
    if (!operand.isNumeric())
        throw NedError("cannot apply '-' to " + operand.str());
    if (operand.type() == ValueType::Double)
        return Value::doubleLike(-operand.doubleValue(), operand);
    if (operand.intValue() == std::numeric_limits<int64_t>::min())
        throw NedError("cannot apply '-' to " + operand.str() + ": integer overflow");
    return Value::intLike(-operand.intValue(), operand);
}

Value applyBinary(ExprOp op, const Value& left, const Value& right)
{
    switch (op) {
        case ExprOp::Add:
        case ExprOp::Sub: return addOrSubtract(op, left, right);
        case ExprOp::Mul: return multiply(left, right);
        case ExprOp::Div: return divide(left, right);
        case ExprOp::Mod: return modulo(left, right);
        case ExprOp::Pow: return power(left, right);
        case ExprOp::BitAnd:
        case ExprOp::BitOr:
        case ExprOp::BitXor:
        case ExprOp::ShiftLeft:
        case ExprOp::ShiftRight: return bitwise(op, left, right);
        default: return comparison(op, left, right);
    }
}

}  // namespace ned
}  // namespace omnetpp
