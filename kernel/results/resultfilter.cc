// Parsing and evaluating filter expressions: a recursive descent over
// OR, AND, NOT and the matches; each pattern is compiled once.
#include "results/resultfilter.h"

#include <cctype>
#include <stdexcept>
#include <vector>

#include "config/patternmatcher.h"

namespace omnetpp {
namespace results {

namespace {
enum class Field { Module, Name, Type, Run, IterationVariable, RunAttribute, ResultAttribute, ConfigEntry, Bare };

struct FieldRef
{
    Field kind = Field::Bare;
    std::string name;  // of the variable, attribute or entry
};

FieldRef parseField(std::string_view text)
{
    static const std::pair<const char *, Field> named[] = {
        {"module", Field::Module}, {"name", Field::Name}, {"type", Field::Type}, {"run", Field::Run}};
    static const std::pair<const char *, Field> prefixed[] = {{"itervar:", Field::IterationVariable},
                                                              {"runattr:", Field::RunAttribute},
                                                              {"attr:", Field::ResultAttribute},
                                                              {"config:", Field::ConfigEntry}};
    for (const auto& [word, kind] : named)
        if (text == word)
            return FieldRef{kind, ""};
    for (const auto& [prefix, kind] : prefixed)
        if (text.rfind(prefix, 0) == 0)
            return FieldRef{kind, std::string(text.substr(std::string_view(prefix).size()))};
    return FieldRef{Field::Bare, std::string(text)};
}

const std::string kEmpty;

const std::string& valueOf(const FieldRef& field, const ResultRun& run, const ResultItem& item, std::string& typeName)
{
    const std::string *found = nullptr;
    switch (field.kind) {
        case Field::Module: return item.module;
        case Field::Name: return item.name;
        case Field::Run: return run.runId;
        case Field::Type: typeName = resultTypeName(item.type); return typeName;
        case Field::IterationVariable: found = findValue(run.iterationVariables, field.name); break;
        case Field::RunAttribute: found = findValue(run.attributes, field.name); break;
        case Field::ResultAttribute: found = findValue(item.attributes, field.name); break;
        case Field::ConfigEntry: found = findValue(run.configEntries, field.name); break;
        case Field::Bare:
            found = findValue(run.iterationVariables, field.name);
            if (!found)
                found = findValue(run.attributes, field.name);
            break;
    }
    return found ? *found : kEmpty;
}

bool isWordChar(char c) { return !std::isspace(static_cast<unsigned char>(c)) && c != '(' && c != ')' && c != '"' && c != '='; }

class Lexer
{
  public:
    explicit Lexer(std::string_view source) : text(source) {}

    enum class Kind { End, Open, Close, Match, Word, Quoted };
    struct Token
    {
        Kind kind;
        std::string text;
        std::size_t column;
    };

    Token peek()
    {
        std::size_t saved = pos;
        Token token = next();
        pos = saved;
        return token;
    }

    Token next()
    {
        while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
            ++pos;
        std::size_t column = pos + 1;
        if (pos == text.size())
            return {Kind::End, "", column};
        char c = text[pos];
        if (c == '(' || c == ')') {
            ++pos;
            return {c == '(' ? Kind::Open : Kind::Close, std::string(1, c), column};
        }
        if (c == '=') {
            if (pos + 1 < text.size() && text[pos + 1] == '~') {
                pos += 2;
                return {Kind::Match, "=~", column};
            }
            fail(column, "'=' must be '=~'");
        }
        if (c == '"')
            return {Kind::Quoted, quoted(column), column};
        std::size_t start = pos;
        while (pos < text.size() && isWordChar(text[pos]))
            ++pos;
        return {Kind::Word, std::string(text.substr(start, pos - start)), column};
    }

    [[noreturn]] static void fail(std::size_t column, const std::string& message)
    {
        throw std::invalid_argument("column " + std::to_string(column) + ": " + message);
    }

  private:
    std::string quoted(std::size_t column)
    {
        std::string out;
        for (++pos; pos < text.size(); ++pos) {
            if (text[pos] == '"') {
                ++pos;
                return out;
            }
            if (text[pos] == '\\' && pos + 1 < text.size() && (text[pos + 1] == '"' || text[pos + 1] == '\\'))
                ++pos;
            out += text[pos];
        }
        fail(column, "the quoted text lacks its closing quote");
    }

    std::string_view text;
    std::size_t pos = 0;
};

bool isKeyword(const Lexer::Token& token, const char *keyword)
{
    if (token.kind != Lexer::Kind::Word || token.text.size() != std::string_view(keyword).size())
        return false;
    for (std::size_t i = 0; i < token.text.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(token.text[i])) != keyword[i])
            return false;
    return true;
}
}  // namespace

struct ResultFilter::Node
{
    enum class Op { Match, And, Or, Not } op = Op::Match;
    FieldRef field;
    std::unique_ptr<config::PatternMatcher> pattern;
    std::unique_ptr<Node> left, right;
    // The last text matched and its outcome: a file lists the results of a
    // module one after the other, so the module is matched once, not per result.
    mutable std::string lastText;
    mutable bool lastMatched = false;
    mutable bool matchedBefore = false;

    bool evaluate(const ResultRun& run, const ResultItem& item) const
    {
        switch (op) {
            case Op::And: return left->evaluate(run, item) && right->evaluate(run, item);
            case Op::Or: return left->evaluate(run, item) || right->evaluate(run, item);
            case Op::Not: return !left->evaluate(run, item);
            case Op::Match: break;
        }
        std::string typeName;
        const std::string& text = valueOf(field, run, item, typeName);
        if (!matchedBefore || text != lastText) {
            lastText = text;
            lastMatched = pattern->matches(text);
            matchedBefore = true;
        }
        return lastMatched;
    }
};

namespace {
using Node = ResultFilter::Node;

std::unique_ptr<Node> combine(Node::Op op, std::unique_ptr<Node> left, std::unique_ptr<Node> right)
{
    auto node = std::make_unique<Node>();
    node->op = op;
    node->left = std::move(left);
    node->right = std::move(right);
    return node;
}

class Parser
{
  public:
    explicit Parser(std::string_view text) : lexer(text) {}

    std::unique_ptr<Node> parseAll()
    {
        std::unique_ptr<Node> root = orExpression();
        Lexer::Token rest = lexer.next();
        if (rest.kind != Lexer::Kind::End)
            Lexer::fail(rest.column, "unexpected '" + rest.text + "'");
        return root;
    }

  private:
    // Operands joined by `keyword`, left to right.
    std::unique_ptr<Node> chain(const char *keyword, Node::Op op, std::unique_ptr<Node> (Parser::*operand)())
    {
        std::unique_ptr<Node> left = (this->*operand)();
        while (isKeyword(lexer.peek(), keyword)) {
            lexer.next();
            left = combine(op, std::move(left), (this->*operand)());
        }
        return left;
    }

    std::unique_ptr<Node> orExpression() { return chain("OR", Node::Op::Or, &Parser::andExpression); }
    std::unique_ptr<Node> andExpression() { return chain("AND", Node::Op::And, &Parser::unary); }

    std::unique_ptr<Node> unary()
    {
        Lexer::Token token = lexer.next();
        if (isKeyword(token, "NOT"))
            return combine(Node::Op::Not, unary(), nullptr);
        if (token.kind == Lexer::Kind::Open) {
            std::unique_ptr<Node> inner = orExpression();
            expect(Lexer::Kind::Close, "')'");
            return inner;
        }
        if (token.kind != Lexer::Kind::Word || isKeyword(token, "AND") || isKeyword(token, "OR"))
            Lexer::fail(token.column, token.kind == Lexer::Kind::End ? "a field name is missing at the end"
                                                                     : "expected a field name, not '" + token.text + "'");
        auto node = std::make_unique<Node>();
        node->field = parseField(token.text);
        Lexer::Token op = lexer.next();
        bool call = op.kind == Lexer::Kind::Open;
        if (!call && op.kind != Lexer::Kind::Match)
            Lexer::fail(op.column, "expected '=~' or '(' after '" + token.text + "'");
        Lexer::Token pattern = lexer.next();
        if (pattern.kind != Lexer::Kind::Word && pattern.kind != Lexer::Kind::Quoted)
            Lexer::fail(pattern.column, "expected a pattern after '" + token.text + " " + op.text + "'");
        try {
            node->pattern = std::make_unique<config::PatternMatcher>(pattern.text);
        }
        catch (const std::invalid_argument& e) {
            Lexer::fail(pattern.column, std::string("bad pattern: ") + e.what());
        }
        if (call)
            expect(Lexer::Kind::Close, "')'");
        return node;
    }

    void expect(Lexer::Kind kind, const char *what)
    {
        Lexer::Token token = lexer.next();
        if (token.kind != kind)
            Lexer::fail(token.column, std::string("expected ") + what);
    }

    Lexer lexer;
};
}  // namespace

ResultFilter::ResultFilter(std::string_view expression)
{
    if (expression.find_first_not_of(" \t") != std::string_view::npos)
        root = Parser(expression).parseAll();
}

ResultFilter::~ResultFilter() = default;
ResultFilter::ResultFilter(ResultFilter&&) noexcept = default;
ResultFilter& ResultFilter::operator=(ResultFilter&&) noexcept = default;

bool ResultFilter::matches(const ResultRun& run, const ResultItem& item) const { return !root || root->evaluate(run, item); }

std::string fieldValue(std::string_view field, const ResultRun& run, const ResultItem& item)
{
    std::string typeName;
    return valueOf(parseField(field), run, item, typeName);
}

}  // namespace results
}  // namespace omnetpp
