// A value of the network description language: bool, 64-bit int, double or
// string, numbers optionally carrying a unit ("100ms" is the int 100 with
// unit "ms"). Expressions evaluate to it; the builder stores it in parameters.
// Building a network evaluates millions of them, nearly all plain numbers,
// so a value is small and cheap to copy: its unit is a pointer to the one
// copy of that unit's name, and a string is shared, not copied.
#ifndef OMNETPP_NED_NEDVALUE_H
#define OMNETPP_NED_NEDVALUE_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace omnetpp {
namespace ned {

enum class ValueType { Bool, Int, Double, String };

const char *valueTypeName(ValueType type);  // "bool", "int", "double", "string"

class Value
{
  public:
    Value() = default;  // the int 0
    static Value ofBool(bool b);
    static Value ofInt(int64_t i, std::string_view unit = {});
    static Value ofDouble(double d, std::string_view unit = {});
    // A number in the unit of `like`: the operators and functions that keep
    // the unit of an operand take it over without looking its name up.
    static Value intLike(int64_t i, const Value& like);
    static Value doubleLike(double d, const Value& like);
    static Value ofString(const std::string& s);

    ValueType type() const { return kind; }
    bool isNumeric() const { return kind == ValueType::Int || kind == ValueType::Double; }
    const std::string& unit() const { return *unitName; }

    // The accessors throw a NedError without location when the value does not
    // fit; the evaluator adds the location of the expression.
    bool boolValue() const;
    int64_t intValue() const;    // an int, or a double with an integral value
    double doubleValue() const;  // any number, unit ignored
    const std::string& stringValue() const;

    // The value as it would be written: 5, 2.5ms, true, "text" (quoted)
    std::string str() const;

    // Same type, unit and value; for tests and caches, not for the language's ==
    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

  private:
    ValueType kind = ValueType::Int;
    bool b = false;
    int64_t i = 0;
    double d = 0;
    const std::string *unitName = &noUnit;  // the one copy of the name, never freed
    std::shared_ptr<const std::string> s;   // for a string value

    static const std::string noUnit;
    static const std::string *unitNamed(std::string_view name);
    static Value number(ValueType kind, int64_t i, double d, const std::string *unit);

    [[noreturn]] void mismatch(const char *expected) const;
};

// Shortest text that reads back as the same double ("0.1", not "0.1000000000000000055")
std::string formatDouble(double d);

}  // namespace ned
}  // namespace omnetpp

#endif
