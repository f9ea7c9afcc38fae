// Strict text conversions.
#include "stringutil.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "cexception.h"

namespace omnetpp {

namespace {
void checkWhole(const char *s, const char *end, const char *type)
{
    while (end && *end == ' ')
        ++end;
    if (!s || end == s || (end && *end))
        throw cRuntimeError("Cannot parse \"%s\" as %s", s ? s : "", type);
}
}  // namespace

long string2long(const char *s)
{
    char *end = nullptr;
    errno = 0;
    long value = s ? std::strtol(s, &end, 0) : 0;
    checkWhole(s, end, "an integer");
    if (errno == ERANGE)
        throw cRuntimeError("Integer \"%s\" is out of range", s);
    return value;
}

unsigned long string2ulong(const char *s)
{
    char *end = nullptr;
    errno = 0;
    if (s && std::strchr(s, '-'))
        throw cRuntimeError("Cannot parse \"%s\" as an unsigned integer", s);
    unsigned long value = s ? std::strtoul(s, &end, 0) : 0;
    checkWhole(s, end, "an unsigned integer");
    if (errno == ERANGE)
        throw cRuntimeError("Integer \"%s\" is out of range", s);
    return value;
}

double string2double(const char *s)
{
    char *end = nullptr;
    double value = s ? std::strtod(s, &end) : 0;
    checkWhole(s, end, "a number");
    return value;
}

bool string2bool(const char *s)
{
    if (s && (std::strcmp(s, "true") == 0 || std::strcmp(s, "1") == 0))
        return true;
    if (s && (std::strcmp(s, "false") == 0 || std::strcmp(s, "0") == 0))
        return false;
    throw cRuntimeError("Cannot parse \"%s\" as a bool (true or false)", s ? s : "");
}

std::string long2string(long l) { return std::to_string(l); }

std::string ulong2string(unsigned long l) { return std::to_string(l); }

std::string double2string(double d)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", d);
    return buffer;
}

std::string bool2string(bool b) { return b ? "true" : "false"; }

std::vector<std::string> splitString(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    size_t begin = 0;
    for (size_t end; (end = text.find(separator, begin)) != std::string::npos; begin = end + 1)
        parts.push_back(text.substr(begin, end - begin));
    parts.push_back(text.substr(begin));
    return parts;
}

}  // namespace omnetpp
