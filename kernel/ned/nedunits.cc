// The unit table and exact-ratio conversion.
#include "nedunits.h"

#include <cstdint>
#include <numeric>

#include "nederror.h"

namespace omnetpp {
namespace ned {

namespace {

// One unit is `num/den` of its base unit
struct UnitInfo
{
    const char *name;
    const char *base;
    int64_t num;
    int64_t den;
};

const UnitInfo UNITS[] = {
    {"d", "s", 86400, 1}, {"h", "s", 3600, 1}, {"min", "s", 60, 1}, {"s", "s", 1, 1},
    {"ms", "s", 1, 1000}, {"us", "s", 1, 1000000}, {"ns", "s", 1, 1000000000}, {"ps", "s", 1, 1000000000000},
    {"bps", "bps", 1, 1}, {"kbps", "bps", 1000, 1}, {"Mbps", "bps", 1000000, 1}, {"Gbps", "bps", 1000000000, 1},
    {"b", "b", 1, 1}, {"B", "b", 8, 1}, {"KiB", "b", 8 * 1024, 1}, {"MiB", "b", 8 * 1024 * 1024, 1},
    {"kB", "b", 8000, 1}, {"MB", "b", 8000000, 1},
    {"m", "m", 1, 1}, {"km", "m", 1000, 1}, {"cm", "m", 1, 100}, {"mm", "m", 1, 1000},
    {"Hz", "Hz", 1, 1}, {"kHz", "Hz", 1000, 1}, {"MHz", "Hz", 1000000, 1}, {"GHz", "Hz", 1000000000, 1},
    {"W", "W", 1, 1}, {"mW", "W", 1, 1000},
    {"dBm", "dBm", 1, 1}, {"dB", "dB", 1, 1},
};

const UnitInfo *findUnit(const std::string& name)
{
    for (const UnitInfo& u : UNITS)
        if (name == u.name)
            return &u;
    return nullptr;
}

struct Ratio
{
    int64_t num = 1;
    int64_t den = 1;
};

// Factor from `from` to `to`; both known and of the same base
Ratio ratio(const UnitInfo& from, const UnitInfo& to)
{
    // from.num/from.den / (to.num/to.den); reduce first so the products stay small
    int64_t g1 = std::gcd(from.num, to.num);
    int64_t g2 = std::gcd(to.den, from.den);
    Ratio r{(from.num / g1) * (to.den / g2), (from.den / g2) * (to.num / g1)};
    int64_t g = std::gcd(r.num, r.den);
    return Ratio{r.num / g, r.den / g};
}

Value scaled(const Value& v, Ratio r, const std::string& to)
{
    if (v.type() == ValueType::Int && r.den == 1) {
        int64_t out;
        if (!__builtin_mul_overflow(v.intValue(), r.num, &out))
            return Value::ofInt(out, to);
    }
    return Value::ofDouble(v.doubleValue() * static_cast<double>(r.num) / static_cast<double>(r.den), to);
}

}  // namespace

bool unitsCompatible(const std::string& from, const std::string& to)
{
    if (from == to)
        return true;
    const UnitInfo *a = findUnit(from);
    const UnitInfo *b = findUnit(to);
    return a && b && std::string(a->base) == b->base;
}

Value convertUnit(const Value& v, const std::string& to)
{
    if (v.unit() == to)
        return v;
    if (!v.isNumeric() || !unitsCompatible(v.unit(), to)) {
        std::string target = to.empty() ? "a dimensionless value" : "unit '" + to + "'";
        throw NedError("cannot convert " + v.str() + " to " + target);
    }
    return scaled(v, ratio(*findUnit(v.unit()), *findUnit(to)), to);
}

}  // namespace ned
}  // namespace omnetpp
