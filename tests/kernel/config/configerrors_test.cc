// Every malformed input must give one exact "file:line: message" error.
// The table covers syntax, keys, option values, inheritance and iteration
// variables; each text is loaded and then fully validated.
#include "config/configerror.h"
#include "config/configuration.h"
#include "config/sectionchain.h"

#include <gtest/gtest.h>

#include <string>

using namespace omnetpp::config;

namespace {

struct ErrorCase
{
    const char *ini;
    const char *expected;
};

const ErrorCase errorCases[] = {
    // syntax
    {"[General]\nthis is garbage\n", "test.ini:2: syntax error: expected a section heading, 'key = value' or 'include <file>'"},
    {"[General\n", "test.ini:1: section heading must end with ']'"},
    {"[Foo]\n", "test.ini:1: invalid section heading [Foo], expected [General] or [Config <name>]"},
    {"[Config General]\n", "test.ini:1: write [General] instead of [Config General]"},
    {"[Config a b]\n", "test.ini:1: invalid config name \"a b\", use letters, digits, '_', '-' and '.'"},
    {" = 5\n", "test.ini:1: missing key before '='"},
    {"sim time limit = 5s\n", "test.ini:1: key \"sim time limit\" must not contain whitespace"},
    {"**.s = \"abc\n", "test.ini:1: unterminated string constant"},
    {"a.b = 1 \\\n", "test.ini:1: line continuation at end of file"},
    {"include\t\n", "test.ini:1: syntax error: expected a section heading, 'key = value' or 'include <file>'"},
    {"include nonexistent.ini\n", "test.ini:1: cannot open included file \"nonexistent.ini\""},
    {"[General]\n; a comment elsewhere\n", "test.ini:2: ';' does not start a comment line in ini files, use '#'"},
    {"[General]\n   ;indented\n", "test.ini:2: ';' does not start a comment line in ini files, use '#'"},
    {"[Config A]\n**.x = 1\n[General]\n[Config A]\n", "test.ini:4: section [Config A] is given twice in this file, first at line 1"},
    {"[General]\n[General]\n", "test.ini:2: section [General] is given twice in this file, first at line 1"},
    // keys and option values
    {"sim-time-limt = 5s\n", "test.ini:1: unknown configuration option \"sim-time-limt\""},
    {"cmdenv-log-level = info\n",
     "test.ini:1: \"cmdenv-log-level\" is a per-object option, write it after an object path, e.g. **.cmdenv-log-level"},
    {"**.sim-time-limit = 5s\n",
     "test.ini:1: \"sim-time-limit\" is a global option and cannot be given for objects; write it without an object path"},
    {"**.cmdenv-log-levl = info\n", "test.ini:1: unknown per-object configuration option \"cmdenv-log-levl\""},
    {"**.vector-recording-intervals = 2s\n",
     "test.ini:1: invalid value for \"vector-recording-intervals\": expected an interval such as 10s..20s, got \"2s\""},
    {"**.vector-recording-intervals = ..1s, 5s..1s\n",
     "test.ini:1: invalid value for \"vector-recording-intervals\": interval \"5s..1s\" ends before it begins"},
    // options of which only the default is built
    {"debug-on-errors = true\n", "test.ini:1: \"debug-on-errors = true\" is not supported; only the default, false, is"},
    {"[Config A]\noutput-scalar-precision = 6\n", "test.ini:2: \"output-scalar-precision = 6\" is not supported; only the default, 14, is"},
    {"cmdenv-interactive = yes\n", "test.ini:1: \"cmdenv-interactive = yes\" is not supported; only the default, false, is"},
    {"parsim-nullmessageprotocol-lookahead-class = \"cMyLookahead\"\n",
     "test.ini:1: \"parsim-nullmessageprotocol-lookahead-class = \"cMyLookahead\"\" is not supported; only the default, "
     "cLinkDelayLookahead, is"},
    {"parallel-simulation = maybe\n",
     "test.ini:1: invalid value for \"parallel-simulation\": expected a boolean (true or false), got \"maybe\""},
    {"partition-id = 1\n", "test.ini:1: \"partition-id\" is a per-object option, write it after an object path, e.g. **.partition-id"},
    {"**.partition-id = first\n", "test.ini:1: invalid value for \"partition-id\": expected an integer, got \"first\""},
    {"**.cse[0..3.x = 1\n", "test.ini:1: invalid key pattern \"**.cse[0..3.x\": unmatched '[' in pattern"},
    {"**. = 1\n", "test.ini:1: malformed key \"**.\""},
    {"{].}=1\n", "test.ini:1: invalid key pattern \"{].}\": unmatched '{' in pattern"},
    {"**.a\\.b = 1\n", "test.ini:1: invalid key pattern \"**.a\\.b\": pattern ends with a lone backslash"},
    {"**.alpha =\n", "test.ini:1: missing value for parameter \"alpha\""},
    {"\n\nsim-time-limit = 5 parsecs\n",
     "test.ini:3: invalid value for \"sim-time-limit\": expected a time such as 100s, 2.5min or 1h 30min, got \"5 parsecs\""},
    {"num-rngs = two\n", "test.ini:1: invalid value for \"num-rngs\": expected an integer, got \"two\""},
    {"cmdenv-express-mode = maybe\n",
     "test.ini:1: invalid value for \"cmdenv-express-mode\": expected a boolean (true or false), got \"maybe\""},
    {"**.cmdenv-log-level = loud\n",
     "test.ini:1: invalid value for \"cmdenv-log-level\": expected a log level (off, fatal, error, warn, info, detail, "
     "debug, trace), got \"loud\""},
    {"**.rng-0 = first\n", "test.ini:1: invalid value for \"rng-0\": expected an integer, got \"first\""},
    {"repeat = 0\n", "test.ini:1: invalid value for \"repeat\": repeat must be between 1 and 1000000"},
    // inheritance
    {"[General]\nextends = A\n", "test.ini:2: [General] cannot extend other configs"},
    {"[Config A]\nextends = Missing\n", "test.ini:2: no such config: \"Missing\""},
    {"[Config A]\nextends = B\n[Config B]\nextends = A\n", "test.ini:4: cycle in extends: A -> B -> A"},
    {"[Config A]\nextends = A\n", "test.ini:2: cycle in extends: A -> A"},
    {"[Config A]\n[Config B]\nextends = A, A\n", "test.ini:3: config \"A\" is listed twice in extends"},
    {"[Config A]\n[Config B]\nextends = A\n[Config C]\nextends = A, B\n",
     "test.ini:5: the bases of config \"C\" cannot be put in a consistent lookup order"},
    // iteration variables
    {"**.x = ${1,2\n", "test.ini:1: missing '}' after \"${\""},
    {"**.x = ${y}\n", "test.ini:1: unknown iteration variable \"${y}\""},
    {"**.x = ${a=1,2}\n**.y = ${a=3}\n", "test.ini:2: iteration variable \"a\" is already defined at test.ini:1"},
    {"**.x = ${n=1..5 step 0}\n", "test.ini:1: malformed range: step must not be zero"},
    {"**.x = ${n=1..z}\n", "test.ini:1: malformed range: end \"z\" is not a number"},
    {"**.x = ${n=5..1}\n", "test.ini:1: \"5..1\" gives no values"},
    {"**.x = ${1,,2}\n", "test.ini:1: empty item in value list \"1,,2\""},
    {"**.x = ${a=1..1000}\n**.y = ${b=1..1001}\n", "test.ini:2: the iteration variables give too many runs"},
    {"**.x = ${a=1..100}\n**.y = ${b=1..100}\n**.z = ${c=1..100}\n", "test.ini:3: the iteration variables give too many runs"},
    {"**.x = ${runnumber=1,2}\n", "test.ini:1: \"runnumber\" is a predefined variable and cannot be iterated"},
    {"**.x = ${a=1 ! b}\n", "test.ini:1: parallel iteration with '!' is not supported"},
    {"sim-time-limit = ${t=10,x}s\n",
     "test.ini:1: invalid value for \"sim-time-limit\": expected a time such as 100s, 2.5min or 1h 30min, got \"xs\""},
    {"result-dir = ${resultdir}/x\n", "test.ini:1: ${resultdir} cannot be used here"},
    {"**.x = ${a=1,2}\nconstraint = $a <\n", "test.ini:2: constraint: syntax error: expected an expression but found end of input"},
    {"**.x = ${a=1,2}\nconstraint = $ > 1\n", "test.ini:2: constraint: syntax error: expected variable name but found '>'"},
    {"**.x = ${a=1,2}\nconstraint = $b > 1\n", "test.ini:2: constraint: unknown iteration variable 'b'"},
    {"**.x = ${a=1,2}\nconstraint = $a + 1\n", "test.ini:2: constraint: expected a bool value but got 2"},
    {"**.x = ${a=1,2}\nconstraint = $a && true\n", "test.ini:2: constraint: expected a bool value but got 1"},
    {"**.x = ${a=1,2}\n\nconstraint = $a < 1s\n", "test.ini:3: constraint: cannot apply '<' to 1 and 1s: incompatible units"},
    {"**.x = ${a=1,2}\nconstraint = this.a > 1\n",
     "test.ini:2: constraint: 'this.a' cannot be used in a constraint, which sees the iteration variables only"},
    {"**.x = ${a=1,2}\nconstraint = uniform(0, 1) < $a\n",
     "test.ini:2: constraint: a random function cannot be used in a constraint, which sees the iteration variables only"},
};

TEST(ConfigErrors, ReportFileLineAndMessage)
{
    for (const ErrorCase& c : errorCases) {
        Configuration cfg;
        try {
            cfg.loadText(c.ini, "test.ini");
            cfg.validate();
            ADD_FAILURE() << "no error for:\n" << c.ini;
        }
        catch (const ConfigError& e) {
            EXPECT_EQ(std::string(e.what()), c.expected) << "for:\n" << c.ini;
        }
    }
}

// An option of which only the default is built takes its default in any spelling.
TEST(ConfigErrors, OptionsBuiltOnlyForTheirDefaultAcceptTheDefault)
{
    Configuration cfg;
    EXPECT_NO_THROW({
        cfg.loadText("debug-on-errors = no\nwarnings = on\noutput-vector-precision = 14\ncmdenv-autoflush = false\n"
                     "parsim-nullmessageprotocol-lookahead-class = \"cLinkDelayLookahead\"\n",
                     "test.ini");
        cfg.validate();
    });
}

struct OverrideErrorCase
{
    const char *key;
    const char *value;
    const char *expected;
};

const OverrideErrorCase overrideErrorCases[] = {
    {"sim-time-limt", "5s", "command line: unknown configuration option \"sim-time-limt\""},
    {"sim-time-limit", "soon",
     "command line: invalid value for \"sim-time-limit\": expected a time such as 100s, 2.5min or 1h 30min, got \"soon\""},
    {"extends", "A", "command line: \"extends\" cannot be given on the command line"},
    {"**.cmdenv-log-level", "chatty",
     "command line: invalid value for \"cmdenv-log-level\": expected a log level (off, fatal, error, warn, info, detail, "
     "debug, trace), got \"chatty\""},
};

TEST(ConfigErrors, CommandLineOverridesAreCheckedLikeFileEntries)
{
    for (const OverrideErrorCase& c : overrideErrorCases) {
        Configuration cfg;
        try {
            cfg.setOverride(c.key, c.value);
            ADD_FAILURE() << "no error for --" << c.key << "=" << c.value;
        }
        catch (const ConfigError& e) {
            EXPECT_EQ(std::string(e.what()), c.expected);
        }
    }
}

// Hostile inputs whose message matters less than that they are reported as
// a ConfigError rather than crashing, hanging or exhausting memory.
const char *const hostileInputs[] = {
    "[",
    "[]",
    "=",
    "\\",
    "${",
    "**.x = ${\"}",
    "**.x = ${x=0..1e18}",
    "**.x = ${x=nan..5}",
    "**.x = ${x=0..5 step inf}",
    "**.x = ${a=1..3000}\n**.y = ${b=1..3000}\n**.z = ${c=1..3000}\n",
    "sim-time-limit = 1e99999s",
    "sim-time-limit = 1e40s",
    "**.x = ${a=1,2}\nconstraint = ((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((("
    "((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((("
    "((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((((("
    "$a",
    "**.{ = 1",
    "include /",
};

TEST(ConfigErrors, HostileInputIsReportedNotFatal)
{
    for (const char *ini : hostileInputs) {
        Configuration cfg;
        EXPECT_THROW(
            {
                cfg.loadText(ini, "test.ini");
                cfg.validate();
            },
            ConfigError)
            << ini;
    }
}

TEST(ConfigErrors, UnknownConfigAndRunNumberNameTheCommandLine)
{
    Configuration cfg;
    cfg.loadText("[Config A]\n**.x = ${1,2}\n", "test.ini");
    try {
        cfg.activate("B", 0);
        ADD_FAILURE();
    }
    catch (const ConfigError& e) {
        EXPECT_STREQ(e.what(), "command line: no such config: B");
    }
    try {
        cfg.activate("A", 2);
        ADD_FAILURE();
    }
    catch (const ConfigError& e) {
        EXPECT_STREQ(e.what(), "command line: run number 2 is out of range for config A, which has 2 runs");
    }
}

TEST(ConfigErrors, FailedLoadLeavesTheConfigurationUnchanged)
{
    Configuration cfg;
    cfg.loadText("**.x = 1\n", "a.ini");
    EXPECT_THROW(cfg.loadText("**.y = 2\nbogus-option = 1\n", "b.ini"), ConfigError);
    RunConfiguration run = cfg.activate("General", 0, RunStamp{"d", 1});
    EXPECT_FALSE(run.findParameter("Net", "y"));
    EXPECT_TRUE(run.findParameter("Net", "x"));
}

// A chain of `extends`: one config past the limit is refused at the
// extends line of the config where the walk goes too deep, whichever end
// of the chain the file starts with; a chain at the limit is accepted.
std::string extendsChain(int configs, bool topFirst)
{
    std::string text;
    for (int k = 0; k < configs; ++k) {
        int i = topFirst ? configs - 1 - k : k;
        text += "[Config C" + std::to_string(i) + "]\n";
        if (i > 0)
            text += "extends = C" + std::to_string(i - 1) + "\n";
    }
    return text;
}

TEST(ConfigErrors, ExtendsChainsAreLimited)
{
    for (bool topFirst : {false, true}) {
        Configuration atLimit;
        atLimit.loadText(extendsChain(int(MAX_EXTENDS_DEPTH), topFirst), "test.ini");
        EXPECT_NO_THROW(atLimit.validate());
        EXPECT_EQ(atLimit.lookupOrder("C999").size(), MAX_EXTENDS_DEPTH + 1);  // General last
        for (int configs : {int(MAX_EXTENDS_DEPTH) + 1, 100000}) {
            Configuration tooDeep;
            tooDeep.loadText(extendsChain(configs, topFirst), "test.ini");
            try {
                tooDeep.validate();
                ADD_FAILURE() << configs;
            }
            catch (const ConfigError& e) {
                EXPECT_EQ(e.message(), "extends chain too deep: more than 1000 configs above each other");
                EXPECT_GT(e.where().line, 0);
            }
        }
    }
}

}  // namespace
