// The JSON writer.
#include "webenv/jsonwriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace omnetpp {
namespace webenv {

std::string jsonQuoted(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

void JsonWriter::beforeValue()
{
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (!empty.empty()) {
        if (!empty.back())
            out += ',';
        empty.back() = false;
    }
}

void JsonWriter::open(char bracket)
{
    beforeValue();
    out += bracket;
    empty.push_back(true);
}

void JsonWriter::close(char bracket)
{
    out += bracket;
    empty.pop_back();
}

JsonWriter& JsonWriter::beginObject()
{
    open('{');
    return *this;
}
JsonWriter& JsonWriter::endObject()
{
    close('}');
    return *this;
}
JsonWriter& JsonWriter::beginArray()
{
    open('[');
    return *this;
}
JsonWriter& JsonWriter::endArray()
{
    close(']');
    return *this;
}

JsonWriter& JsonWriter::key(const char *name)
{
    beforeValue();
    out += jsonQuoted(name);
    out += ':';
    afterKey = true;
    return *this;
}

JsonWriter& JsonWriter::value(const std::string& text)
{
    beforeValue();
    out += jsonQuoted(text);
    return *this;
}

JsonWriter& JsonWriter::value(const char *text)
{
    if (!text)
        return null();
    return value(std::string(text));
}

JsonWriter& JsonWriter::value(int64_t number)
{
    beforeValue();
    char text[32];
    out.append(text, std::to_chars(text, text + sizeof text, number).ptr);
    return *this;
}

// JSON has no infinity or NaN; the page reads them as "no value". Whole
// numbers (most coordinates) take the integer path, which writes the same
// text far faster.
JsonWriter& JsonWriter::value(double number)
{
    if (!std::isfinite(number))
        return null();
    if (number == std::trunc(number) && std::fabs(number) < 1e15 && (number != 0 || !std::signbit(number)))
        return value(static_cast<int64_t>(number));
    beforeValue();
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", number);
    out += text;
    return *this;
}

JsonWriter& JsonWriter::value(bool flag)
{
    beforeValue();
    out += flag ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null()
{
    beforeValue();
    out += "null";
    return *this;
}

}  // namespace webenv
}  // namespace omnetpp
