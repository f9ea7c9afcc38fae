// How fields, numbers, times and file names are spelled in the output files.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <limits>

#include "results/numbertext.h"
#include "results/outputpath.h"
#include "results/runheader.h"
#include "results/simtimetext.h"
#include "results/textfields.h"

using namespace omnetpp::results;

TEST(FieldQuoting, QuotesOnlyWhatWhitespaceSplittingWouldBreak)
{
    struct Case
    {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"Net.cse[0]", "Net.cse[0]"},
        {"delay:histogram", "delay:histogram"},
        {"$numHosts=10,mean=1-", "$numHosts=10,mean=1-"},
        {"", "\"\""},
        {"end to end", "\"end to end\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\results", "\"C:\\\\results\""},
        {"two\nlines", "\"two\\nlines\""},
        {"tab\there", "\"tab\\there\""},
        {std::string("bell\x07", 5), "\"bell\\x07\""},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(quoteField(c.text), c.expected) << "for [" << c.text << "]";
}

TEST(FieldQuoting, NameValueLineQuotesEachFieldOnItsOwn)
{
    std::string out;
    appendNameValueLine(out, "attr", "title", "queue length");
    appendNameValueLine(out, "attr", "unit", "s");
    EXPECT_EQ(out, "attr title \"queue length\"\nattr unit s\n");
}

TEST(NumberText, FourteenSignificantDigitsAndPortableInfinitiesAndNaN)
{
    struct Case
    {
        double value;
        std::string expected;
    };
    const Case cases[] = {
        {0, "0"},
        {12, "12"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3, "0.33333333333333"},
        {123456789012345.0, "1.2345678901234e+14"},
        {99999999999999.0, "99999999999999"},
        {-99999999999999.0, "-99999999999999"},
        {1e14, "1e+14"},
        {-0.0, "-0"},
        {-7, "-7"},
        {1e-7, "1e-07"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
        {-std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(numberToString(c.value), c.expected) << "for " << c.value;
}

// Whole numbers take a shortcut past the general format; it must print
// exactly what the general format prints, up to and past where that
// switches to an exponent.
TEST(NumberText, WholeNumbersPrintAsTheGeneralFormatDoes)
{
    for (double magnitude = 1; magnitude <= 1e16; magnitude *= 10) {
        for (double offset : {-1.0, 0.0, 1.0, 7.0}) {
            for (double sign : {1.0, -1.0}) {
                double value = sign * (magnitude + offset);
                char general[kMaxNumberLength];
                char *end = std::to_chars(general, general + sizeof general, value, std::chars_format::general, kNumberPrecision).ptr;
                EXPECT_EQ(numberToString(value), std::string(general, end)) << "for " << value;
            }
        }
    }
}

// Every finite number prints as C's "%.14g" prints it, whichever path it
// takes: awkward magnitudes, the digit and exponent boundaries of that
// format, denormals and the extremes.
TEST(NumberText, FiniteNumbersPrintAsPrintfGeneralFormatWithFourteenDigits)
{
    const double values[] = {0.0, -0.0, 1, -1, 7, 42, 1e-5, -1e-5, 1e-4, 9.99999999999995e-5, 0.0001000000000000005, 1e21, -1e21, 1e22,
                             1e300, 0.1, 0.2 + 0.1, 1.0 / 3, 2.0 / 3, -2.0 / 3, 0.5, 0.05, 123456.789, 3.14159265358979,
                             // 14 significant digits and their rounding: just below, at and above.
                             0.99999999999999, 0.999999999999995, 0.9999999999999949, 9.9999999999999, 99999999999999.5, 99999999999999.4,
                             12345678901234.5, 1234567890123.45, 1e13 + 0.5, 1e14 - 0.5, 1e14 + 0.5, 1e15 + 1, 9007199254740993.0,
                             // The exponent form: where %g switches to it, and two-/three-digit exponents.
                             1e-4 * (1 - 1e-15), 99999999999999.9, 1e-100, 1.5e-300, std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(), 2.2250738585072e-308, std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::epsilon(), static_cast<double>(std::numeric_limits<std::int64_t>::max()),
                             static_cast<double>(std::numeric_limits<std::int64_t>::min()), -9.2233720368547e18};
    for (double value : values) {
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.*g", kNumberPrecision, value);
        EXPECT_EQ(numberToString(value), printed) << "for " << std::hexfloat << value;
    }
}

TEST(SimTimeText, PrintsPicosecondsAsExactDecimalSeconds)
{
    struct Case
    {
        std::int64_t raw;
        std::string expected;
    };
    const Case cases[] = {
        {0, "0"},
        {2000000000000, "2"},
        {1500000000, "0.0015"},
        {2500000000000, "2.5"},
        {100000000000, "0.1"},
        {1, "0.000000000001"},
        {123456789012345, "123.456789012345"},
        {-1500000000, "-0.0015"},
        {-3000000000000, "-3"},
        {std::numeric_limits<std::int64_t>::max(), "9223372.036854775807"},
        {std::numeric_limits<std::int64_t>::min(), "-9223372.036854775808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(simTimeToString(c.raw), c.expected) << "for " << c.raw;
}

TEST(OutputPath, DefaultNamesAndTheIndexBesideTheVectorFile)
{
    EXPECT_EQ(defaultResultFilePath("results", "General", 0, ".sca"), "results/General-0.sca");
    EXPECT_EQ(defaultResultFilePath("out/a", "Scaled", 12, ".vec"), "out/a/Scaled-12.vec");

    const std::pair<std::string, std::string> indexes[] = {
        {"results/General-0.vec", "results/General-0.vci"},
        {"x.vec.vec", "x.vec.vci"},
        {"noextension", "noextension.vci"},
        {"vec", "vec.vci"},
    };
    for (const auto& [vectorFile, index] : indexes)
        EXPECT_EQ(vectorIndexPath(vectorFile), index);
}

TEST(RunHeaderText, RunIdFromConfigRunStartTimeAndProcess)
{
    std::tm start{};
    start.tm_year = 2026 - 1900;
    start.tm_mon = 11;
    start.tm_mday = 20;
    start.tm_hour = 4;
    start.tm_min = 5;
    start.tm_sec = 6;
    EXPECT_EQ(RunHeader::makeRunId("General", 0, start, 1234), "General-0-20261220-04:05:06-1234");
    EXPECT_EQ(RunHeader::makeRunId("Scaled", 17, start, 7), "Scaled-17-20261220-04:05:06-7");
}
