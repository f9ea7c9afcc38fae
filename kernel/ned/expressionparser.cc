// Recursive-descent expression parser, one function per precedence level,
// loosest first: ?:, ||, ## (logical xor), &&, equality, comparison, |, #
// (bitwise xor), &, << >>, + -, * / %, unary, ^.
// Nesting is counted on the way down and tree height on the way up, so that
// both "((((...))))" and "1+1+...+1" are bounded.
#include "ned/expressionparser.h"

#include <cerrno>
#include <cstdlib>

#include "ned/nederror.h"
#include "ned/nedfunctions.h"
#include "ned/nedunits.h"
#include "ned/valuearithmetic.h"

namespace omnetpp {
namespace ned {

namespace {

using NodePtr = std::unique_ptr<ExprNode>;

struct BinaryLevel
{
    const char *punct;
    ExprOp op;
};

const BinaryLevel OR_OPS[] = {{"||", ExprOp::Or}};
const BinaryLevel XOR_OPS[] = {{"##", ExprOp::Xor}};
const BinaryLevel AND_OPS[] = {{"&&", ExprOp::And}};
const BinaryLevel EQUALITY_OPS[] = {{"==", ExprOp::Eq}, {"!=", ExprOp::Ne}};
const BinaryLevel COMPARISON_OPS[] = {{"<=", ExprOp::Le}, {">=", ExprOp::Ge}, {"<", ExprOp::Lt}, {">", ExprOp::Gt}};
const BinaryLevel BIT_OR_OPS[] = {{"|", ExprOp::BitOr}};
const BinaryLevel BIT_XOR_OPS[] = {{"#", ExprOp::BitXor}};
const BinaryLevel BIT_AND_OPS[] = {{"&", ExprOp::BitAnd}};
const BinaryLevel SHIFT_OPS[] = {{"<<", ExprOp::ShiftLeft}, {">>", ExprOp::ShiftRight}};
const BinaryLevel ADDITIVE_OPS[] = {{"+", ExprOp::Add}, {"-", ExprOp::Sub}};
const BinaryLevel MULTIPLICATIVE_OPS[] = {{"*", ExprOp::Mul}, {"/", ExprOp::Div}, {"%", ExprOp::Mod}};

class ExpressionParser
{
  public:
    ExpressionParser(TokenCursor& cursor, bool namesVariables) : in(cursor), namesVariables(namesVariables) {}

    ExpressionPtr parse()
    {
        size_t begin = in.peek().begin;
        SourceLoc loc = in.loc();
        NodePtr root = parseConditional();
        return std::make_shared<Expression>(std::move(root), loc, in.sourceText(begin, in.lastEnd()));
    }

  private:
    TokenCursor& in;
    bool namesVariables;  // $name and ${name} stand for the identifier name
    int nesting = 0;

    // Counts one level of nesting for the lifetime of a recursive call
    struct Nest
    {
        explicit Nest(ExpressionParser& p) : parser(p)
        {
            if (++parser.nesting > MAX_EXPRESSION_DEPTH)
                parser.in.fail("expression nested too deeply");
        }
        ~Nest() { --parser.nesting; }
        ExpressionParser& parser;
    };

    NodePtr make(ExprKind kind, ExprOp op, std::vector<NodePtr> operands)
    {
        auto node = std::make_unique<ExprNode>();
        node->kind = kind;
        node->op = op;
        for (auto& operand : operands) {
            if (operand->depth + 1 > node->depth)
                node->depth = operand->depth + 1;
            node->operands.push_back(std::move(operand));
        }
        if (node->depth > MAX_EXPRESSION_DEPTH)
            in.fail("expression nested too deeply");
        return node;
    }

    NodePtr makeBinary(ExprOp op, NodePtr left, NodePtr right)
    {
        std::vector<NodePtr> operands;
        operands.push_back(std::move(left));
        operands.push_back(std::move(right));
        return make(ExprKind::Binary, op, std::move(operands));
    }

    NodePtr parseConditional()
    {
        Nest nest(*this);
        NodePtr condition = parseOr();
        if (!in.acceptPunct("?"))
            return condition;
        std::vector<NodePtr> operands;
        operands.push_back(std::move(condition));
        operands.push_back(parseConditional());
        in.expectPunct(":");
        operands.push_back(parseConditional());
        return make(ExprKind::Conditional, ExprOp::None, std::move(operands));
    }

    template<size_t N>
    const BinaryLevel *matchOperator(const BinaryLevel (&ops)[N]) const
    {
        for (const BinaryLevel& level : ops)
            if (in.isPunct(level.punct))
                return &level;
        return nullptr;
    }

    template<size_t N>
    NodePtr parseLeftAssociative(const BinaryLevel (&ops)[N], NodePtr (ExpressionParser::*operand)())
    {
        NodePtr left = (this->*operand)();
        while (const BinaryLevel *level = matchOperator(ops)) {
            in.next();
            left = makeBinary(level->op, std::move(left), (this->*operand)());
        }
        return left;
    }

    NodePtr parseOr() { return parseLeftAssociative(OR_OPS, &ExpressionParser::parseXor); }
    NodePtr parseXor() { return parseLeftAssociative(XOR_OPS, &ExpressionParser::parseAnd); }
    NodePtr parseAnd() { return parseLeftAssociative(AND_OPS, &ExpressionParser::parseEquality); }
    NodePtr parseEquality() { return parseLeftAssociative(EQUALITY_OPS, &ExpressionParser::parseComparison); }
    NodePtr parseComparison() { return parseLeftAssociative(COMPARISON_OPS, &ExpressionParser::parseBitOr); }
    NodePtr parseBitOr() { return parseLeftAssociative(BIT_OR_OPS, &ExpressionParser::parseBitXor); }
    NodePtr parseBitXor() { return parseLeftAssociative(BIT_XOR_OPS, &ExpressionParser::parseBitAnd); }
    NodePtr parseBitAnd() { return parseLeftAssociative(BIT_AND_OPS, &ExpressionParser::parseShift); }
    NodePtr parseShift() { return parseLeftAssociative(SHIFT_OPS, &ExpressionParser::parseAdditive); }
    NodePtr parseAdditive() { return parseLeftAssociative(ADDITIVE_OPS, &ExpressionParser::parseMultiplicative); }
    NodePtr parseMultiplicative() { return parseLeftAssociative(MULTIPLICATIVE_OPS, &ExpressionParser::parseUnary); }

    NodePtr parseUnary()
    {
        ExprOp op = in.isPunct("-") ? ExprOp::Neg : in.isPunct("!") ? ExprOp::Not : in.isPunct("~") ? ExprOp::BitNot : ExprOp::None;
        if (op == ExprOp::None)
            return parsePower();
        Nest nest(*this);
        in.next();
        std::vector<NodePtr> operands;
        operands.push_back(parseUnary());
        return make(ExprKind::Unary, op, std::move(operands));
    }

    // Binds tighter than unary minus (-2^2 is -4) and to the right (2^3^2 is 2^9)
    NodePtr parsePower()
    {
        NodePtr base = parsePrimary();
        if (!in.acceptPunct("^"))
            return base;
        Nest nest(*this);
        return makeBinary(ExprOp::Pow, std::move(base), parseUnary());
    }

    NodePtr parsePrimary()
    {
        const Token& t = in.peek();
        switch (t.kind) {
            case TokenKind::Int:
            case TokenKind::Double: return parseNumber();
            case TokenKind::String: return literal(Value::ofString(in.next().text));
            case TokenKind::Ident: return parseWord();
            default: break;
        }
        if (namesVariables && in.acceptPunct("$"))
            return parseVariable();
        if (!in.acceptPunct("("))
            in.failExpected("an expression");
        NodePtr inner = parseConditional();
        in.expectPunct(")");
        return inner;
    }

    NodePtr literal(const Value& v)
    {
        NodePtr node = make(ExprKind::Literal, ExprOp::None, {});
        node->literal = v;
        return node;
    }

    Value number(const Token& t)
    {
        if (t.kind == TokenKind::Double)
            return Value::ofDouble(std::strtod(t.text.c_str(), nullptr), t.unit);
        errno = 0;
        bool hex = t.text.size() > 1 && (t.text[1] == 'x' || t.text[1] == 'X');
        long long i = std::strtoll(t.text.c_str(), nullptr, hex ? 16 : 10);
        if (errno == ERANGE)
            in.fail(t.line, "integer literal out of range: " + t.text);
        return Value::ofInt(i, t.unit);
    }

    bool nextIsQuantity() const
    {
        const Token& t = in.peek();
        return (t.kind == TokenKind::Int || t.kind == TokenKind::Double) && !t.unit.empty();
    }

    // A number, or a quantity of several parts ("1s 500ms", "1h 30min"),
    // which is their sum in the smallest of their units
    NodePtr parseNumber()
    {
        int line = in.peek().line;
        Value sum = number(in.next());
        if (sum.unit().empty())
            return literal(sum);
        while (nextIsQuantity()) {
            Value part = number(in.next());
            if (!unitsCompatible(part.unit(), sum.unit()))
                in.fail(line, "incompatible units in quantity: " + sum.str() + " and " + part.str());
            try {
                bool partIsSmaller = convertUnit(Value::ofInt(1, part.unit()), sum.unit()).doubleValue() < 1;
                const std::string unit = partIsSmaller ? part.unit() : sum.unit();
                sum = applyBinary(ExprOp::Add, convertUnit(sum, unit), convertUnit(part, unit));
            }
            catch (const NedError& e) {
                in.fail(line, e.message());
            }
        }
        return literal(sum);
    }

    NodePtr parseWord()
    {
        std::string word = in.next().text;
        if (word == "true" || word == "false")
            return literal(Value::ofBool(word == "true"));
        if (word == "index")
            return make(ExprKind::Index, ExprOp::None, {});
        if (word == "sizeof")
            return parseSizeof();
        if (in.isPunct("("))
            return parseCall(word);
        if (in.isPunct(".") || in.isPunct("["))
            return parseMember(word);
        NodePtr node = make(ExprKind::Identifier, ExprOp::None, {});
        node->name = word;
        return node;
    }

    NodePtr parseVariable()
    {
        bool braced = in.acceptPunct("{");
        NodePtr node = make(ExprKind::Identifier, ExprOp::None, {});
        node->name = in.expectIdent("variable name");
        if (braced)
            in.expectPunct("}");
        return node;
    }

    NodePtr parseSizeof()
    {
        in.expectPunct("(");
        NodePtr node = make(ExprKind::Sizeof, ExprOp::None, {});
        node->name = in.expectIdent("gate or submodule name");
        in.expectPunct(")");
        return node;
    }

    NodePtr parseCall(const std::string& name)
    {
        int line = in.peek().line;
        const NedFunction *function = findFunction(name);
        if (!function)
            in.fail(line, "unknown function '" + name + "'");
        in.expectPunct("(");
        std::vector<NodePtr> args;
        if (!in.isPunct(")")) {
            do
                args.push_back(parseConditional());
            while (in.acceptPunct(","));
        }
        in.expectPunct(")");
        int n = static_cast<int>(args.size());
        if (n < function->minArgs || n > function->maxArgs)
            in.fail(line, "wrong number of arguments for " + name + "(): " + std::to_string(n));
        NodePtr node = make(ExprKind::Call, ExprOp::None, std::move(args));
        node->name = name;
        node->function = function;
        return node;
    }

    // sub.p, sub[i].p, this.p
    NodePtr parseMember(const std::string& object)
    {
        std::vector<NodePtr> operands;
        if (in.acceptPunct("[")) {
            if (object == "this")
                in.failExpected("'.'");
            operands.push_back(parseConditional());
            in.expectPunct("]");
        }
        in.expectPunct(".");
        NodePtr node = make(ExprKind::Member, ExprOp::None, std::move(operands));
        node->name = object;
        node->member = in.expectIdent("parameter name");
        return node;
    }
};

}  // namespace

namespace {
ExpressionPtr parseWhole(const std::string& text, const std::string& file, int line, bool namesVariables)
{
    TokenCursor cursor(text, file, line);
    ExpressionPtr expr = ExpressionParser(cursor, namesVariables).parse();
    if (!cursor.atEnd())
        cursor.failExpected("end of expression");
    return expr;
}
}  // namespace

ExpressionPtr parseExpression(TokenCursor& cursor) { return ExpressionParser(cursor, false).parse(); }

ExpressionPtr parseExpression(const std::string& text, const std::string& file, int line) { return parseWhole(text, file, line, false); }

ExpressionPtr parseExpressionWithVariables(const std::string& text, const std::string& file, int line)
{
    return parseWhole(text, file, line, true);
}

}  // namespace ned
}  // namespace omnetpp
