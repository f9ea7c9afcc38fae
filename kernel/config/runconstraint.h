// The `constraint` of a parameter study: an expression of the network
// description language over the iteration variables (`$x < $n && $mode !=
// "fast"`) deciding which combinations become runs. A variable is named as
// $x, ${x} or x; its value is its text read as an expression (so 2, 1.5s,
// "fast" and true keep their types), or the text itself as a string when it
// is not one. It is parsed once and evaluated for every combination.
#ifndef OMNETPP_CONFIG_RUNCONSTRAINT_H
#define OMNETPP_CONFIG_RUNCONSTRAINT_H

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "config/configerror.h"
#include "ned/nedexpression.h"
#include "ned/nedvalue.h"

namespace omnetpp::config {

class RunConstraint
{
  public:
    // Given a variable name, the variable's value as ini text, or nullopt.
    using Lookup = std::function<std::optional<std::string>(const std::string&)>;

    // Throws ConfigError at `where` on a syntax error.
    RunConstraint(const std::string& text, const SourceLocation& where);

    // Whether the combination the lookup gives is a run; throws ConfigError at
    // the constraint on unknown variables, type errors and a result that is
    // not a bool.
    bool accepts(const Lookup& lookup) const;

  private:
    ned::ExpressionPtr expression;
    SourceLocation where;
    // Variable texts already read as values: every combination reads them again.
    mutable std::unordered_map<std::string, ned::Value> values;
};

}  // namespace omnetpp::config

#endif
