// Parsing of expressions, both inside network description files and on
// their own: the values in configuration files are expressions of the same
// language and go through the same code.
#ifndef OMNETPP_NED_EXPRESSIONPARSER_H
#define OMNETPP_NED_EXPRESSIONPARSER_H

#include <string>

#include "ned/nedexpression.h"
#include "ned/tokencursor.h"

namespace omnetpp {
namespace ned {

// Deeper trees are rejected ("expression nested too deeply") so that neither
// parsing nor evaluation can run out of stack, whatever the input.
constexpr int MAX_EXPRESSION_DEPTH = 256;

// Parses `text` as one complete expression; `file` and `line` are where the
// text was written. Throws NedError.
ExpressionPtr parseExpression(const std::string& text, const std::string& file, int line);

// The same for a configuration's expressions over iteration variables,
// which name them as $name or ${name} as well as plainly (all three read
// as the identifier name).
ExpressionPtr parseExpressionWithVariables(const std::string& text, const std::string& file, int line);

// Parses one expression at the cursor and leaves the cursor after it.
ExpressionPtr parseExpression(TokenCursor& cursor);

}  // namespace ned
}  // namespace omnetpp

#endif
