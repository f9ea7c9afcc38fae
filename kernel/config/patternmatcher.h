// Wildcard patterns of ini keys, matched against full dotted object paths.
// A pattern is compiled once into a token list; matching then walks the path
// with a set of reachable positions, so no pattern can take exponential time
// and no regular expression is built per match.
//
//   *          any characters except '.'
//   **         any characters, '.' included
//   ?          one character except '.'
//   {a-z}      one character from a set; {^a-z} one character not in it
//   {5..10}    a decimal number in the range; {5..} and {..10} are open
//   [*]        any index ('[' and ']' are literal, '*' as above)
//   [3..7]     an index in the range
//   \c         the character c, literally
//
// The whole path must match, not a part of it.
#ifndef OMNETPP_CONFIG_PATTERNMATCHER_H
#define OMNETPP_CONFIG_PATTERNMATCHER_H

#include <string>
#include <string_view>
#include <vector>

namespace omnetpp::config {

class PatternMatcher
{
  public:
    // Throws std::invalid_argument with a readable message when malformed.
    explicit PatternMatcher(std::string_view pattern);

    bool matches(std::string_view path) const;

    const std::string& pattern() const { return patternText; }
    // True when the pattern has no wildcard, so matching is plain equality.
    bool isLiteral() const;

  private:
    enum class Kind { Literal, Star, DoubleStar, AnyChar, CharSet, NumberRange };
    struct CharRange
    {
        char first, last;
    };
    struct Token
    {
        Kind kind;
        std::string text;               // Literal
        std::vector<CharRange> ranges;  // CharSet
        bool negated = false;           // CharSet
        std::string low, high;          // NumberRange; empty means open
    };

    void compile(std::string_view pattern);
    size_t compileBrace(std::string_view pattern, size_t open);
    size_t compileBracket(std::string_view pattern, size_t open);
    void addLiteral(char c);
    static bool charSetContains(const Token& token, char c);
    static bool numberInRange(const Token& token, std::string_view digits);
    bool literalsFit(std::string_view path) const;
    void step(const Token& token, std::string_view path, const std::vector<char>& from, std::vector<char>& to) const;

    std::string patternText;
    std::vector<Token> tokens;
};

// Where a pattern splits into <objects part>.<last part> with a last part
// that can match no dot: at its last dot outside [...] and {...} and not
// escaped, the last part free of "**", sets and escapes (a set such as {^a}
// or an escape could stand for a dot). Such a pattern matches a path exactly
// when its last part matches what follows the path's last dot and the rest
// matches what precedes it. npos when the pattern does not split so.
std::size_t lastPartSeparator(const std::string& pattern);

}  // namespace omnetpp::config

#endif
