// The `constraint` of a parameter study: a small expression over iteration
// variables (`$x < $n && $mode != "fast"`) deciding which combinations
// become runs. It is parsed once and evaluated for every combination, so
// parsing and evaluation are kept apart.
//
// Operands: numbers, "strings", true/false, $name, ${name} and bare names,
// all three of the latter naming variables. Operators, loosest first:
// ?:  ||/or  &&/and  == !=  < <= > >=  + -  * / %  ^  unary - !/not.
#ifndef OMNETPP_CONFIG_CONSTRAINTEXPRESSION_H
#define OMNETPP_CONFIG_CONSTRAINTEXPRESSION_H

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace omnetpp::config {

class ConstraintExpression
{
  public:
    // Given a variable name, the variable's value as ini text, or nullopt.
    using Lookup = std::function<std::optional<std::string>(const std::string&)>;

    // Throws std::invalid_argument on a syntax error.
    explicit ConstraintExpression(const std::string& text);
    ~ConstraintExpression();
    ConstraintExpression(ConstraintExpression&&) noexcept;
    ConstraintExpression& operator=(ConstraintExpression&&) noexcept;

    // Throws std::invalid_argument on unknown variables and type errors.
    bool evaluate(const Lookup& lookup) const;

    struct Node;

  private:
    std::unique_ptr<Node> root;
};

}  // namespace omnetpp::config

#endif
