// The tokens the lexer hands to the parsers. Keywords are plain identifiers:
// the language's keywords are contextual (a parameter may well be called
// "input"), so the parsers decide what a word means where it stands.
#ifndef OMNETPP_NED_NEDTOKEN_H
#define OMNETPP_NED_NEDTOKEN_H

#include <cstddef>
#include <string>

namespace omnetpp {
namespace ned {

enum class TokenKind { End, Ident, Int, Double, String, Punct };

struct Token
{
    TokenKind kind = TokenKind::End;
    std::string text;  // identifier, punctuation, number digits, or the unescaped string
    std::string unit;  // letters glued to a number: "ms" in 100ms
    int line = 0;
    size_t begin = 0;  // byte range in the source, for texts kept verbatim
    size_t end = 0;
};

}  // namespace ned
}  // namespace omnetpp

#endif
