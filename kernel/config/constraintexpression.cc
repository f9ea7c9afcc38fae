// Parser and evaluator of constraint expressions (recursive descent over a
// small tree).
#include "config/constraintexpression.h"

#include "config/optionvalues.h"
#include "config/textutils.h"

#include <cctype>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace omnetpp::config {

struct ConstraintExpression::Node
{
    enum class Kind { Number, String, Bool, Variable, Unary, Binary, Conditional };
    Kind kind;
    std::string text;  // operator, variable name or string value
    double number = 0;
    std::vector<std::unique_ptr<Node>> operands;
};

using Node = ConstraintExpression::Node;
using NodePtr = std::unique_ptr<Node>;

namespace {

NodePtr makeNode(Node::Kind kind, std::string text = {}, double number = 0)
{
    auto node = std::make_unique<Node>();
    node->kind = kind;
    node->text = std::move(text);
    node->number = number;
    return node;
}

NodePtr makeOperator(Node::Kind kind, const std::string& op, std::vector<NodePtr> operands)
{
    NodePtr node = makeNode(kind, op);
    node->operands = std::move(operands);
    return node;
}

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

class Parser
{
  public:
    explicit Parser(const std::string& source) : text(source) {}

    NodePtr parseAll()
    {
        NodePtr root = conditional();
        skipBlanks();
        if (pos != text.size())
            fail("unexpected \"" + text.substr(pos) + "\"");
        return root;
    }

  private:
    // Binary levels, loosest first; each entry lists the level's operators.
    // Longer operators come before their prefixes.
    static const std::vector<std::vector<std::string>>& levels()
    {
        static const std::vector<std::vector<std::string>> table = {
            {"||", "or"}, {"&&", "and"}, {"==", "!="}, {"<=", ">=", "<", ">"}, {"+", "-"}, {"*", "/", "%"},
        };
        return table;
    }

    [[noreturn]] void fail(const std::string& what) const { throw std::invalid_argument("syntax error in constraint: " + what); }

    void skipBlanks()
    {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
    }

    bool accept(const std::string& op)
    {
        skipBlanks();
        if (text.compare(pos, op.size(), op) != 0)
            return false;
        bool word = isNameChar(op[0]);
        if (word && pos + op.size() < text.size() && isNameChar(text[pos + op.size()]))
            return false;
        pos += op.size();
        return true;
    }

    // Guards the recursion, so that absurd nesting is an error and not a
    // stack overflow.
    struct DepthGuard
    {
        explicit DepthGuard(Parser& p) : parser(p)
        {
            if (++parser.depth > MAX_DEPTH)
                parser.fail("expression is nested too deeply");
        }
        ~DepthGuard() { --parser.depth; }
        Parser& parser;
    };
    static constexpr int MAX_DEPTH = 200;

    NodePtr conditional()
    {
        DepthGuard guard(*this);
        NodePtr condition = binary(0);
        if (!accept("?"))
            return condition;
        NodePtr yes = conditional();
        if (!accept(":"))
            fail("missing ':' after '?'");
        std::vector<NodePtr> operands;
        operands.push_back(std::move(condition));
        operands.push_back(std::move(yes));
        operands.push_back(conditional());
        return makeOperator(Node::Kind::Conditional, "?:", std::move(operands));
    }

    NodePtr binary(size_t level)
    {
        if (level == levels().size())
            return power();
        NodePtr left = binary(level + 1);
        for (;;) {
            const std::string *found = nullptr;
            for (const std::string& op : levels()[level])
                if (accept(op)) {
                    found = &op;
                    break;
                }
            if (!found)
                return left;
            std::vector<NodePtr> operands;
            operands.push_back(std::move(left));
            operands.push_back(binary(level + 1));
            left = makeOperator(Node::Kind::Binary, *found, std::move(operands));
        }
    }

    NodePtr power()
    {
        NodePtr base = unary();
        if (!accept("^"))
            return base;
        std::vector<NodePtr> operands;
        operands.push_back(std::move(base));
        operands.push_back(power());
        return makeOperator(Node::Kind::Binary, "^", std::move(operands));
    }

    NodePtr unary()
    {
        DepthGuard guard(*this);
        skipBlanks();
        for (const char *op : {"-", "!", "not"}) {
            // "!=" is not a negation
            if (std::string(op) == "!" && text.compare(pos, 2, "!=") == 0)
                continue;
            if (accept(op)) {
                std::vector<NodePtr> operands;
                operands.push_back(unary());
                return makeOperator(Node::Kind::Unary, op[0] == '-' ? "-" : "!", std::move(operands));
            }
        }
        return primary();
    }

    std::string name()
    {
        size_t start = pos;
        while (pos < text.size() && isNameChar(text[pos]))
            ++pos;
        if (pos == start)
            fail("expected a variable name");
        return text.substr(start, pos - start);
    }

    NodePtr variable()
    {
        if (!accept("{"))
            return makeNode(Node::Kind::Variable, name());
        skipBlanks();
        std::string n = name();
        if (!accept("}"))
            fail("missing '}'");
        return makeNode(Node::Kind::Variable, n);
    }

    NodePtr number()
    {
        size_t used = 0;
        double value = 0;
        try {
            value = std::stod(text.substr(pos), &used);
        }
        catch (const std::exception&) {
            fail("malformed number");
        }
        pos += used;
        return makeNode(Node::Kind::Number, {}, value);
    }

    NodePtr string()
    {
        size_t close = pos + 1;
        while (close < text.size() && text[close] != '"')
            close += text[close] == '\\' ? 2 : 1;
        if (close >= text.size())
            fail("unterminated string");
        std::string literal = text.substr(pos, close + 1 - pos);
        pos = close + 1;
        return makeNode(Node::Kind::String, unquote(literal));
    }

    NodePtr primary()
    {
        skipBlanks();
        if (pos == text.size())
            fail("unexpected end of expression");
        char c = text[pos];
        if (accept("(")) {
            NodePtr inner = conditional();
            if (!accept(")"))
                fail("missing ')'");
            return inner;
        }
        if (accept("$"))
            return variable();
        if (std::isdigit(static_cast<unsigned char>(c)) || c == '.')
            return number();
        if (c == '"')
            return string();
        if (accept("true"))
            return makeNode(Node::Kind::Bool, "true");
        if (accept("false"))
            return makeNode(Node::Kind::Bool, "false");
        if (isNameChar(c))
            return makeNode(Node::Kind::Variable, name());
        fail("unexpected \"" + text.substr(pos) + "\"");
    }

    const std::string& text;
    size_t pos = 0;
    int depth = 0;
};

struct Value
{
    enum class Type { Number, String, Bool } type;
    double number = 0;
    std::string text;
    bool flag = false;
};

Value fromIniText(const std::string& text)
{
    if (isQuoted(text))
        return Value{Value::Type::String, 0, unquote(text), false};
    if (text == "true" || text == "false")
        return Value{Value::Type::Bool, 0, {}, text == "true"};
    try {
        return Value{Value::Type::Number, parseDouble(text), {}, false};
    }
    catch (const std::invalid_argument&) {
        return Value{Value::Type::String, 0, text, false};
    }
}

[[noreturn]] void typeError(const std::string& op)
{
    throw std::invalid_argument("constraint: operands of \"" + op + "\" have unsuitable types");
}

Value evaluateNode(const Node& node, const ConstraintExpression::Lookup& lookup);

bool evaluateBool(const Node& node, const ConstraintExpression::Lookup& lookup, const std::string& op)
{
    Value v = evaluateNode(node, lookup);
    if (v.type != Value::Type::Bool)
        typeError(op);
    return v.flag;
}

Value boolValue(bool b) { return Value{Value::Type::Bool, 0, {}, b}; }
Value numberValue(double d) { return Value{Value::Type::Number, d, {}, false}; }

template<typename T>
Value compare(const std::string& op, const T& a, const T& b)
{
    if (op == "==")
        return boolValue(a == b);
    if (op == "!=")
        return boolValue(a != b);
    if (op == "<")
        return boolValue(a < b);
    if (op == "<=")
        return boolValue(a <= b);
    if (op == ">")
        return boolValue(a > b);
    return boolValue(a >= b);
}

bool isComparison(const std::string& op) { return op == "==" || op == "!=" || op == "<" || op == "<=" || op == ">" || op == ">="; }

Value arithmetic(const std::string& op, double a, double b)
{
    if (op == "+")
        return numberValue(a + b);
    if (op == "-")
        return numberValue(a - b);
    if (op == "*")
        return numberValue(a * b);
    if (op == "/")
        return numberValue(a / b);
    if (op == "%")
        return numberValue(std::fmod(a, b));
    return numberValue(std::pow(a, b));
}

Value evaluateBinary(const Node& node, const ConstraintExpression::Lookup& lookup)
{
    const std::string& op = node.text;
    if (op == "||" || op == "or")
        return boolValue(evaluateBool(*node.operands[0], lookup, op) || evaluateBool(*node.operands[1], lookup, op));
    if (op == "&&" || op == "and")
        return boolValue(evaluateBool(*node.operands[0], lookup, op) && evaluateBool(*node.operands[1], lookup, op));
    Value a = evaluateNode(*node.operands[0], lookup);
    Value b = evaluateNode(*node.operands[1], lookup);
    if (a.type != b.type)
        typeError(op);
    if (a.type == Value::Type::String && op == "+")
        return Value{Value::Type::String, 0, a.text + b.text, false};
    if (isComparison(op) && a.type == Value::Type::String)
        return compare(op, a.text, b.text);
    if ((op == "==" || op == "!=") && a.type == Value::Type::Bool)
        return compare(op, a.flag, b.flag);
    if (a.type != Value::Type::Number)
        typeError(op);
    return isComparison(op) ? compare(op, a.number, b.number) : arithmetic(op, a.number, b.number);
}

Value evaluateNode(const Node& node, const ConstraintExpression::Lookup& lookup)
{
    switch (node.kind) {
        case Node::Kind::Number: return numberValue(node.number);
        case Node::Kind::String: return Value{Value::Type::String, 0, node.text, false};
        case Node::Kind::Bool: return boolValue(node.text == "true");
        case Node::Kind::Variable: {
            std::optional<std::string> text = lookup(node.text);
            if (!text)
                throw std::invalid_argument("constraint: unknown variable \"" + node.text + "\"");
            return fromIniText(*text);
        }
        case Node::Kind::Unary: {
            if (node.text == "!")
                return boolValue(!evaluateBool(*node.operands[0], lookup, "!"));
            Value v = evaluateNode(*node.operands[0], lookup);
            if (v.type != Value::Type::Number)
                typeError("-");
            return numberValue(-v.number);
        }
        case Node::Kind::Binary: return evaluateBinary(node, lookup);
        case Node::Kind::Conditional:
            return evaluateBool(*node.operands[0], lookup, "?:") ? evaluateNode(*node.operands[1], lookup)
                                                                 : evaluateNode(*node.operands[2], lookup);
    }
    throw std::logic_error("unreachable");
}

}  // namespace

ConstraintExpression::ConstraintExpression(const std::string& text) : root(Parser(text).parseAll()) {}
ConstraintExpression::~ConstraintExpression() = default;
ConstraintExpression::ConstraintExpression(ConstraintExpression&&) noexcept = default;
ConstraintExpression& ConstraintExpression::operator=(ConstraintExpression&&) noexcept = default;

bool ConstraintExpression::evaluate(const Lookup& lookup) const
{
    Value result = evaluateNode(*root, lookup);
    if (result.type != Value::Type::Bool)
        throw std::invalid_argument("constraint must be a boolean expression");
    return result.flag;
}

}  // namespace omnetpp::config
