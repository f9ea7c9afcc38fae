// Number printing through std::to_chars: no locale, no allocation.
#include "results/numbertext.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace omnetpp {
namespace results {

namespace {

char *copyText(char *out, const char *text)
{
    std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

}  // namespace

char *formatNumber(char *out, double value)
{
    if (std::isnan(value))
        return copyText(out, "nan");
    if (std::isinf(value))
        return copyText(out, value > 0 ? "inf" : "-inf");
    // Whole numbers below 10^14 (counts, mostly) print as their digits at
    // this precision; integer printing gets there several times faster.
    // Negative zero keeps its sign through the general path.
    constexpr double kLargestPlainInteger = 1e14;
    if (value == std::trunc(value) && std::fabs(value) < kLargestPlainInteger && !(value == 0 && std::signbit(value)))
        return formatInteger(out, static_cast<std::int64_t>(value));
    return std::to_chars(out, out + kMaxNumberLength, value, std::chars_format::general, kNumberPrecision).ptr;
}

char *formatInteger(char *out, std::int64_t value) { return std::to_chars(out, out + kMaxNumberLength, value).ptr; }

void appendNumber(std::string& out, double value)
{
    char text[kMaxNumberLength];
    out.append(text, formatNumber(text, value));
}

void appendInteger(std::string& out, std::int64_t value)
{
    char text[kMaxNumberLength];
    out.append(text, formatInteger(text, value));
}

std::string numberToString(double value)
{
    std::string out;
    appendNumber(out, value);
    return out;
}

}  // namespace results
}  // namespace omnetpp
