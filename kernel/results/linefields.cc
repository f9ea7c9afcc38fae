// Splitting and unescaping.
#include "results/linefields.h"

#include <charconv>
#include <stdexcept>

namespace omnetpp {
namespace results {

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t'; }

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

char namedEscape(char c)
{
    switch (c) {
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case 'b': return '\b';
        case 'f': return '\f';
        case '"': return '"';
        case '\\': return '\\';
        default: return 0;
    }
}
}  // namespace

void LineFields::split(std::string_view line)
{
    fields.clear();
    unquotedUsed = 0;
    const char *p = line.data();
    const char *end = p + line.size();
    std::size_t pos = 0;
    while (p < end) {
        if (isBlank(*p)) {
            ++p;
            continue;
        }
        if (*p == '"') {
            pos = static_cast<std::size_t>(p - line.data());
            fields.push_back(unquote(line, pos));
            p = line.data() + pos;
            continue;
        }
        const char *start = p;
        while (p < end && !isBlank(*p))
            ++p;
        fields.emplace_back(start, static_cast<std::size_t>(p - start));
    }
}

std::string_view LineFields::unquote(std::string_view line, std::size_t& pos)
{
    if (unquotedUsed == unquoted.size())
        unquoted.emplace_back();
    std::string& out = unquoted[unquotedUsed++];
    out.clear();
    for (++pos; pos < line.size();) {
        std::size_t special = pos;
        while (special < line.size() && line[special] != '"' && line[special] != '\\')
            ++special;
        if (special == line.size())
            break;
        out.append(line.data() + pos, special - pos);
        pos = special;
        if (line[pos] == '"') {
            ++pos;
            if (pos < line.size() && !isBlank(line[pos]))
                throw std::invalid_argument("a quoted field must be followed by a blank");
            return out;
        }
        if (++pos == line.size())
            break;
        if (char named = namedEscape(line[pos])) {
            out += named;
            ++pos;
            continue;
        }
        int high = pos + 2 < line.size() && line[pos] == 'x' ? hexDigit(line[pos + 1]) : -1;
        int low = high >= 0 ? hexDigit(line[pos + 2]) : -1;
        if (low < 0)
            throw std::invalid_argument(std::string("unknown escape '\\") + line[pos] + "' in a quoted field");
        out += static_cast<char>(high * 16 + low);
        pos += 3;
    }
    throw std::invalid_argument("a quoted field lacks its closing quote");
}

bool parseNumber(std::string_view text, double& value)
{
    if (!text.empty() && text[0] == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    const char *end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end;
}

}  // namespace results
}  // namespace omnetpp
