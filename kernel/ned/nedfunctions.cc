// The built-in functions. Numeric functions keep the unit of their first
// argument; two-argument ones bring the second to that unit first. The random
// distributions are those of distrib.h, each with an optional last argument
// naming the module's random stream to draw from (0 when left out).
#include "ned/nedfunctions.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "omnetpp/cexception.h"
#include "omnetpp/distrib.h"
#include "ned/evalcontext.h"
#include "ned/nederror.h"
#include "ned/nedunits.h"
#include "ned/valuearithmetic.h"

namespace omnetpp {
namespace ned {

namespace {

using Args = Arguments;

const Value& number(const Args& args, size_t i, const char *function)
{
    if (!args[i].isNumeric())
        throw NedError(std::string(function) + "(): numeric argument expected, got " + args[i].str());
    return args[i];
}

double dimensionless(const Args& args, size_t i, const char *function)
{
    const Value& x = number(args, i, function);
    if (!x.unit().empty())
        throw NedError(std::string(function) + "(): dimensionless argument expected, got " + x.str());
    return x.doubleValue();
}

// An int argument without unit that the C++ distributions can take
int smallInt(const Args& args, size_t i, const char *function)
{
    const Value& x = number(args, i, function);
    if (x.type() != ValueType::Int || !x.unit().empty())
        throw NedError(std::string(function) + "(): dimensionless integer argument expected, got " + x.str());
    if (x.intValue() < INT_MIN || x.intValue() > INT_MAX)
        throw NedError(std::string(function) + "(): argument out of range: " + x.str());
    return static_cast<int>(x.intValue());
}

// Argument i in the unit of the first
Value inUnitOfFirst(const Args& args, size_t i, const char *function)
{
    return toCommonUnit(number(args, 0, function), number(args, i, function), ExprOp::None);
}

std::string trimmed(const std::string& s)
{
    size_t begin = s.find_first_not_of(" \t");
    size_t end = s.find_last_not_of(" \t");
    return begin == std::string::npos ? "" : s.substr(begin, end - begin + 1);
}

// The number a string spells, whole; int("5"), double("2.5")
Value parsedNumber(const std::string& text, const char *function)
{
    std::string s = trimmed(text);
    char *end = nullptr;
    errno = 0;
    long long i = std::strtoll(s.c_str(), &end, 10);
    if (!s.empty() && *end == '\0' && errno == 0)
        return Value::ofInt(i);
    double d = std::strtod(s.c_str(), &end);
    if (s.empty() || *end != '\0')
        throw NedError(std::string(function) + "(): cannot convert \"" + text + "\" to a number");
    return Value::ofDouble(d);
}

Value toInt(const Args& args, EvalContext&)
{
    Value x = args[0];
    if (x.type() == ValueType::Bool)
        return Value::ofInt(x.boolValue() ? 1 : 0);
    if (x.type() == ValueType::String)
        x = parsedNumber(x.stringValue(), "int");
    if (x.type() == ValueType::Int)
        return x;
    return Value::intLike(Value::ofDouble(std::floor(x.doubleValue())).intValue(), x);
}

Value toDouble(const Args& args, EvalContext&)
{
    Value x = args[0];
    if (x.type() == ValueType::Bool)
        return Value::ofDouble(x.boolValue() ? 1 : 0);
    if (x.type() == ValueType::String)
        x = parsedNumber(x.stringValue(), "double");
    return Value::doubleLike(x.doubleValue(), x);
}

Value toString(const Args& args, EvalContext&)
{
    const Value& x = args[0];
    return Value::ofString(x.type() == ValueType::String ? x.stringValue() : x.str());
}

// Functions that keep the unit: rounding and the absolute value
template<double (*F)(double)>
Value keepingUnit(const Args& args, EvalContext&)
{
    const Value& x = number(args, 0, "math function");
    return Value::doubleLike(F(x.doubleValue()), x);
}

template<double (*F)(double, double)>
Value keepingUnit2(const Args& args, EvalContext&)
{
    double y = inUnitOfFirst(args, 1, "math function").doubleValue();
    return Value::doubleLike(F(args[0].doubleValue(), y), args[0]);
}

// The transcendental functions, defined on plain numbers only
template<double (*F)(double)>
Value math1(const Args& args, EvalContext&)
{
    return Value::ofDouble(F(dimensionless(args, 0, "math function")));
}

template<double (*F)(double, double)>
Value math2(const Args& args, EvalContext&)
{
    return Value::ofDouble(F(dimensionless(args, 0, "math function"), dimensionless(args, 1, "math function")));
}

Value pick(const Args& args, bool wantMin)
{
    Value b = inUnitOfFirst(args, 1, wantMin ? "min" : "max");
    const Value& a = args[0];
    bool aWins = wantMin ? a.doubleValue() <= b.doubleValue() : a.doubleValue() >= b.doubleValue();
    if (a.type() == ValueType::Int && b.type() == ValueType::Int)
        return aWins ? a : b;
    return Value::doubleLike((aWins ? a : b).doubleValue(), a);
}

Value minimum(const Args& args, EvalContext&) { return pick(args, true); }
Value maximum(const Args& args, EvalContext&) { return pick(args, false); }

const std::string& unitName(const Args& args, size_t i, const char *function)
{
    if (args[i].type() != ValueType::String)
        throw NedError(std::string(function) + "(): unit name expected, got " + args[i].str());
    return args[i].stringValue();
}

Value withUnit(const Value& x, const std::string& unit)
{
    return x.type() == ValueType::Int ? Value::ofInt(x.intValue(), unit) : Value::ofDouble(x.doubleValue(), unit);
}

Value dropUnit(const Args& args, EvalContext&) { return withUnit(number(args, 0, "dropUnit"), ""); }
Value replaceUnit(const Args& args, EvalContext&) { return withUnit(number(args, 0, "replaceUnit"), unitName(args, 1, "replaceUnit")); }
Value convertUnitTo(const Args& args, EvalContext&)
{
    const Value& x = number(args, 0, "convertUnit");
    const std::string& unit = unitName(args, 1, "convertUnit");
    if (!unitsCompatible(x.unit(), unit))
        throw NedError("convertUnit(): cannot convert " + x.str() + " to '" + unit + "'");
    return convertUnit(x, unit);
}
Value unitOf(const Args& args, EvalContext&) { return Value::ofString(number(args, 0, "unitOf").unit()); }

// The stream of a distribution with `count` parameters: the optional argument after them
cRNG *stream(const Args& args, size_t count, EvalContext& context, const char *function)
{
    return context.rng(args.size() > count ? smallInt(args, count, function) : 0);
}

// Runs a distribution; its argument errors become errors of the expression
template<typename Draw>
auto drawn(Draw draw) -> decltype(draw())
{
    try {
        return draw();
    }
    catch (const cRuntimeError& e) {
        throw NedError(e.what());
    }
}

Value uniformFn(const Args& args, EvalContext& c)
{
    double b = inUnitOfFirst(args, 1, "uniform").doubleValue();
    return Value::doubleLike(drawn([&] { return uniform(stream(args, 2, c, "uniform"), args[0].doubleValue(), b); }), args[0]);
}

Value exponentialFn(const Args& args, EvalContext& c)
{
    const Value& mean = number(args, 0, "exponential");
    return Value::doubleLike(exponential(stream(args, 1, c, "exponential"), mean.doubleValue()), mean);
}

template<double (*F)(cRNG *, double, double)>
Value meanAndDeviation(const Args& args, EvalContext& c, const char *function)
{
    double sd = inUnitOfFirst(args, 1, function).doubleValue();
    return Value::doubleLike(F(stream(args, 2, c, function), args[0].doubleValue(), sd), args[0]);
}

Value normalFn(const Args& args, EvalContext& c) { return meanAndDeviation<normal>(args, c, "normal"); }
Value truncnormalFn(const Args& args, EvalContext& c) { return meanAndDeviation<truncnormal>(args, c, "truncnormal"); }

Value gammaFn(const Args& args, EvalContext& c)
{
    double alpha = dimensionless(args, 0, "gamma_d");
    const Value& theta = number(args, 1, "gamma_d");
    return Value::doubleLike(drawn([&] { return gamma_d(stream(args, 2, c, "gamma_d"), alpha, theta.doubleValue()); }), theta);
}

Value betaFn(const Args& args, EvalContext& c)
{
    double a1 = dimensionless(args, 0, "beta"), a2 = dimensionless(args, 1, "beta");
    return Value::ofDouble(drawn([&] { return beta(stream(args, 2, c, "beta"), a1, a2); }));
}

unsigned int positiveCount(const Args& args, size_t i, const char *function)
{
    int k = smallInt(args, i, function);
    if (k <= 0)
        throw NedError(std::string(function) + "(): positive count expected, got " + args[i].str());
    return static_cast<unsigned int>(k);
}

Value erlangFn(const Args& args, EvalContext& c)
{
    unsigned int k = positiveCount(args, 0, "erlang_k");
    const Value& mean = number(args, 1, "erlang_k");
    return Value::doubleLike(erlang_k(stream(args, 2, c, "erlang_k"), k, mean.doubleValue()), mean);
}

Value chiSquareFn(const Args& args, EvalContext& c)
{
    unsigned int k = positiveCount(args, 0, "chi_square");
    return Value::ofDouble(chi_square(stream(args, 1, c, "chi_square"), k));
}

Value studentTFn(const Args& args, EvalContext& c)
{
    unsigned int i = positiveCount(args, 0, "student_t");
    return Value::ofDouble(student_t(stream(args, 1, c, "student_t"), i));
}

Value cauchyFn(const Args& args, EvalContext& c)
{
    double b = inUnitOfFirst(args, 1, "cauchy").doubleValue();
    return Value::doubleLike(drawn([&] { return cauchy(stream(args, 2, c, "cauchy"), args[0].doubleValue(), b); }), args[0]);
}

Value triangFn(const Args& args, EvalContext& c)
{
    double b = inUnitOfFirst(args, 1, "triang").doubleValue();
    double cc = inUnitOfFirst(args, 2, "triang").doubleValue();
    return Value::doubleLike(drawn([&] { return triang(stream(args, 3, c, "triang"), args[0].doubleValue(), b, cc); }), args[0]);
}

Value lognormalFn(const Args& args, EvalContext& c)
{
    double m = dimensionless(args, 0, "lognormal"), w = dimensionless(args, 1, "lognormal");
    return Value::ofDouble(drawn([&] { return lognormal(stream(args, 2, c, "lognormal"), m, w); }));
}

Value weibullFn(const Args& args, EvalContext& c)
{
    const Value& a = number(args, 0, "weibull");
    double b = dimensionless(args, 1, "weibull");
    return Value::doubleLike(drawn([&] { return weibull(stream(args, 2, c, "weibull"), a.doubleValue(), b); }), a);
}

Value paretoFn(const Args& args, EvalContext& c)
{
    double a = dimensionless(args, 0, "pareto_shifted");
    const Value& b = number(args, 1, "pareto_shifted");
    double cc = toCommonUnit(b, number(args, 2, "pareto_shifted"), ExprOp::None).doubleValue();
    return Value::doubleLike(drawn([&] { return pareto_shifted(stream(args, 3, c, "pareto_shifted"), a, b.doubleValue(), cc); }), b);
}

template<int (*F)(cRNG *, int, int)>
Value intRange(const Args& args, EvalContext& c, const char *function)
{
    Value b = inUnitOfFirst(args, 1, function);
    const Value values[] = {Value::ofInt(number(args, 0, function).intValue()), Value::ofInt(b.intValue())};
    Args bounds(values, 2);
    int low = smallInt(bounds, 0, function), high = smallInt(bounds, 1, function);
    return Value::intLike(drawn([&] { return F(stream(args, 2, c, function), low, high); }), args[0]);
}

Value intuniformFn(const Args& args, EvalContext& c) { return intRange<intuniform>(args, c, "intuniform"); }
Value intuniformexclFn(const Args& args, EvalContext& c) { return intRange<intuniformexcl>(args, c, "intuniformexcl"); }

Value bernoulliFn(const Args& args, EvalContext& c)
{
    double p = dimensionless(args, 0, "bernoulli");
    return Value::ofInt(drawn([&] { return bernoulli(stream(args, 1, c, "bernoulli"), p); }));
}

template<int (*F)(cRNG *, int, double)>
Value countAndProbability(const Args& args, EvalContext& c, const char *function)
{
    int n = smallInt(args, 0, function);
    double p = dimensionless(args, 1, function);
    return Value::ofInt(drawn([&] { return F(stream(args, 2, c, function), n, p); }));
}

Value binomialFn(const Args& args, EvalContext& c) { return countAndProbability<binomial>(args, c, "binomial"); }
Value negbinomialFn(const Args& args, EvalContext& c) { return countAndProbability<negbinomial>(args, c, "negbinomial"); }

Value geometricFn(const Args& args, EvalContext& c)
{
    double p = dimensionless(args, 0, "geometric");
    return Value::ofInt(drawn([&] { return geometric(stream(args, 1, c, "geometric"), p); }));
}

Value poissonFn(const Args& args, EvalContext& c)
{
    double lambda = dimensionless(args, 0, "poisson");
    return Value::ofInt(drawn([&] { return poisson(stream(args, 1, c, "poisson"), lambda); }));
}

double absolute(double x) { return std::fabs(x); }
double roundDown(double x) { return std::floor(x); }
double roundUp(double x) { return std::ceil(x); }
double remainder(double x, double y) { return std::fmod(x, y); }
double hypotenuse(double x, double y) { return std::hypot(x, y); }
double squareRoot(double x) { return std::sqrt(x); }
double exponent(double x) { return std::exp(x); }
double naturalLog(double x) { return std::log(x); }
double log10(double x) { return std::log10(x); }
double sine(double x) { return std::sin(x); }
double cosine(double x) { return std::cos(x); }
double tangent(double x) { return std::tan(x); }
double arcSine(double x) { return std::asin(x); }
double arcCosine(double x) { return std::acos(x); }
double arcTangent(double x) { return std::atan(x); }
double arcTangent2(double y, double x) { return std::atan2(y, x); }
double raised(double x, double y) { return std::pow(x, y); }

constexpr NedFunction FUNCTIONS[] = {
    {"int", 1, 1, toInt},
    {"double", 1, 1, toDouble},
    {"string", 1, 1, toString},
    {"floor", 1, 1, keepingUnit<roundDown>},
    {"ceil", 1, 1, keepingUnit<roundUp>},
    {"fabs", 1, 1, keepingUnit<absolute>},
    {"fmod", 2, 2, keepingUnit2<remainder>},
    {"hypot", 2, 2, keepingUnit2<hypotenuse>},
    {"min", 2, 2, minimum},
    {"max", 2, 2, maximum},
    {"sqrt", 1, 1, math1<squareRoot>},
    {"exp", 1, 1, math1<exponent>},
    {"log", 1, 1, math1<naturalLog>},
    {"log10", 1, 1, math1<log10>},
    {"sin", 1, 1, math1<sine>},
    {"cos", 1, 1, math1<cosine>},
    {"tan", 1, 1, math1<tangent>},
    {"asin", 1, 1, math1<arcSine>},
    {"acos", 1, 1, math1<arcCosine>},
    {"atan", 1, 1, math1<arcTangent>},
    {"atan2", 2, 2, math2<arcTangent2>},
    {"pow", 2, 2, math2<raised>},
    {"dropUnit", 1, 1, dropUnit},
    {"replaceUnit", 2, 2, replaceUnit},
    {"convertUnit", 2, 2, convertUnitTo},
    {"unitOf", 1, 1, unitOf},
    {"uniform", 2, 3, uniformFn, true},
    {"exponential", 1, 2, exponentialFn, true},
    {"normal", 2, 3, normalFn, true},
    {"truncnormal", 2, 3, truncnormalFn, true},
    {"gamma_d", 2, 3, gammaFn, true},
    {"beta", 2, 3, betaFn, true},
    {"erlang_k", 2, 3, erlangFn, true},
    {"chi_square", 1, 2, chiSquareFn, true},
    {"student_t", 1, 2, studentTFn, true},
    {"cauchy", 2, 3, cauchyFn, true},
    {"triang", 3, 4, triangFn, true},
    {"lognormal", 2, 3, lognormalFn, true},
    {"weibull", 2, 3, weibullFn, true},
    {"pareto_shifted", 3, 4, paretoFn, true},
    {"intuniform", 2, 3, intuniformFn, true},
    {"intuniformexcl", 2, 3, intuniformexclFn, true},
    {"bernoulli", 1, 2, bernoulliFn, true},
    {"binomial", 2, 3, binomialFn, true},
    {"geometric", 1, 2, geometricFn, true},
    {"negbinomial", 2, 3, negbinomialFn, true},
    {"poisson", 1, 2, poissonFn, true},
};

}  // namespace

constexpr bool argumentsFitTheBound()
{
    for (const NedFunction& f : FUNCTIONS)
        if (f.maxArgs > MAX_FUNCTION_ARGUMENTS)
            return false;
    return true;
}
static_assert(argumentsFitTheBound(), "a function takes more arguments than MAX_FUNCTION_ARGUMENTS");

const NedFunction *findFunction(const std::string& name)
{
    for (const NedFunction& f : FUNCTIONS)
        if (name == f.name)
            return &f;
    return nullptr;
}

}  // namespace ned
}  // namespace omnetpp
