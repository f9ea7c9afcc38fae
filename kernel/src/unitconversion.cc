// The unit table. Each unit is a multiple of a base unit; units of the same
// base convert into each other. Logarithmic units (dB, dBm) convert only to
// themselves.
#include "unitconversion.h"

#include <cstring>

#include "cexception.h"

namespace omnetpp {

namespace {
struct UnitInfo
{
    const char *name;
    double factor;
    const char *baseUnit;
};

const UnitInfo units[] = {
    {"d", 86400, "s"}, {"h", 3600, "s"}, {"min", 60, "s"}, {"s", 1, "s"}, {"ms", 1e-3, "s"},
    {"us", 1e-6, "s"}, {"ns", 1e-9, "s"}, {"ps", 1e-12, "s"}, {"fs", 1e-15, "s"}, {"as", 1e-18, "s"},
    {"bps", 1, "bps"}, {"kbps", 1e3, "bps"}, {"Mbps", 1e6, "bps"}, {"Gbps", 1e9, "bps"}, {"Tbps", 1e12, "bps"},
    {"b", 1, "b"}, {"kb", 1e3, "b"}, {"Mb", 1e6, "b"}, {"Gb", 1e9, "b"}, {"Kib", 1024, "b"}, {"Mib", 1048576, "b"},
    {"B", 8, "b"}, {"kB", 8e3, "b"}, {"MB", 8e6, "b"}, {"GB", 8e9, "b"}, {"TB", 8e12, "b"},
    {"KiB", 8.0 * 1024, "b"}, {"MiB", 8.0 * 1048576, "b"}, {"GiB", 8.0 * 1073741824, "b"}, {"TiB", 8.0 * 1099511627776.0, "b"},
    {"m", 1, "m"}, {"km", 1e3, "m"}, {"cm", 1e-2, "m"}, {"mm", 1e-3, "m"}, {"um", 1e-6, "m"}, {"nm", 1e-9, "m"},
    {"mps", 1, "mps"}, {"kmph", 1.0 / 3.6, "mps"},
    {"Hz", 1, "Hz"}, {"kHz", 1e3, "Hz"}, {"MHz", 1e6, "Hz"}, {"GHz", 1e9, "Hz"}, {"THz", 1e12, "Hz"},
    {"W", 1, "W"}, {"mW", 1e-3, "W"}, {"uW", 1e-6, "W"}, {"nW", 1e-9, "W"}, {"kW", 1e3, "W"}, {"MW", 1e6, "W"},
    {"J", 1, "J"}, {"kJ", 1e3, "J"}, {"mJ", 1e-3, "J"}, {"Wh", 3600, "J"}, {"kWh", 3.6e6, "J"},
    {"V", 1, "V"}, {"mV", 1e-3, "V"}, {"kV", 1e3, "V"}, {"A", 1, "A"}, {"mA", 1e-3, "A"}, {"uA", 1e-6, "A"},
    {"Ohm", 1, "Ohm"}, {"kOhm", 1e3, "Ohm"}, {"MOhm", 1e6, "Ohm"},
    {"g", 1e-3, "kg"}, {"kg", 1, "kg"}, {"t", 1e3, "kg"},
    {"K", 1, "K"}, {"deg", 1, "deg"}, {"rad", 1, "rad"},
    {"dB", 1, "dB"}, {"dBm", 1, "dBm"}, {"dBW", 1, "dBW"},
};

const UnitInfo *lookup(const char *unit)
{
    if (!unit || !*unit)
        return nullptr;
    for (const UnitInfo& info : units)
        if (std::strcmp(info.name, unit) == 0)
            return &info;
    return nullptr;
}

bool isEmpty(const char *unit) { return !unit || !*unit; }
}  // namespace

bool UnitConversion::isKnownUnit(const char *unit) { return lookup(unit) != nullptr; }

const char *UnitConversion::getBaseUnit(const char *unit)
{
    const UnitInfo *info = lookup(unit);
    return info ? info->baseUnit : nullptr;
}

bool UnitConversion::areCompatible(const char *unit, const char *otherUnit)
{
    if (isEmpty(unit) || isEmpty(otherUnit))
        return isEmpty(unit) && isEmpty(otherUnit);
    if (std::strcmp(unit, otherUnit) == 0)
        return true;
    const UnitInfo *a = lookup(unit);
    const UnitInfo *b = lookup(otherUnit);
    return a && b && std::strcmp(a->baseUnit, b->baseUnit) == 0;
}

double UnitConversion::convertUnit(double value, const char *fromUnit, const char *toUnit)
{
    if (isEmpty(fromUnit) && isEmpty(toUnit))
        return value;
    if (!isEmpty(fromUnit) && !isEmpty(toUnit) && std::strcmp(fromUnit, toUnit) == 0)
        return value;
    if (!areCompatible(fromUnit, toUnit))
        throw cRuntimeError("Cannot convert unit '%s' to '%s'", isEmpty(fromUnit) ? "" : fromUnit, isEmpty(toUnit) ? "" : toUnit);
    return value * lookup(fromUnit)->factor / lookup(toUnit)->factor;
}

}  // namespace omnetpp
