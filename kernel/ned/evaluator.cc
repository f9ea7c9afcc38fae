// Tree-walking evaluation. Each node kind has one small function; the tree
// height is bounded by the parser, so recursion here is safe.
#include "ned/evaluator.h"

#include "ned/nederror.h"
#include "ned/nedfunctions.h"
#include "ned/valuearithmetic.h"

namespace omnetpp {
namespace ned {

namespace {

int64_t dimensionlessInteger(const Value& v)
{
    if (!v.unit().empty())
        throw NedError("expected a dimensionless integer but got " + v.str());
    return v.intValue();
}

class Evaluation
{
  public:
    Evaluation(EvalContext& context, const LoopScope *loops, std::vector<ExpressionMemo::Entry> *memo)
        : context(context), loops(loops), memo(memo)
    {}

    // With a memo, a node's value is remembered once it is known to read
    // nothing that varies; `varies` tells the caller about its subtree.
    Value eval(const ExprNode& node)
    {
        if (!memo || node.kind == ExprKind::Literal)
            return compute(node);
        ExpressionMemo::Entry& entry = (*memo)[static_cast<size_t>(node.number)];
        if (entry.fixed)
            return entry.value;
        bool outerVaries = varies;
        varies = false;
        Value value = compute(node);
        if (!varies) {
            entry.fixed = true;
            entry.value = value;
        }
        varies = varies || outerVaries;
        return value;
    }

  private:
    EvalContext& context;
    const LoopScope *loops;
    std::vector<ExpressionMemo::Entry> *memo;  // the entries of the expression evaluated
    bool varies = false;                       // something evaluated since the innermost memoised node varies

    Value compute(const ExprNode& node)
    {
        switch (node.kind) {
            case ExprKind::Literal: return node.literal;
            case ExprKind::Identifier: return identifier(node.name);
            case ExprKind::Index: return Value::ofInt(context.index());
            case ExprKind::Member: varies = true; return member(node);
            case ExprKind::Sizeof: varies = true; return Value::ofInt(context.sizeOf(node.name));
            case ExprKind::Unary: return applyUnary(node.op, eval(*node.operands[0]));
            case ExprKind::Binary: return binary(node);
            case ExprKind::Conditional: return conditional(node);
            case ExprKind::Call: return call(node);
        }
        throw NedError("unknown expression node");
    }

    Value identifier(const std::string& name)
    {
        if (const LoopScope *binding = loops ? loops->find(name) : nullptr) {
            varies = true;
            return Value::ofInt(binding->value);
        }
        Value value = context.parameter(name);
        if (memo && !context.isFixedParameter(name))
            varies = true;
        return value;
    }

    Value member(const ExprNode& node)
    {
        if (node.name == "this")
            return context.thisParameter(node.member);
        if (node.operands.empty())
            return context.submoduleParameter(node.name, nullptr, node.member);
        int64_t index = dimensionlessInteger(eval(*node.operands[0]));
        return context.submoduleParameter(node.name, &index, node.member);
    }

    Value binary(const ExprNode& node)
    {
        Value left = eval(*node.operands[0]);
        if (node.op == ExprOp::And && !left.boolValue())
            return left;
        if (node.op == ExprOp::Or && left.boolValue())
            return left;
        Value right = eval(*node.operands[1]);
        if (node.op == ExprOp::And || node.op == ExprOp::Or)
            return Value::ofBool(right.boolValue());
        if (node.op == ExprOp::Xor)
            return Value::ofBool(left.boolValue() != right.boolValue());
        return applyBinary(node.op, left, right);
    }

    Value conditional(const ExprNode& node)
    {
        bool condition = eval(*node.operands[0]).boolValue();
        return eval(*node.operands[condition ? 1 : 2]);
    }

    // Index expressions call int() once per loop iteration, so the
    // arguments stay on the stack (the parser checked their number).
    Value call(const ExprNode& node)
    {
        Value args[MAX_FUNCTION_ARGUMENTS];
        size_t count = node.operands.size();
        for (size_t k = 0; k < count; ++k)
            args[k] = eval(*node.operands[k]);
        if (node.function->draws)
            varies = true;
        return node.function->apply(Arguments(args, count), context);
    }
};

}  // namespace

namespace {
Value evaluateWith(const Expression& expr, EvalContext& context, const LoopScope *loops, std::vector<ExpressionMemo::Entry> *entries)
{
    try {
        return Evaluation(context, loops, entries).eval(expr.root());
    }
    catch (const NedError& e) {
        throw e.withLocation(expr.location());
    }
}

// The value from the expression's plain-number form, when it has one that
// answers this time. The form is made at the first evaluation, which
// remembers the fixed parts the form reads from then on.
bool plainValueOf(const Expression& expr, EvalContext& context, const LoopScope *loops, ExpressionMemo::Record& record, PlainValue& result)
{
    if (!record.formTried) {
        record.formTried = true;
        record.form = NumericForm::of(expr, context, loops);
        return false;
    }
    if (!record.form)
        return false;
    NumericForm::Outcome outcome = record.form->evaluate(loops, record.entries, result);
    if (outcome == NumericForm::Outcome::Never)
        record.form.reset();
    return outcome == NumericForm::Outcome::Value;
}

Value valueOf(const PlainValue& v)
{
    switch (v.kind) {
        case PlainValue::Kind::Int: return Value::ofInt(v.i);
        case PlainValue::Kind::Double: return Value::ofDouble(v.d);
        case PlainValue::Kind::Bool: break;
    }
    return Value::ofBool(v.b);
}

// The memo's plain-number form of an expression's value, where it has one;
// callers that want an int or a bool take it from there without a Value.
struct PlainFirst
{
    ExpressionMemo::Record *record = nullptr;
    PlainValue plain;
    bool known = false;
};

PlainFirst plainFirst(const Expression& expr, EvalContext& context, const LoopScope *loops, ExpressionMemo *memo)
{
    PlainFirst first;
    first.record = memo ? &memo->recordOf(expr) : nullptr;
    first.known = first.record && plainValueOf(expr, context, loops, *first.record, first.plain);
    return first;
}

Value valueOf(const PlainFirst& first, const Expression& expr, EvalContext& context, const LoopScope *loops)
{
    if (first.known)
        return valueOf(first.plain);
    return evaluateWith(expr, context, loops, first.record ? &first.record->entries : nullptr);
}
}  // namespace

Value evaluate(const Expression& expr, EvalContext& context, const LoopScope *loops, ExpressionMemo *memo)
{
    return valueOf(plainFirst(expr, context, loops, memo), expr, context, loops);
}

int64_t evaluateInt(const Expression& expr, EvalContext& context, const LoopScope *loops, ExpressionMemo *memo)
{
    PlainFirst first = plainFirst(expr, context, loops, memo);
    if (first.known && first.plain.kind == PlainValue::Kind::Int)
        return first.plain.i;
    Value v = valueOf(first, expr, context, loops);
    try {
        return dimensionlessInteger(v);
    }
    catch (const NedError& e) {
        throw e.withLocation(expr.location());
    }
}

bool evaluateBool(const Expression& expr, EvalContext& context, const LoopScope *loops, ExpressionMemo *memo)
{
    PlainFirst first = plainFirst(expr, context, loops, memo);
    if (first.known && first.plain.kind == PlainValue::Kind::Bool)
        return first.plain.b;
    Value v = valueOf(first, expr, context, loops);
    if (v.type() != ValueType::Bool)
        throw NedError(expr.location(), "expected a bool value but got " + v.str());
    return v.boolValue();
}

namespace {
template<typename Predicate>
bool anyNode(const Expression& expr, Predicate matches)
{
    std::vector<const ExprNode *> stack{&expr.root()};
    while (!stack.empty()) {
        const ExprNode *node = stack.back();
        stack.pop_back();
        if (matches(*node))
            return true;
        for (const auto& operand : node->operands)
            stack.push_back(operand.get());
    }
    return false;
}
}  // namespace

bool drawsRandomNumbers(const Expression& expr)
{
    return anyNode(expr, [](const ExprNode& node) {
        if (node.kind != ExprKind::Call)
            return false;
        const NedFunction *function = findFunction(node.name);
        return function && function->draws;
    });
}

bool readsSubmoduleParameters(const Expression& expr)
{
    return anyNode(expr, [](const ExprNode& node) { return node.kind == ExprKind::Member && node.name != "this"; });
}

}  // namespace ned
}  // namespace omnetpp
