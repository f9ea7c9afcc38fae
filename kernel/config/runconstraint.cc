// Constraints evaluated by the network description's expression evaluator,
// with the iteration variables standing where its parameters would.
#include "config/runconstraint.h"

#include "ned/evalcontext.h"
#include "ned/evaluator.h"
#include "ned/expressionparser.h"
#include "ned/nederror.h"

namespace omnetpp::config {

namespace {

[[noreturn]] void notInAConstraint(const std::string& what)
{
    throw ned::NedError(what + " cannot be used in a constraint, which sees the iteration variables only");
}

// What a constraint's expression sees: the variables, or (to read a
// variable's value) nothing at all.
class VariableContext : public ned::EvalContext
{
  public:
    // `values`: the values of variable texts read so far, for all evaluations.
    VariableContext(const RunConstraint::Lookup *lookup, std::unordered_map<std::string, ned::Value> *values)
        : lookup(lookup), values(values)
    {}

    ned::Value parameter(const std::string& name) override
    {
        std::optional<std::string> text = lookup ? (*lookup)(name) : std::nullopt;
        if (!text)
            throw ned::NedError("unknown iteration variable '" + name + "'");
        auto known = values->find(*text);
        if (known == values->end())
            known = values->emplace(*text, valueOf(*text)).first;
        return known->second;
    }
    ned::Value thisParameter(const std::string& name) override { notInAConstraint("'this." + name + "'"); }
    ned::Value submoduleParameter(const std::string& submodule, const int64_t *, const std::string& name) override
    {
        notInAConstraint("'" + submodule + "." + name + "'");
    }
    int64_t index() override { notInAConstraint("'index'"); }
    int64_t sizeOf(const std::string& name) override { notInAConstraint("'sizeof(" + name + ")'"); }
    cRNG *rng(int) override { notInAConstraint("a random function"); }

  private:
    const RunConstraint::Lookup *lookup;
    std::unordered_map<std::string, ned::Value> *values;

    // The value's text as an expression of its own, without variables: a
    // word such as fast is the string "fast".
    ned::Value valueOf(const std::string& text)
    {
        try {
            VariableContext none(nullptr, values);
            return ned::evaluate(*ned::parseExpression(text, "", 0), none);
        }
        catch (const ned::NedError&) {
            return ned::Value::ofString(text);
        }
    }
};

}  // namespace

RunConstraint::RunConstraint(const std::string& text, const SourceLocation& where) : where(where)
{
    try {
        expression = ned::parseExpressionWithVariables(text, where.file, where.line);
    }
    catch (const ned::NedError& e) {
        throw ConfigError(where, "constraint: " + e.message());
    }
}

bool RunConstraint::accepts(const Lookup& lookup) const
{
    VariableContext context(&lookup, &values);
    try {
        return ned::evaluateBool(*expression, context);
    }
    catch (const ned::NedError& e) {
        throw ConfigError(where, "constraint: " + e.message());
    }
}

}  // namespace omnetpp::config
