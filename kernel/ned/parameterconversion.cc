// Type and unit conversion of parameter values.
#include "ned/parameterconversion.h"

#include "ned/nederror.h"
#include "ned/nedunits.h"

namespace omnetpp {
namespace ned {

namespace {

Value toDeclaredUnit(const Value& value, const std::string& unit)
{
    // Guessing the unit would hide the fault of a forgotten one
    if (value.unit().empty() && !unit.empty())
        throw NedError("the number " + value.str() + " has no unit, but the parameter is declared with @unit(" + unit + ") (write " +
                       value.str() + unit + ", for example)");
    if (value.unit() != unit && unit.empty())
        throw NedError("expected a dimensionless value but got " + value.str());
    return convertUnit(value, unit);
}

Value toDeclaredType(const ParamDecl& decl, const Value& value)
{
    ValueType wanted = decl.type == ParamType::Bool     ? ValueType::Bool
                       : decl.type == ParamType::String ? ValueType::String
                                                        : ValueType::Double;
    if (wanted != ValueType::Double || !value.isNumeric()) {
        if (value.type() != wanted)
            throw NedError("expected " + std::string(paramTypeName(decl.type)) + " value but got " + value.str());
        return value;
    }
    Value v = toDeclaredUnit(value, decl.unit());
    if (decl.type == ParamType::Int && v.type() != ValueType::Int)
        throw NedError("Cannot cast " + Value::ofDouble(v.doubleValue()).str() +
                       " from type double to integer (note: no implicit conversion from double to int; use int())");
    if (decl.type == ParamType::Int)
        return v;
    return Value::doubleLike(v.doubleValue(), v);
}

}  // namespace

Value convertParameterValue(const ParamDecl& decl, const Value& value, const SourceLoc& where)
{
    try {
        return toDeclaredType(decl, value);
    }
    catch (const NedError& e) {
        throw NedError(where, "parameter '" + decl.name + "': " + e.message());
    }
}

}  // namespace ned
}  // namespace omnetpp
