// Value construction, checked access and formatting.
#include "ned/nedvalue.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <set>

#include "ned/nederror.h"

namespace omnetpp {
namespace ned {

const char *valueTypeName(ValueType type)
{
    switch (type) {
        case ValueType::Bool: return "bool";
        case ValueType::Int: return "int";
        case ValueType::Double: return "double";
        case ValueType::String: return "string";
    }
    return "?";
}

Value Value::ofBool(bool b)
{
    Value v;
    v.kind = ValueType::Bool;
    v.b = b;
    return v;
}

const std::string Value::noUnit;

// Units are few (those a network description writes), so each name is kept
// once for the whole process.
const std::string *Value::unitNamed(std::string_view name)
{
    if (name.empty())
        return &noUnit;
    static std::mutex guard;
    static std::set<std::string, std::less<>> names;
    std::lock_guard<std::mutex> lock(guard);
    auto found = names.find(name);
    if (found == names.end())
        found = names.emplace(name).first;
    return &*found;
}

Value Value::number(ValueType kind, int64_t i, double d, const std::string *unit)
{
    Value v;
    v.kind = kind;
    v.i = i;
    v.d = d;
    v.unitName = unit;
    return v;
}

Value Value::ofInt(int64_t i, std::string_view unit) { return number(ValueType::Int, i, 0, unitNamed(unit)); }
Value Value::ofDouble(double d, std::string_view unit) { return number(ValueType::Double, 0, d, unitNamed(unit)); }
Value Value::intLike(int64_t i, const Value& like) { return number(ValueType::Int, i, 0, like.unitName); }
Value Value::doubleLike(double d, const Value& like) { return number(ValueType::Double, 0, d, like.unitName); }

Value Value::ofString(const std::string& s)
{
    Value v;
    v.kind = ValueType::String;
    v.s = std::make_shared<const std::string>(s);
    return v;
}

void Value::mismatch(const char *expected) const { throw NedError("expected " + std::string(expected) + " value but got " + str()); }

bool Value::boolValue() const
{
    if (kind != ValueType::Bool)
        mismatch("a bool");
    return b;
}

int64_t Value::intValue() const
{
    if (kind == ValueType::Int)
        return i;
    if (kind != ValueType::Double)
        mismatch("an integer");
    // 2^63 is exactly representable; anything at or beyond it does not fit
    if (d != std::floor(d) || !(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
        throw NedError("cannot convert " + str() + " to integer");
    return static_cast<int64_t>(d);
}

double Value::doubleValue() const
{
    if (kind == ValueType::Int)
        return static_cast<double>(i);
    if (kind != ValueType::Double)
        mismatch("a numeric");
    return d;
}

const std::string& Value::stringValue() const
{
    if (kind != ValueType::String)
        mismatch("a string");
    return *s;
}

std::string formatDouble(double d)
{
    if (std::isnan(d))
        return "nan";
    if (std::isinf(d))
        return d > 0 ? "inf" : "-inf";
    char buf[32];
    for (int precision = 15; precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, d);
        if (std::strtod(buf, nullptr) == d)
            break;
    }
    return buf;
}

namespace {
std::string quote(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}
}  // namespace

std::string Value::str() const
{
    switch (kind) {
        case ValueType::Bool: return b ? "true" : "false";
        case ValueType::Int: return std::to_string(i) + *unitName;
        case ValueType::Double: return formatDouble(d) + *unitName;
        case ValueType::String: return quote(*s);
    }
    return "";
}

bool Value::operator==(const Value& other) const
{
    if (kind != other.kind || unitName != other.unitName)  // one copy per unit name
        return false;
    switch (kind) {
        case ValueType::Bool: return b == other.b;
        case ValueType::Int: return i == other.i;
        case ValueType::Double: return d == other.d;
        case ValueType::String: return *s == *other.s;
    }
    return false;
}

}  // namespace ned
}  // namespace omnetpp
