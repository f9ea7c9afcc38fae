// Plain-number forms of loop expressions, with the evaluator's rules for
// dimensionless operands.
#include "ned/numericform.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "ned/nedfunctions.h"
#include "ned/valuearithmetic.h"

namespace omnetpp {
namespace ned {

namespace {

using Kind = PlainValue::Kind;

PlainValue ofInt(int64_t i)
{
    PlainValue v;
    v.i = i;
    return v;
}

PlainValue ofDouble(double d)
{
    PlainValue v;
    v.kind = Kind::Double;
    v.d = d;
    return v;
}

PlainValue ofBool(bool b)
{
    PlainValue v;
    v.kind = Kind::Bool;
    v.b = b;
    return v;
}

// A value of the language as a plain one: numbers without a unit and bools.
bool plain(const Value& value, PlainValue& out)
{
    switch (value.type()) {
        case ValueType::Bool: out = ofBool(value.boolValue()); return true;
        case ValueType::Int:
            if (!value.unit().empty())
                return false;
            out = ofInt(value.intValue());
            return true;
        case ValueType::Double:
            if (!value.unit().empty())
                return false;
            out = ofDouble(value.doubleValue());
            return true;
        case ValueType::String: break;
    }
    return false;
}

double asDouble(const PlainValue& v) { return v.kind == Kind::Int ? static_cast<double>(v.i) : v.d; }

bool isNumber(const PlainValue& v) { return v.kind != Kind::Bool; }

// Whether evaluating the subtree may give another value next time in the
// same context: what the evaluator does not remember in its memo.
bool varies(const ExprNode& node, EvalContext& context, const LoopScope *loops)
{
    switch (node.kind) {
        case ExprKind::Identifier:
            if (loops && loops->find(node.name))
                return true;
            return !context.isFixedParameter(node.name);
        case ExprKind::Member:
        case ExprKind::Sizeof: return true;
        case ExprKind::Call:
            if (node.function && node.function->draws)
                return true;
            break;
        case ExprKind::Literal:
        case ExprKind::Index:
        case ExprKind::Unary:
        case ExprKind::Binary:
        case ExprKind::Conditional: break;
    }
    for (const auto& operand : node.operands)
        if (varies(*operand, context, loops))
            return true;
    return false;
}

// `a op b` as the evaluator computes it for dimensionless operands; false
// where the evaluator would report an error.
bool binary(ExprOp op, const PlainValue& a, const PlainValue& b, PlainValue& out)
{
    bool ints = a.kind == Kind::Int && b.kind == Kind::Int;
    bool numbers = isNumber(a) && isNumber(b);
    int64_t r;
    switch (op) {
        case ExprOp::Add:
        case ExprOp::Sub:
        case ExprOp::Mul:
            if (ints) {
                bool overflow = op == ExprOp::Add   ? __builtin_add_overflow(a.i, b.i, &r)
                                : op == ExprOp::Sub ? __builtin_sub_overflow(a.i, b.i, &r)
                                                    : __builtin_mul_overflow(a.i, b.i, &r);
                out = ofInt(r);
                return !overflow;
            }
            if (!numbers)
                return false;
            out = ofDouble(op == ExprOp::Add   ? asDouble(a) + asDouble(b)
                           : op == ExprOp::Sub ? asDouble(a) - asDouble(b)
                                               : asDouble(a) * asDouble(b));
            return true;
        case ExprOp::Div: out = ofDouble(asDouble(a) / asDouble(b)); return numbers;
        case ExprOp::Mod:
            if (!ints || b.i == 0)
                return false;
            out = ofInt(b.i == -1 ? 0 : a.i % b.i);
            return true;
        case ExprOp::Pow: out = ofDouble(std::pow(asDouble(a), asDouble(b))); return numbers;
        case ExprOp::BitAnd:
        case ExprOp::BitOr:
        case ExprOp::BitXor: out = ofInt(op == ExprOp::BitAnd ? a.i & b.i : op == ExprOp::BitOr ? a.i | b.i : a.i ^ b.i); return ints;
        case ExprOp::ShiftLeft:
        case ExprOp::ShiftRight: {
            if (!ints || b.i < 0 || b.i > 63)
                return false;
            if (op == ExprOp::ShiftRight) {
                out = ofInt(a.i >> b.i);
                return true;
            }
            auto shifted = static_cast<int64_t>(static_cast<uint64_t>(a.i) << b.i);
            out = ofInt(shifted);
            return shifted >> b.i == a.i;
        }
        case ExprOp::Eq:
        case ExprOp::Ne:
        case ExprOp::Lt:
        case ExprOp::Le:
        case ExprOp::Gt:
        case ExprOp::Ge:
            if (a.kind == Kind::Bool && b.kind == Kind::Bool && (op == ExprOp::Eq || op == ExprOp::Ne)) {
                out = ofBool(compare(op, a.b, b.b));
                return true;
            }
            if (!numbers)
                return false;
            out = ofBool(ints ? compare(op, a.i, b.i) : compare(op, asDouble(a), asDouble(b)));
            return true;
        default: return false;  // the logical operators are taken apart by the caller
    }
}

bool unary(ExprOp op, const PlainValue& a, PlainValue& out)
{
    switch (op) {
        case ExprOp::Not: out = ofBool(!a.b); return a.kind == Kind::Bool;
        case ExprOp::BitNot: out = ofInt(~a.i); return a.kind == Kind::Int;
        case ExprOp::Neg:
            if (a.kind == Kind::Double) {
                out = ofDouble(-a.d);
                return true;
            }
            out = ofInt(a.kind == Kind::Int && a.i != std::numeric_limits<int64_t>::min() ? -a.i : 0);
            return a.kind == Kind::Int && a.i != std::numeric_limits<int64_t>::min();
        default: return false;
    }
}

// int(): bools count 0 and 1, a double is rounded down and must fit
bool toInt(const PlainValue& a, PlainValue& out)
{
    if (a.kind != Kind::Double) {
        out = ofInt(a.kind == Kind::Bool ? (a.b ? 1 : 0) : a.i);
        return true;
    }
    double d = std::floor(a.d);
    if (!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
        return false;
    out = ofInt(static_cast<int64_t>(d));
    return true;
}

}  // namespace

std::optional<NumericForm> NumericForm::of(const Expression& expr, EvalContext& context, const LoopScope *loops)
{
    NumericForm form;
    bool possible = true;
    form.add(expr.root(), context, loops, possible);
    if (!possible)
        return std::nullopt;
    return form;
}

int NumericForm::add(const ExprNode& node, EvalContext& context, const LoopScope *loops, bool& possible)
{
    Node made;
    if (!varies(node, context, loops)) {
        made.kind = node.kind == ExprKind::Literal ? Node::Kind::Literal : Node::Kind::Fixed;
        made.number = node.number;
        if (node.kind == ExprKind::Literal)
            possible = possible && plain(node.literal, made.literal);
    } else {
        switch (node.kind) {
            case ExprKind::Identifier: {
                made.kind = Node::Kind::LoopVariable;
                const LoopScope *binding = loops ? loops->find(node.name) : nullptr;
                if (!binding)
                    possible = false;  // a parameter that may change
                for (const LoopScope *scope = loops; binding && scope != binding; scope = scope->outer)
                    ++made.hops;
                break;
            }
            case ExprKind::Unary: made.kind = Node::Kind::Unary; break;
            case ExprKind::Binary: made.kind = Node::Kind::Binary; break;
            case ExprKind::Conditional: made.kind = Node::Kind::Conditional; break;
            case ExprKind::Call:
                made.kind = Node::Kind::ToInt;
                possible = possible && std::strcmp(node.name.c_str(), "int") == 0;
                break;
            case ExprKind::Literal:
            case ExprKind::Index:
            case ExprKind::Member:
            case ExprKind::Sizeof: possible = false; break;
        }
        made.op = node.op;
        for (size_t k = 0; k < node.operands.size() && k < 3 && possible; ++k)
            made.operands[k] = add(*node.operands[k], context, loops, possible);
    }
    nodes.push_back(made);
    return static_cast<int>(nodes.size()) - 1;
}

NumericForm::Outcome NumericForm::evaluate(const LoopScope *loops, const std::vector<MemoEntry>& entries, PlainValue& result) const
{
    return run(static_cast<int>(nodes.size()) - 1, loops, entries, result);
}

NumericForm::Outcome NumericForm::run(int at, const LoopScope *loops, const std::vector<MemoEntry>& entries, PlainValue& result) const
{
    Node& node = nodes[static_cast<size_t>(at)];
    PlainValue a, b;
    Outcome outcome;
    auto operand = [&](int k, PlainValue& value) { return outcome = run(node.operands[k], loops, entries, value); };
    switch (node.kind) {
        case Node::Kind::Literal: result = node.literal; return Outcome::Value;
        case Node::Kind::Fixed: {
            const MemoEntry& entry = entries[static_cast<size_t>(node.number)];
            if (!entry.fixed)
                return Outcome::NotNow;
            if (!plain(entry.value, node.literal))
                return Outcome::Never;
            node.kind = Node::Kind::Literal;
            result = node.literal;
            return Outcome::Value;
        }
        case Node::Kind::LoopVariable: {
            const LoopScope *scope = loops;
            for (int k = 0; k < node.hops; ++k)
                scope = scope->outer;
            result = ofInt(scope->value);
            return Outcome::Value;
        }
        case Node::Kind::Unary:
            if (operand(0, a) != Outcome::Value)
                return outcome;
            return unary(node.op, a, result) ? Outcome::Value : Outcome::NotNow;
        case Node::Kind::ToInt:
            if (operand(0, a) != Outcome::Value)
                return outcome;
            return toInt(a, result) ? Outcome::Value : Outcome::NotNow;
        case Node::Kind::Conditional:
            if (operand(0, a) != Outcome::Value)
                return outcome;
            if (a.kind != Kind::Bool)
                return Outcome::NotNow;
            return run(node.operands[a.b ? 1 : 2], loops, entries, result);
        case Node::Kind::Binary:
            if (operand(0, a) != Outcome::Value)
                return outcome;
            if (node.op == ExprOp::And || node.op == ExprOp::Or || node.op == ExprOp::Xor) {
                if (a.kind != Kind::Bool)
                    return Outcome::NotNow;
                if ((node.op == ExprOp::And && !a.b) || (node.op == ExprOp::Or && a.b)) {
                    result = a;
                    return Outcome::Value;
                }
                if (operand(1, b) != Outcome::Value)
                    return outcome;
                if (b.kind != Kind::Bool)
                    return Outcome::NotNow;
                result = ofBool(node.op == ExprOp::Xor ? a.b != b.b : b.b);
                return Outcome::Value;
            }
            if (operand(1, b) != Outcome::Value)
                return outcome;
            return binary(node.op, a, b, result) ? Outcome::Value : Outcome::NotNow;
    }
    return Outcome::NotNow;
}

}  // namespace ned
}  // namespace omnetpp
