// Compilation and matching of wildcard patterns; see the header for the syntax.
#include "config/patternmatcher.h"

#include <algorithm>
#include <stdexcept>

namespace omnetpp::config {

static bool isDigit(char c) { return c >= '0' && c <= '9'; }

static bool allDigits(std::string_view text) { return std::all_of(text.begin(), text.end(), isDigit); }

// Recognises "a..b" with either bound optional; fills low/high on success.
static bool parseNumberRange(std::string_view text, std::string& low, std::string& high)
{
    size_t dots = text.find("..");
    if (dots == std::string_view::npos)
        return false;
    std::string_view lo = text.substr(0, dots);
    std::string_view hi = text.substr(dots + 2);
    if (!allDigits(lo) || !allDigits(hi))
        return false;
    low = std::string(lo);
    high = std::string(hi);
    return true;
}

PatternMatcher::PatternMatcher(std::string_view pattern) : patternText(pattern) { compile(pattern); }

void PatternMatcher::addLiteral(char c)
{
    if (tokens.empty() || tokens.back().kind != Kind::Literal)
        tokens.push_back(Token{Kind::Literal, {}, {}, false, {}, {}});
    tokens.back().text += c;
}

void PatternMatcher::compile(std::string_view pattern)
{
    size_t i = 0;
    while (i < pattern.size()) {
        char c = pattern[i];
        if (c == '\\') {
            if (i + 1 == pattern.size())
                throw std::invalid_argument("pattern ends with a lone backslash");
            addLiteral(pattern[i + 1]);
            i += 2;
        } else if (c == '*') {
            bool twice = i + 1 < pattern.size() && pattern[i + 1] == '*';
            tokens.push_back(Token{twice ? Kind::DoubleStar : Kind::Star, {}, {}, false, {}, {}});
            i += twice ? 2 : 1;
        } else if (c == '?') {
            tokens.push_back(Token{Kind::AnyChar, {}, {}, false, {}, {}});
            ++i;
        } else if (c == '{') {
            i = compileBrace(pattern, i);
        } else if (c == '[') {
            i = compileBracket(pattern, i);
        } else {
            addLiteral(c);
            ++i;
        }
    }
}

// Returns the index just past the closing brace.
size_t PatternMatcher::compileBrace(std::string_view pattern, size_t open)
{
    size_t close = pattern.find('}', open);
    if (close == std::string_view::npos)
        throw std::invalid_argument("unmatched '{' in pattern");
    std::string_view body = pattern.substr(open + 1, close - open - 1);
    Token token{Kind::NumberRange, {}, {}, false, {}, {}};
    if (parseNumberRange(body, token.low, token.high)) {
        tokens.push_back(token);
        return close + 1;
    }
    token.kind = Kind::CharSet;
    if (!body.empty() && body[0] == '^') {
        token.negated = true;
        body.remove_prefix(1);
    }
    if (body.empty())
        throw std::invalid_argument("empty character set '{}' in pattern");
    for (size_t k = 0; k < body.size(); ++k) {
        bool isRange = k + 2 < body.size() && body[k + 1] == '-';
        token.ranges.push_back(CharRange{body[k], isRange ? body[k + 2] : body[k]});
        if (isRange)
            k += 2;
    }
    tokens.push_back(token);
    return close + 1;
}

// An index range becomes '[' number ']'; any other bracket is a literal '['
// whose contents are compiled as usual (so "[*]" is '[' star ']').
size_t PatternMatcher::compileBracket(std::string_view pattern, size_t open)
{
    size_t close = pattern.find(']', open);
    if (close == std::string_view::npos)
        throw std::invalid_argument("unmatched '[' in pattern");
    Token token{Kind::NumberRange, {}, {}, false, {}, {}};
    addLiteral('[');
    if (!parseNumberRange(pattern.substr(open + 1, close - open - 1), token.low, token.high))
        return open + 1;
    tokens.push_back(token);
    addLiteral(']');
    return close + 1;
}

bool PatternMatcher::isLiteral() const { return tokens.empty() || (tokens.size() == 1 && tokens[0].kind == Kind::Literal); }

bool PatternMatcher::charSetContains(const Token& token, char c)
{
    bool inSet = std::any_of(token.ranges.begin(), token.ranges.end(), [c](const CharRange& r) { return c >= r.first && c <= r.last; });
    return inSet != token.negated;
}

// Compares decimal digit strings by value without converting, so that
// arbitrarily long numbers cannot overflow.
static int compareNumbers(std::string_view a, std::string_view b)
{
    auto stripZeros = [](std::string_view s) {
        size_t nz = s.find_first_not_of('0');
        return nz == std::string_view::npos ? std::string_view() : s.substr(nz);
    };
    a = stripZeros(a);
    b = stripZeros(b);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

bool PatternMatcher::numberInRange(const Token& token, std::string_view digits)
{
    if (!token.low.empty() && compareNumbers(digits, token.low) < 0)
        return false;
    return token.high.empty() || compareNumbers(digits, token.high) <= 0;
}

// Advances the set of reachable path positions over one token.
void PatternMatcher::step(const Token& token, std::string_view path, const std::vector<char>& from, std::vector<char>& to) const
{
    const size_t n = path.size();
    std::fill(to.begin(), to.end(), 0);
    bool reach = false;
    for (size_t p = 0; p <= n; ++p) {
        switch (token.kind) {
            case Kind::Literal:
                if (from[p] && path.compare(p, token.text.size(), token.text) == 0)
                    to[p + token.text.size()] = 1;
                break;
            case Kind::Star:
                reach = from[p] || (reach && path[p - 1] != '.');
                to[p] = reach;
                break;
            case Kind::DoubleStar:
                reach = reach || from[p];
                to[p] = reach;
                break;
            case Kind::AnyChar:
                if (from[p] && p < n && path[p] != '.')
                    to[p + 1] = 1;
                break;
            case Kind::CharSet:
                if (from[p] && p < n && charSetContains(token, path[p]))
                    to[p + 1] = 1;
                break;
            case Kind::NumberRange: {
                if (!from[p] || p == n || !isDigit(path[p]) || (p > 0 && isDigit(path[p - 1])))
                    break;
                size_t end = p;
                while (end < n && isDigit(path[end]))
                    ++end;
                if (numberInRange(token, path.substr(p, end - p)))
                    to[end] = 1;
                break;
            }
        }
    }
}

// Necessary for a match: a leading literal starts the path, a trailing one
// ends it, and all literals occur in order without overlapping. Cheap, and
// enough to reject most paths before the full walk.
bool PatternMatcher::literalsFit(std::string_view path) const
{
    const Token& first = tokens.front();
    const Token& last = tokens.back();
    if (first.kind == Kind::Literal && path.substr(0, first.text.size()) != first.text)
        return false;
    if (last.kind == Kind::Literal && (path.size() < last.text.size() || path.substr(path.size() - last.text.size()) != last.text))
        return false;
    size_t from = 0;
    for (const Token& token : tokens) {
        if (token.kind != Kind::Literal)
            continue;
        size_t at = path.find(token.text, from);
        if (at == std::string_view::npos)
            return false;
        from = at + token.text.size();
    }
    return true;
}

bool PatternMatcher::matches(std::string_view path) const
{
    if (isLiteral())
        return path == (tokens.empty() ? std::string_view() : std::string_view(tokens[0].text));
    if (std::all_of(tokens.begin(), tokens.end(), [](const Token& t) { return t.kind == Kind::DoubleStar; }))
        return true;
    if (!literalsFit(path))
        return false;
    // Reused between calls: matching a million paths should not mean a
    // million allocations.
    thread_local std::vector<char> current, next;
    current.assign(path.size() + 1, 0);
    next.assign(path.size() + 1, 0);
    current[0] = 1;
    for (const Token& token : tokens) {
        step(token, path, current, next);
        current.swap(next);
        if (std::none_of(current.begin(), current.end(), [](char c) { return c != 0; }))
            return false;
    }
    return current[path.size()] != 0;
}

std::size_t lastPartSeparator(const std::string& pattern)
{
    std::size_t separator = std::string::npos;
    int depth = 0;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '\\')
            ++i;
        else if (c == '[' || c == '{')
            ++depth;
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
        else if (c == '.' && depth == 0)
            separator = i;
    }
    if (depth != 0 || separator == std::string::npos || separator == 0 || separator + 1 == pattern.size())
        return std::string::npos;
    std::string last = pattern.substr(separator + 1);
    if (last.find("**") != std::string::npos || last.find_first_of("{\\") != std::string::npos)
        return std::string::npos;
    return separator;
}

}  // namespace omnetpp::config
