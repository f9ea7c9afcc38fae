// Quoting rules for result and event log fields.
#include "results/textfields.h"

#include <algorithm>
#include <array>

namespace omnetpp {
namespace results {

namespace {

bool isControl(unsigned char c) { return c < 0x20 || c == 0x7f; }

// Millions of module paths and result names pass through here: one table
// look-up per character.
struct QuotedCharacters
{
    std::array<bool, 256> quoted{};
    QuotedCharacters()
    {
        for (int c = 0; c < 256; ++c)
            quoted[c] = c == ' ' || c == '"' || c == '\\' || isControl(static_cast<unsigned char>(c));
    }
};

bool needsQuotes(std::string_view text)
{
    static const QuotedCharacters table;
    return text.empty() || std::any_of(text.begin(), text.end(), [](char ch) { return table.quoted[static_cast<unsigned char>(ch)]; });
}

const char *namedEscape(char c)
{
    switch (c) {
        case '"': return "\\\"";
        case '\\': return "\\\\";
        case '\n': return "\\n";
        case '\r': return "\\r";
        case '\t': return "\\t";
        case '\b': return "\\b";
        case '\f': return "\\f";
        default: return nullptr;
    }
}

void appendEscaped(std::string& out, char c)
{
    static const char kHex[] = "0123456789abcdef";
    if (const char *escape = namedEscape(c)) {
        out += escape;
        return;
    }
    unsigned char code = static_cast<unsigned char>(c);
    if (!isControl(code)) {
        out += c;
        return;
    }
    out += "\\x";
    out += kHex[code >> 4];
    out += kHex[code & 0xf];
}

}  // namespace

void appendField(std::string& out, std::string_view text)
{
    if (!needsQuotes(text)) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text)
        appendEscaped(out, c);
    out += '"';
}

std::string quoteField(std::string_view text)
{
    std::string out;
    appendField(out, text);
    return out;
}

void appendNameValueLine(std::string& out, std::string_view keyword, std::string_view name, std::string_view value)
{
    out += keyword;
    out += ' ';
    appendField(out, name);
    out += ' ';
    appendField(out, value);
    out += '\n';
}

}  // namespace results
}  // namespace omnetpp
