// Expressions from text to value: literals, operators with their type and
// unit rules, identifiers through the context, functions, and the errors
// (with their locations) for everything that does not fit.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "ned/evaluator.h"
#include "ned/expressionparser.h"
#include "fakeevalcontext.h"

namespace omnetpp {
namespace ned {
namespace {

// Turns expression texts into values or error messages and compares them with what is written
// beside them in tables. A text goes through parseExpression() and then evaluate() with a fake
// context and, where loop variables matter, a chain of LoopScope objects. Many expected numbers
// rest on the values set up here, such as n = 4 and index = 3, so a change to them reaches across
// the tables. Later tests evaluate one parsed expression repeatedly, comparing random draws with a
// separately computed stream and evaluation with an ExpressionMemo against evaluation without one.
// Those need a context, and a memo where used, that lives across the rounds, since both carry
// state from one evaluation to the next.
FakeEvalContext makeContext()
{
    FakeEvalContext c;
    c.params = {
        {"n", Value::ofInt(4)}, {"delay", Value::ofDouble(2.5, "ms")}, {"name", Value::ofString("cse")}, {"flag", Value::ofBool(true)}};
    c.thisParams = {{"x", Value::ofInt(11)}};
    // The key holds the index as a number, so node[i].p finds "node[2].p" once i has been
    // evaluated to 2.
    c.subParams = {{"node.p", Value::ofInt(7)}, {"node[2].p", Value::ofInt(20)}};
    c.sizes = {{"g", 5}};
    c.moduleIndex = 3;
    return c;
}

Value eval(const std::string& text, FakeEvalContext& c, const LoopScope *loops = nullptr)
{
    return evaluate(*parseExpression(text, "omnetpp.ini", 7), c, loops);
}

// Parsing and evaluation both happen inside the try block, so syntax errors and evaluation errors
// arrive here alike. If nothing is thrown, the returned "no error" fails the comparison with the
// expected message, so a wrongly accepted expression does not pass unnoticed.
std::string errorOf(const std::string& text, const LoopScope *loops = nullptr)
{
    FakeEvalContext c = makeContext();
    try {
        eval(text, c, loops);
    }
    catch (const NedError& e) {
        return e.what();
    }
    return "no error";
}

struct ValueCase
{
    const char *text;
    Value expected;
};

// GoogleTest finds this overload through the namespace of ValueCase and prints the expression text
// as the parameter. Without it the parameter would be shown as raw bytes.
void PrintTo(const ValueCase& c, std::ostream *os) { *os << c.text; }

class ExpressionValue : public ::testing::TestWithParam<ValueCase>
{
};

TEST_P(ExpressionValue, EvaluatesToTypedValueWithUnit)
{
    FakeEvalContext c = makeContext();
    // The scopes are linked by plain pointers, so outer must be declared before inner and outlive
    // the evaluation. Expressions see both variables: i * 10 + j gives 2 * 10 + 5 = 25.
    LoopScope outer{"i", 2, nullptr};
    LoopScope inner{"j", 5, &outer};
    EXPECT_EQ(eval(GetParam().text, c, &inner), GetParam().expected) << GetParam().text;
}

// A whole number stays an integer with a unit attached (100ms), while a decimal point or an
// exponent makes it a double even if the value is whole (1e3). The string case is escaped twice:
// the expression itself reads "a\"b\n" and yields a quote and a newline.
INSTANTIATE_TEST_SUITE_P(Literals, ExpressionValue,
                         ::testing::Values(ValueCase{"42", Value::ofInt(42)}, ValueCase{"0x1F", Value::ofInt(31)},
                                           ValueCase{"2.5", Value::ofDouble(2.5)}, ValueCase{"1e3", Value::ofDouble(1000)},
                                           ValueCase{".5", Value::ofDouble(0.5)}, ValueCase{"100ms", Value::ofInt(100, "ms")},
                                           ValueCase{"2.5s", Value::ofDouble(2.5, "s")}, ValueCase{"10Mbps", Value::ofInt(10, "Mbps")},
                                           ValueCase{"true", Value::ofBool(true)}, ValueCase{"\"a\\\"b\\n\"", Value::ofString("a\"b\n")}));

// Both / and ^ give doubles even when the result is whole, as in 6 / 3. The power operator groups
// from the right, so 2 ^ 3 ^ 2 is 2 ^ 9 = 512, and it binds tighter than the minus sign, so -2 ^ 2
// is -(2 ^ 2) = -4. The remainder takes the sign of the dividend: -7 % 3 is -1.
INSTANTIATE_TEST_SUITE_P(Arithmetic, ExpressionValue,
                         ::testing::Values(ValueCase{"1 + 2 * 3", Value::ofInt(7)}, ValueCase{"(1 + 2) * 3", Value::ofInt(9)},
                                           ValueCase{"7 / 2", Value::ofDouble(3.5)}, ValueCase{"6 / 3", Value::ofDouble(2)},
                                           ValueCase{"7 % 3", Value::ofInt(1)}, ValueCase{"-7 % 3", Value::ofInt(-1)},
                                           ValueCase{"2 ^ 10", Value::ofDouble(1024)}, ValueCase{"-2 ^ 2", Value::ofDouble(-4)},
                                           ValueCase{"2 ^ 3 ^ 2", Value::ofDouble(512)}, ValueCase{"1 + 0.5", Value::ofDouble(1.5)},
                                           ValueCase{"10 - 2 - 3", Value::ofInt(5)}, ValueCase{"\"ab\" + \"cd\"", Value::ofString("abcd")},
                                           ValueCase{"--3", Value::ofInt(3)}));

// A sum takes the unit of its left operand. 200ms + 1s stays an integer because 1s is a whole
// 1000ms, whereas 1s + 200ms becomes the double 1.2s. Converting to a larger unit gives a double
// even for a zero, as 1h + 0s shows. Dividing two quantities cancels the units (1s / 250ms = 4),
// while dividing by a plain number keeps the unit.
INSTANTIATE_TEST_SUITE_P(Units, ExpressionValue,
                         ::testing::Values(ValueCase{"1s + 200ms", Value::ofDouble(1.2, "s")},
                                           ValueCase{"200ms + 1s", Value::ofInt(1200, "ms")}, ValueCase{"2 * 3ms", Value::ofInt(6, "ms")},
                                           ValueCase{"3ms * 2", Value::ofInt(6, "ms")}, ValueCase{"1s / 250ms", Value::ofDouble(4)},
                                           ValueCase{"1s / 4", Value::ofDouble(0.25, "s")}, ValueCase{"1s > 999ms", Value::ofBool(true)},
                                           ValueCase{"1min == 60s", Value::ofBool(true)}, ValueCase{"1KiB == 1024B", Value::ofBool(true)},
                                           ValueCase{"1B + 1KiB", Value::ofInt(1025, "B")},
                                           ValueCase{"1Gbps - 500Mbps", Value::ofDouble(0.5, "Gbps")},
                                           ValueCase{"1h + 0s", Value::ofDouble(1, "h")}, ValueCase{"-delay", Value::ofDouble(-2.5, "ms")},
                                           ValueCase{"7s % 2s", Value::ofInt(1, "s")}));

// Adjacent quantities form one literal in the last unit written: 1h 30min 15s is 3600 + 1800 + 15
// = 5415s. The literal is put together before any operator applies, so -1s 500ms is -1500ms rather
// than -500ms, and 2 * 1min 30s is 2 * 90s = 180s. One fractional part makes the whole a double.
INSTANTIATE_TEST_SUITE_P(
    QuantitiesOfSeveralUnits, ExpressionValue,
    ::testing::Values(ValueCase{"1s 500ms", Value::ofInt(1500, "ms")}, ValueCase{"1h 30min 15s", Value::ofInt(5415, "s")},
                      ValueCase{"1.5s 2ms", Value::ofDouble(1502, "ms")}, ValueCase{"-1s 500ms", Value::ofInt(-1500, "ms")},
                      ValueCase{"2 * 1min 30s", Value::ofInt(180, "s")}, ValueCase{"1s 500ms == 1.5s", Value::ofBool(true)}));

// Here # is the bitwise exclusive or and ## the logical one. Unlike in C++, & binds tighter than
// ==: 3 & 1 == 1 is (3 & 1) == 1, a bool, where the C++ grouping would give an error for mixing 3
// with a bool. Addition still comes before a shift, so 1 + 1 << 2 is 2 << 2 = 8, and >> keeps the
// sign of a negative number.
INSTANTIATE_TEST_SUITE_P(BitOperators, ExpressionValue,
                         ::testing::Values(ValueCase{"6 & 3", Value::ofInt(2)}, ValueCase{"6 | 3", Value::ofInt(7)},
                                           ValueCase{"6 # 3", Value::ofInt(5)}, ValueCase{"~5", Value::ofInt(-6)},
                                           ValueCase{"1 << 4", Value::ofInt(16)}, ValueCase{"-256 >> 2", Value::ofInt(-64)},
                                           ValueCase{"1 + 1 << 2", Value::ofInt(8)}, ValueCase{"1 | 2 # 3 & 6", Value::ofInt(1)},
                                           ValueCase{"3 & 1 == 1", Value::ofBool(true)}, ValueCase{"true ## false", Value::ofBool(true)},
                                           ValueCase{"true ## true || false", Value::ofBool(false)}));

INSTANTIATE_TEST_SUITE_P(Logic, ExpressionValue,
                         ::testing::Values(ValueCase{"1 < 2 && 2 <= 2", Value::ofBool(true)},
                                           ValueCase{"3 >= 4 || !false", Value::ofBool(true)}, ValueCase{"2 == 2.0", Value::ofBool(true)},
                                           ValueCase{"\"a\" < \"b\"", Value::ofBool(true)}, ValueCase{"true != false", Value::ofBool(true)},
                                           ValueCase{"n > 3 ? \"big\" : \"small\"", Value::ofString("big")},
                                           ValueCase{"false ? 1 : true ? 2 : 3", Value::ofInt(2)}));

// The loop variables i = 2 and j = 5 come from the fixture and the rest from makeContext(). An
// index inside a path is evaluated first, so node[i].p reads the entry for node[2].p and not the
// one for node.p.
INSTANTIATE_TEST_SUITE_P(Identifiers, ExpressionValue,
                         ::testing::Values(ValueCase{"n * 2", Value::ofInt(8)}, ValueCase{"i * 10 + j", Value::ofInt(25)},
                                           ValueCase{"index", Value::ofInt(3)}, ValueCase{"sizeof(g) - 1", Value::ofInt(4)},
                                           ValueCase{"node.p", Value::ofInt(7)}, ValueCase{"node[i].p", Value::ofInt(20)},
                                           ValueCase{"this.x", Value::ofInt(11)}, ValueCase{"name + \"1\"", Value::ofString("cse1")}));

// int() rounds downwards instead of cutting off, so int(-2.5) is -3. With mixed arguments min()
// gives a double even if the integer wins, and max() and hypot() answer in the unit of the first
// argument: 3m and 400cm give 5m. convertUnit() rescales the number (2s becomes 2000ms), while
// replaceUnit() and dropUnit() leave it as it is.
INSTANTIATE_TEST_SUITE_P(
    Functions, ExpressionValue,
    ::testing::Values(ValueCase{"int(2.7)", Value::ofInt(2)}, ValueCase{"int(-2.5)", Value::ofInt(-3)},
                      ValueCase{"int(true)", Value::ofInt(1)}, ValueCase{"double(3)", Value::ofDouble(3)},
                      ValueCase{"string(2.5ms)", Value::ofString("2.5ms")}, ValueCase{"floor(2.5s)", Value::ofDouble(2, "s")},
                      ValueCase{"ceil(2.1)", Value::ofDouble(3)}, ValueCase{"fabs(-3)", Value::ofDouble(3)},
                      ValueCase{"min(3, 2)", Value::ofInt(2)}, ValueCase{"max(1s, 1500ms)", Value::ofDouble(1.5, "s")},
                      ValueCase{"min(n, 10.5)", Value::ofDouble(4)}, ValueCase{"int(\"5\")", Value::ofInt(5)},
                      ValueCase{"int(\" 2.5\")", Value::ofInt(2)}, ValueCase{"double(\"2.5\")", Value::ofDouble(2.5)},
                      ValueCase{"string(1s 500ms)", Value::ofString("1500ms")}, ValueCase{"sqrt(16)", Value::ofDouble(4)},
                      ValueCase{"pow(2, 10)", Value::ofDouble(1024)}, ValueCase{"exp(0)", Value::ofDouble(1)},
                      ValueCase{"log(exp(2))", Value::ofDouble(2)}, ValueCase{"log10(1000)", Value::ofDouble(3)},
                      ValueCase{"hypot(3m, 400cm)", Value::ofDouble(5, "m")}, ValueCase{"fmod(7.5s, 2s)", Value::ofDouble(1.5, "s")},
                      ValueCase{"atan2(0, 1)", Value::ofDouble(0)}, ValueCase{"dropUnit(5ms)", Value::ofInt(5)},
                      ValueCase{"replaceUnit(5, \"s\")", Value::ofInt(5, "s")},
                      ValueCase{"convertUnit(2s, \"ms\")", Value::ofInt(2000, "ms")}, ValueCase{"unitOf(2Mbps)", Value::ofString("Mbps")}));

// The reference generator of the C++ library is the published MT19937; the
// expected values are computed from its raw words with the transformations
// every implementation of these distributions uses.
class ReferenceStream
{
  public:
    explicit ReferenceStream(uint32_t seed) : mt(seed) {}
    uint32_t word() { return static_cast<uint32_t>(mt()); }
    // The divisor is 2^32, so even the largest word gives a result just below 1. That is why the
    // formulas below can take the logarithm of 1 - unit(), which is never zero.
    double unit() { return word() / 4294967296.0; }  // [0, 1)
    // [0, n): the smallest covering bit mask, draws above n - 1 rejected
    uint32_t below(uint32_t n)
    {
        // The highest set bit of n - 1 is copied into all lower positions. For n = 101 the start
        // is 100, the mask becomes 127, and draws from 101 to 127 are thrown away. n must be at
        // least 1: with 0 the mask would be all ones and the loop below would never end.
        uint32_t mask = n - 1;
        for (int shift = 1; shift < 32; shift *= 2)
            mask |= mask >> shift;
        uint32_t r;
        // A rejected draw still uses up a word. The code under test has to reject the same draws,
        // or the two streams would drift apart from there on.
        do
            r = word() & mask;
        while (r >= n);
        return r;
    }

  private:
    std::mt19937 mt;
};

TEST(ExpressionRandom, TheReferenceStreamIsTheReferenceGenerator)
{
    // The C++ standard fixes the 10000th output of a default-constructed mt19937, so 9999 words
    // are skipped and the next one is checked.
    std::mt19937 mt;  // the default seed, 5489
    mt.discard(9999);
    EXPECT_EQ(mt(), 4123659995u);
}

TEST(ExpressionRandom, DistributionsDrawAsTheReferenceTransformationsDo)
{
    // Lambdas without captures convert to the plain function pointer, so whatever a formula needs
    // besides the stream is written into it as a number.
    struct Case
    {
        const char *text;
        uint32_t seed;  // the stream the expression draws from
        double (*expected)(ReferenceStream&);
        const char *unit;
    };
    // The optional last argument of an expression picks the stream, and seed must name the same
    // one: exponential(1, 3) has mean 1 and draws from stream 3. intuniform() includes its upper
    // bound, hence below(101) for 0 to 100, while intuniformexcl(5, 9) leaves it out and has four
    // possible values. For uniform(1s, 3000ms) the result is in seconds, so the width is 2.
    const Case cases[] = {
        {"uniform(2, 4)", 0, [](ReferenceStream& r) { return 2 + 2 * r.unit(); }, ""},
        {"uniform(1s, 3000ms)", 0, [](ReferenceStream& r) { return 1 + 2 * r.unit(); }, "s"},
        {"intuniform(0, 100)", 0, [](ReferenceStream& r) { return double(r.below(101)); }, ""},
        {"intuniform(0, 100, 1)", 1, [](ReferenceStream& r) { return double(r.below(101)); }, ""},
        {"intuniform(-3, 3, 2)", 2, [](ReferenceStream& r) { return -3.0 + r.below(7); }, ""},
        {"intuniformexcl(5, 9)", 0, [](ReferenceStream& r) { return 5.0 + r.below(4); }, ""},
        {"exponential(2s)", 0, [](ReferenceStream& r) { return -2 * std::log(1 - r.unit()); }, "s"},
        {"exponential(1, 3)", 3, [](ReferenceStream& r) { return -std::log(1 - r.unit()); }, ""},
        {"normal(10, 2)", 0,
         [](ReferenceStream& r) {
             // This is the Box-Muller transformation. The two declarators are evaluated in order,
             // so u takes the first word and v the second, and swapping them would change the
             // result. The matching sine value is not kept, so every draw costs two words.
             double u = 1 - r.unit(), v = 1 - r.unit();
             return 10 + 2 * (std::sqrt(-2 * std::log(u)) * std::cos(2 * 3.14159265358979323846 * v));
         },
         ""},
        {"bernoulli(0.5)", 0, [](ReferenceStream& r) { return 0.5 > r.unit() ? 1.0 : 0.0; }, ""},
        {"binomial(3, 0.5)", 0,
         [](ReferenceStream& r) {
             int n = 0;
             // Each trial takes a word whatever its result, so a draw uses exactly three.
             for (int i = 0; i < 3; i++)
                 n += 0.5 > r.unit();
             return double(n);
         },
         ""},
        {"geometric(0.25)", 0, [](ReferenceStream& r) { return std::floor(std::log(1 - r.unit()) / std::log(0.75)); }, ""},
        {"poisson(4)", 0,
         [](ReferenceStream& r) {
             // Uniform numbers are multiplied until the product falls to exp(-4) or below, and x
             // counts the factors after the first. A first number that is already that small gives
             // 0 and uses one word.
             double product = r.unit();
             int x = 0;
             while (product > std::exp(-4.0)) {
                 product *= r.unit();
                 x++;
             }
             return double(x);
         },
         ""},
        {"weibull(2ms, 3)", 0, [](ReferenceStream& r) { return 2 * std::pow(-std::log(1 - r.unit()), 1.0 / 3); }, "ms"},
        {"triang(0, 1, 4)", 0,
         [](ReferenceStream& r) {
             // The range from 0 to 4 is scaled to 0 to 1, which puts the peak at 0.25. Both
             // branches meet there: for u = 0.25 the second gives 1 - sqrt(0.75 * 0.75) = 0.25,
             // and the final factor 4 turns it into the peak value 1.
             double u = r.unit();
             double t = u < 0.25 ? std::sqrt(0.25 * u) : 1 - std::sqrt(0.75 * (1 - u));
             return 4 * t;
         },
         ""},
        {"erlang_k(2, 6)", 0,
         [](ReferenceStream& r) {
             // The sum of two exponential draws with mean 6 / 2 = 3 each is written as one
             // logarithm of their product.
             double a = 1 - r.unit(), b = 1 - r.unit();
             return -3 * std::log(a * b);
         },
         ""},
    };
    for (const Case& k : cases) {
        // Each case gets a new context, so its streams start from the beginning just as the new
        // ReferenceStream does. Sharing a context between cases would put them out of step.
        FakeEvalContext c = makeContext();
        // The expression is evaluated twice: the stream moves on between draws
        ReferenceStream reference(k.seed);
        for (int round = 0; round < 2; ++round) {
            Value v = eval(k.text, c);
            // doubleValue() gives the number in the value's own unit, so the unit has to be
            // checked separately: 2ms and 2s would compare equal below.
            EXPECT_EQ(v.unit(), k.unit) << k.text;
            EXPECT_DOUBLE_EQ(v.doubleValue(), k.expected(reference)) << k.text << " draw " << round;
        }
    }
}

TEST(ExpressionRandom, DiscreteDistributionsGiveIntegers)
{
    const char *texts[] = {"intuniform(1, 6)", "intuniformexcl(1, 6)", "bernoulli(0.3)", "binomial(10, 0.3)",
                           "geometric(0.3)",   "negbinomial(3, 0.3)",  "poisson(2.5)",   "poisson(50)"};
    for (const char *text : texts) {
        FakeEvalContext c = makeContext();
        EXPECT_EQ(eval(text, c).type(), ValueType::Int) << text;
    }
}

TEST(ExpressionRandom, NormalDrawsFollowTheDistribution)
{
    // One context serves all the draws. A new one per draw would restart the stream and repeat the
    // same number.
    FakeEvalContext c = makeContext();
    auto expr = parseExpression("normal(5, 2)", "t", 1);
    double sum = 0, sumSquares = 0;
    const int n = 1000;
    for (int k = 0; k < n; ++k) {
        double x = evaluate(*expr, c).doubleValue();
        sum += x;
        sumSquares += x * x;
    }
    double mean = sum / n;
    // With 1000 draws and a deviation of 2 the mean has a standard error of about 2 / sqrt(1000) =
    // 0.063, so the tolerance of 0.2 leaves roughly three times that.
    EXPECT_NEAR(mean, 5, 0.2);
    EXPECT_NEAR(std::sqrt(sumSquares / n - mean * mean), 2, 0.2);
}

// The message is compared as a whole, location included, so rewording an error in the parser or
// evaluator means changing the tables too.
struct ErrorCase
{
    const char *text;
    const char *message;
};

void PrintTo(const ErrorCase& c, std::ostream *os) { *os << c.text; }

class ExpressionError : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(ExpressionError, FailsWithLocatedMessage) { EXPECT_EQ(errorOf(GetParam().text), GetParam().message) << GetParam().text; }

// The out-of-range literal has twenty digits, more than the signed 64-bit maximum
// 9223372036854775807. An indexed name such as node[1] is no value by itself and must go on with a
// dot and a parameter.
INSTANTIATE_TEST_SUITE_P(Syntax, ExpressionError,
                         ::testing::Values(ErrorCase{"1 +", "omnetpp.ini:7: syntax error: expected an expression but found end of input"},
                                           ErrorCase{"(1 + 2", "omnetpp.ini:7: syntax error: expected ')' but found end of input"},
                                           ErrorCase{"1 2", "omnetpp.ini:7: syntax error: expected end of expression but found '2'"},
                                           ErrorCase{"foo(1)", "omnetpp.ini:7: unknown function 'foo'"},
                                           ErrorCase{"min(1)", "omnetpp.ini:7: wrong number of arguments for min(): 1"},
                                           ErrorCase{"99999999999999999999",
                                                     "omnetpp.ini:7: integer literal out of range: 99999999999999999999"},
                                           ErrorCase{"\"abc", "omnetpp.ini:7: unterminated string literal"},
                                           ErrorCase{"\"a\\qb\"", "omnetpp.ini:7: invalid escape sequence '\\q' in string literal"},
                                           ErrorCase{"1 ` 2", "omnetpp.ini:7: unexpected character '`'"},
                                           ErrorCase{"node[1]", "omnetpp.ini:7: syntax error: expected '.' but found end of input"},
                                           // iteration variables belong to configurations' constraints only
                                           ErrorCase{"$n + 1", "omnetpp.ini:7: syntax error: expected an expression but found '$'"}));

// Operands appear in messages as evaluated, so n ? 1 : 2 reports 4 and not n. The two shift cases
// fail for different reasons: 64 is no valid count, while 63 is valid but 2^63 does not fit a
// signed 64-bit integer. A plain number does not adopt the unit of the other operand, so 1s + 1 is
// an error just like 1s + 1bps.
INSTANTIATE_TEST_SUITE_P(
    Semantics, ExpressionError,
    ::testing::Values(
        ErrorCase{"5.5 % 2", "omnetpp.ini:7: cannot apply '%' to 5.5 and 2: integer operands expected"},
        ErrorCase{"5 % 0", "omnetpp.ini:7: cannot apply '%' to 5 and 0: division by zero"},
        ErrorCase{"9223372036854775807 + 1", "omnetpp.ini:7: cannot apply '+' to 9223372036854775807 and 1: integer overflow"},
        ErrorCase{"4294967296 * 4294967296", "omnetpp.ini:7: cannot apply '*' to 4294967296 and 4294967296: integer overflow"},
        ErrorCase{"1s + 1bps", "omnetpp.ini:7: cannot apply '+' to 1s and 1bps: incompatible units"},
        ErrorCase{"1s + 1", "omnetpp.ini:7: cannot apply '+' to 1s and 1: incompatible units"},
        ErrorCase{"1s * 2s", "omnetpp.ini:7: cannot apply '*' to 1s and 2s: both operands have units"},
        ErrorCase{"2s ^ 2", "omnetpp.ini:7: cannot apply '^' to 2s and 2: operands must be dimensionless"},
        ErrorCase{"\"a\" + 1", "omnetpp.ini:7: cannot apply '+' to \"a\" and 1"},
        ErrorCase{"1 && true", "omnetpp.ini:7: expected a bool value but got 1"},
        ErrorCase{"n ? 1 : 2", "omnetpp.ini:7: expected a bool value but got 4"},
        ErrorCase{"-true", "omnetpp.ini:7: cannot apply '-' to true"},
        ErrorCase{"missing + 1", "omnetpp.ini:7: unknown parameter 'missing'"},
        ErrorCase{"node[2.5].p", "omnetpp.ini:7: cannot convert 2.5 to integer"},
        ErrorCase{"int(1e300)", "omnetpp.ini:7: cannot convert 1e+300 to integer"},
        ErrorCase{"intuniform(3, 1)", "omnetpp.ini:7: intuniform(): the lower bound 3 is above the upper bound 1"},
        ErrorCase{"intuniform(0, 1, 8)", "omnetpp.ini:7: random number stream 8 is out of range"},
        ErrorCase{"intuniform(0, 1.5)", "omnetpp.ini:7: cannot convert 1.5 to integer"},
        ErrorCase{"geometric(0)", "omnetpp.ini:7: geometric(): the probability 0 is not in (0, 1]"},
        ErrorCase{"sqrt(4s)", "omnetpp.ini:7: math function(): dimensionless argument expected, got 4s"},
        ErrorCase{"int(\"x\")", "omnetpp.ini:7: int(): cannot convert \"x\" to a number"},
        ErrorCase{"sizeof(h)", "omnetpp.ini:7: no gate or submodule vector 'h'"},
        ErrorCase{"1s 5bps", "omnetpp.ini:7: incompatible units in quantity: 1s and 5bps"},
        ErrorCase{"1.5 & 1", "omnetpp.ini:7: cannot apply '&' to 1.5 and 1: dimensionless integers expected"},
        ErrorCase{"1s | 1", "omnetpp.ini:7: cannot apply '|' to 1s and 1: dimensionless integers expected"},
        ErrorCase{"1 << 64", "omnetpp.ini:7: cannot apply '<<' to 1 and 64: shift count out of range"},
        ErrorCase{"1 << 63", "omnetpp.ini:7: cannot apply '<<' to 1 and 63: integer overflow"},
        ErrorCase{"~1.5", "omnetpp.ini:7: cannot apply '~' to 1.5: dimensionless integer expected"},
        ErrorCase{"1 ## true", "omnetpp.ini:7: expected a bool value but got 1"}));

TEST(ExpressionEvaluation, LogicalOperatorsAndConditionalsEvaluateOnlyWhatTheyNeed)
{
    // The context has no parameter called missing, so evaluating that operand would throw. The
    // single lookup allowed below is for flag in the last text.
    const char *texts[] = {"false && missing", "true || missing", "flag ? 1 : missing"};
    for (const char *text : texts) {
        FakeEvalContext c = makeContext();
        EXPECT_NO_THROW(eval(text, c)) << text;
        EXPECT_LE(c.lookups, 1) << text;
    }
}

// With a memo, evaluation in one context must give what evaluation without
// one gives, round after round, while loop variables, sizes, parameters that
// are not fixed and random draws change between rounds. `n` and `delay` are
// fixed; `v` is not.
class MemoisedExpression : public ::testing::TestWithParam<const char *>
{
};

TEST_P(MemoisedExpression, GivesWhatEvaluationWithoutTheMemoGives)
{
    std::shared_ptr<const Expression> expr = parseExpression(GetParam(), "test.ned", 3);
    // Two contexts are needed because random draws advance the streams. With a shared one, the
    // second evaluation would draw the next number and differ even if the memo worked correctly.
    FakeEvalContext memoised = makeContext(), plain = makeContext();
    memoised.fixedParams = plain.fixedParams = {"n", "delay"};
    // The memo lives across the rounds and belongs to this one expression and the memoised
    // context. Created inside the loop, it would have nothing left over to go stale and the test
    // would show nothing.
    ExpressionMemo memo;
    for (int round = 0; round < 4; ++round) {
        LoopScope outer{"j", 10 - round};
        LoopScope k{"k", round, &outer};
        for (FakeEvalContext *c : {&memoised, &plain}) {
            c->params["v"] = Value::ofInt(round * 3);
            c->sizes["g"] = 5 + round;
            // With k equal to round, node[k % 3].p reads exactly the entry written here. Round 3
            // returns to node[0].p after its value has changed from 100 to 103, so a kept result
            // from round 0 would give 104 instead of 107.
            c->subParams["node[" + std::to_string(round % 3) + "].p"] = Value::ofInt(100 + round);
        }
        EXPECT_EQ(evaluate(*expr, memoised, &k, &memo), evaluate(*expr, plain, &k)) << "round " << round;
    }
}

// Some cases take another path in later rounds: v runs through 0, 3, 6 and 9, so v < 4 ? n : k
// switches from n to k in round 2, and k == 0 || n > 2 does not reach n until round 1. In
// uniform(0, n) + n the parameter is fixed, yet each round must draw anew.
INSTANTIATE_TEST_SUITE_P(Cases, MemoisedExpression,
                         ::testing::Values("n * 2 + k", "k - n > 0 ? delay : 2 * delay", "(k - n) % 3 != n - 5 && delay == 2.5ms", "v + n",
                                           "n > 2 || k == 0", "k == 0 || n > 2", "sizeof(g) - n", "index * n + j", "this.x + k",
                                           "node[k % 3].p + n", "int((k + j) / n)", "uniform(0, n) + n", "intuniform(0, 100, 1) - k",
                                           "n ^ 2 - k", "name + string(k)", "v < 4 ? n : k"));

// Loop expressions evaluated with a memo take a plain-number form after the
// first round; whatever the loop variables hold (up to the ends of the
// integers), each round must give the value, or the error with its
// location, that evaluation without a memo gives, as a value, an index and
// a condition.
TEST(ExpressionEvaluation, LoopExpressionsWithAMemoGiveTheValuesAndErrorsOfEvaluationWithout)
{
    // Several texts sit at the edges of 64-bit arithmetic. k * 4611686018427387904 multiplies by
    // 2^62: k = -2 gives exactly the smallest integer, k = 2 overflows. -k fails for the smallest
    // integer, and k % -1 divides it by -1, which plain C++ does not define. k ==
    // 9223372036854775806 must be false for the largest integer, although both round to the same
    // double. Others fail for certain rounds only, such as 1 / (k - 2) for k = 2.
    const char *texts[] = {"int((k - n) / 3)",
                           "k % (j - 8)",
                           "(k - n) % n != n - 1 && flag",
                           "k * 4611686018427387904",
                           "k + 9223372036854775807",
                           "k - -9223372036854775807",
                           "-k",
                           "k / 2",
                           "k > 2 ? k : k < 0",
                           "k == 2 || k",
                           "k < 3 && delay == 2.5ms",
                           "k * delay",
                           "k ^ 2 - n",
                           "int(k * 0.5) + j",
                           "k << (j - 6)",
                           "k >> j",
                           "k & 3 | j",
                           "(k & 3) ^ j",
                           "!(k > 1) ## flag",
                           "~k",
                           "int(flag) + k",
                           "flag == (k > 2)",
                           "flag < k",
                           "k != 2.0",
                           "k >= n - 0.5",
                           "1 / (k - 2)",
                           "int(1e300 * k)",
                           "k % -1",
                           "j > 7 ? k : missing",
                           "k + name",
                           "-(k > 1)",
                           "int(k / 0)",
                           "k ? 1 : 2",
                           "!k",
                           "k % 2.5",
                           "k / 3 == 1 / 3 * k",
                           "k == 9223372036854775806",
                           "int(k > 1) + j",
                           "k / flag"};
    const int64_t ks[] = {-2, -1, 0, 1, 2, 3, 5, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
    // A result and an error both become a string, so one comparison covers values, messages and
    // the case where only one side throws. The prefixes keep a value from matching an error text.
    // Both returns must have the type std::string, because the lambda's return type is deduced
    // from them.
    auto outcome = [](auto&& evaluation) {
        try {
            return "value " + evaluation();
        }
        catch (const NedError& e) {
            return std::string("error ") + e.what();
        }
    };
    for (const char *text : texts) {
        std::shared_ptr<const Expression> expr = parseExpression(text, "test.ned", 3);
        FakeEvalContext memoised = makeContext(), plain = makeContext();
        memoised.fixedParams = plain.fixedParams = {"n", "delay", "flag"};
        // The same memo serves evaluate(), evaluateInt() and evaluateBool() in turn, so what one
        // of them stores must also be right for the others.
        ExpressionMemo memo;
        int round = 0;
        for (int pass = 0; pass < 2; ++pass)
            for (int64_t k : ks) {
                // j cycles through 6, 7 and 8. As there are nine values of k, the second pass
                // meets the same pairs of k and j again, now with a memo that has been through all
                // of them. In k % (j - 8) the divisor is zero when j is 8, and the smallest
                // integer meets j = 7 and thus the divisor -1.
                LoopScope outer{"j", 6 + round++ % 3};
                LoopScope inner{"k", k, &outer};
                std::string at = std::string(text) + " with k = " + std::to_string(k) + ", j = " + std::to_string(outer.value);
                EXPECT_EQ(outcome([&] { return evaluate(*expr, memoised, &inner, &memo).str(); }),
                          outcome([&] { return evaluate(*expr, plain, &inner).str(); }))
                    << at;
                EXPECT_EQ(outcome([&] { return std::to_string(evaluateInt(*expr, memoised, &inner, &memo)); }),
                          outcome([&] { return std::to_string(evaluateInt(*expr, plain, &inner)); }))
                    << at;
                EXPECT_EQ(outcome([&] { return std::string(evaluateBool(*expr, memoised, &inner, &memo) ? "true" : "false"); }),
                          outcome([&] { return std::string(evaluateBool(*expr, plain, &inner) ? "true" : "false"); }))
                    << at;
            }
    }
}

TEST(ExpressionEvaluation, AMemoSparesTheLookupsOfFixedParameters)
{
    // n is read once however often the expression runs; v every time
    std::shared_ptr<const Expression> expr = parseExpression("(k + n) * (n - 1) + v", "test.ned", 3);
    FakeEvalContext c = makeContext();
    c.fixedParams = {"n"};
    c.params["v"] = Value::ofInt(0);
    ExpressionMemo memo;
    for (int k = 0; k < 5; ++k) {
        LoopScope loop{"k", k};
        EXPECT_EQ(evaluate(*expr, c, &loop, &memo), Value::ofInt((k + 4) * 3));
    }
    // n stands at two places in the expression and each is read once, which makes 2; v is read in
    // all five rounds. Without the memo there would be three lookups a round, 15 in total.
    EXPECT_EQ(c.lookups, 2 + 5);
}

TEST(ExpressionEvaluation, IntegerContextsRejectFractionsUnitsAndNonNumbers)
{
    FakeEvalContext c = makeContext();
    // Division gives the double 2.0, which is accepted because it has no fraction. With n / 8 the
    // result 0.5 is refused instead of being rounded.
    EXPECT_EQ(evaluateInt(*parseExpression("n / 2", "a.ned", 3), c), 2);
    const ErrorCase cases[] = {
        {"n / 8", "a.ned:3: cannot convert 0.5 to integer"},
        {"2s", "a.ned:3: expected a dimensionless integer but got 2s"},
        {"name", "a.ned:3: expected an integer value but got \"cse\""},
    };
    for (const ErrorCase& k : cases) {
        try {
            evaluateInt(*parseExpression(k.text, "a.ned", 3), c);
            ADD_FAILURE() << k.text;
        }
        catch (const NedError& e) {
            EXPECT_EQ(std::string(e.what()), k.message);
        }
    }
    EXPECT_TRUE(evaluateBool(*parseExpression("n == 4", "a.ned", 3), c));
    EXPECT_THROW(evaluateBool(*parseExpression("n", "a.ned", 3), c), NedError);
}

// The parameter lookup throws an error that already carries a location. Evaluation has to let it
// pass unchanged; if it put its own position there, the message would start with this.ned:3 and
// hide where the bad value is.
TEST(ExpressionEvaluation, ErrorRaisedInAnotherParametersExpressionKeepsItsLocation)
{
    struct Context : FakeEvalContext
    {
        Value parameter(const std::string&) override { throw NedError(SourceLoc{"other.ned", 12}, "bad value"); }
    } c;
    try {
        evaluate(*parseExpression("p + 1", "this.ned", 3), c);
        FAIL();
    }
    catch (const NedError& e) {
        EXPECT_EQ(std::string(e.what()), "other.ned:12: bad value");
    }
}

TEST(ExpressionLimits, DeepNestingIsAnErrorNotACrash)
{
    // The three texts grow deep in different ways: by brackets, by a chain of additions that
    // groups to the left, and by prefix operators. A limit on brackets alone would miss the other
    // two. The error must come from parseExpression() itself, as nothing is evaluated here.
    const std::string deepParens = std::string(100000, '(') + "1" + std::string(100000, ')');
    std::string longChain = "1";
    for (int k = 0; k < 100000; ++k)
        longChain += "+1";
    const std::string manyMinus = std::string(100000, '-') + "1";
    for (const std::string& text : {deepParens, longChain, manyMinus}) {
        try {
            parseExpression(text, "deep.ned", 1);
            ADD_FAILURE() << "accepted an expression of length " << text.size();
        }
        catch (const NedError& e) {
            EXPECT_EQ(std::string(e.what()), "deep.ned:1: expression nested too deeply");
        }
    }
}

TEST(ExpressionLimits, ModeratelyDeepExpressionsAreFine)
{
    // The nesting limit must stay above what these inputs need, 200 chained additions and 200
    // brackets, so lowering it too far fails here.
    FakeEvalContext c = makeContext();
    std::string chain = "0";
    for (int k = 0; k < 200; ++k)
        chain += "+1";
    EXPECT_EQ(eval(chain, c), Value::ofInt(200));
    EXPECT_EQ(eval(std::string(200, '(') + "7" + std::string(200, ')'), c), Value::ofInt(7));
}

TEST(ExpressionText, KeepsTheTextAsWrittenAndItsLocation)
{
    TokenCursor cursor("x = a + 2 * b ; rest", "f.ned", 40);
    // Two steps move past x and the equals sign, so parsing starts at a. It stops before the
    // semicolon and leaves the cursor on it for the caller, and the kept text ends at b without
    // the blank that follows.
    cursor.next();
    cursor.next();
    ExpressionPtr expr = parseExpression(cursor);
    EXPECT_EQ(expr->text(), "a + 2 * b");
    EXPECT_EQ(expr->location().str(), "f.ned:40");
    EXPECT_TRUE(cursor.isPunct(";"));
}

}  // namespace
}  // namespace ned
}  // namespace omnetpp
