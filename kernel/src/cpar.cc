// Parameter values and their conversions. Reading a parameter as a type it
// cannot convert to is an error that names the parameter's full path.
#include "omnetpp/cpar.h"

#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>

#include "omnetpp/ccomponent.h"
#include "omnetpp/cexception.h"
#include "internal/unitconversion.h"

namespace omnetpp {

cPar::~cPar()
{
    if (decl && decl->type == STRING)
        delete value.stringValue;
}

void cPar::init(const Decl *declaration, cComponent *ownerComponent)
{
    decl = declaration;
    owner = ownerComponent;
    if (decl->type == STRING)
        value.stringValue = new std::string();
}

std::string cPar::getFullPath() const { return owner ? owner->getFullPath() + "." + getName() : std::string(getName()); }

const char *cPar::getTypeName(Type type)
{
    switch (type) {
        case BOOL: return "bool";
        case DOUBLE: return "double";
        case INT: return "int";
        case STRING: return "string";
        case XML: return "xml";
    }
    return "unknown";
}

void cPar::typeError(const char *wanted) const
{
    throw cRuntimeError(owner, "parameter %s is of type %s, it cannot be read as %s", getName(), getTypeName(getType()), wanted);
}

void cPar::refresh() const
{
    if (evaluator && (decl->isVolatile || !isSet))
        evaluator->evaluate(const_cast<cPar&>(*this));
    if (!isSet)
        throw cRuntimeError(owner, "parameter %s has no value", getName());
}

cPar& cPar::setBoolValue(bool b)
{
    if (decl->type != BOOL)
        typeError("bool");
    value.boolValue = b;
    isSet = true;
    return *this;
}

cPar& cPar::setIntValue(intpar_t l)
{
    if (decl->type == DOUBLE)
        return setDoubleValue(static_cast<double>(l));
    if (decl->type != INT)
        typeError("int");
    value.intValue = l;
    isSet = true;
    return *this;
}

cPar& cPar::setDoubleValue(double d)
{
    if (decl->type != DOUBLE)
        typeError("double");
    value.doubleValue = d;
    isSet = true;
    return *this;
}

cPar& cPar::setStringValue(const char *s)
{
    if (decl->type != STRING)
        typeError("string");
    *value.stringValue = s ? s : "";
    isSet = true;
    return *this;
}

bool cPar::boolValue() const
{
    refresh();
    if (decl->type != BOOL)
        typeError("bool");
    return value.boolValue;
}

intpar_t cPar::intValue() const
{
    refresh();
    if (decl->type != INT)
        typeError("int");
    return value.intValue;
}

double cPar::doubleValue() const
{
    refresh();
    if (decl->type == INT)
        return static_cast<double>(value.intValue);
    if (decl->type != DOUBLE)
        typeError("double");
    return value.doubleValue;
}

double cPar::doubleValueInUnit(const char *targetUnit) const
{
    double d = doubleValue();
    try {
        return UnitConversion::convertUnit(d, getUnit(), targetUnit);
    }
    catch (const cRuntimeError& e) {
        throw cRuntimeError(owner, "parameter %s: %s", getName(), e.what());
    }
}

const char *cPar::stringValue() const
{
    refresh();
    if (decl->type != STRING)
        typeError("string");
    return value.stringValue->c_str();
}

std::string cPar::stdstringValue() const { return stringValue(); }

std::string cPar::str() const
{
    if (!hasValue())
        return std::string();
    char buffer[64];
    switch (decl->type) {
        case BOOL: return boolValue() ? "true" : "false";
        case INT: std::snprintf(buffer, sizeof buffer, "%" PRId64, intValue()); break;
        case DOUBLE: std::snprintf(buffer, sizeof buffer, "%.17g", doubleValue()); break;
        case STRING: return "\"" + stdstringValue() + "\"";
        case XML: return std::string();
    }
    std::string text = buffer;
    if (getUnit())
        text += getUnit();
    return text;
}

cPar::operator int() const
{
    intpar_t l = intValue();
    if (l < INT_MIN || l > INT_MAX)
        throw cRuntimeError(owner, "parameter %s: value %" PRId64 " does not fit into an int", getName(), l);
    return static_cast<int>(l);
}

cPar::operator unsigned int() const
{
    intpar_t l = intValue();
    if (l < 0 || l > static_cast<intpar_t>(UINT_MAX))
        throw cRuntimeError(owner, "parameter %s: value %" PRId64 " does not fit into an unsigned int", getName(), l);
    return static_cast<unsigned int>(l);
}

cPar::operator SimTime() const
{
    if (!isNumeric())
        typeError("simtime_t");
    const char *unit = getUnit();
    if (unit && !UnitConversion::areCompatible(unit, "s"))
        throw cRuntimeError(owner, "parameter %s has unit '%s', it cannot be read as a simulation time", getName(), unit);
    if (decl->type == INT && (!unit || std::string(unit) == "s"))
        return SimTime(static_cast<int64_t>(intValue()), SIMTIME_S);
    return SimTime(doubleValueInUnit("s"));
}

}  // namespace omnetpp
