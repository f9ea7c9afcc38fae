// Parameter studies: how iteration variables, repeat and constraint turn a
// config into numbered runs, and what each run's values are.
#include "config/configuration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace omnetpp::config;

namespace {

struct ExpansionCase
{
    const char *ini;
    const char *config;
    std::vector<std::string> runs;  // RunInfo::describe() of each run, in run-number order
};

const ExpansionCase expansionCases[] = {
    {"**.x = 1\n", "General", {"$repetition=0"}},
    {"repeat = 3\n", "General", {"$repetition=0", "$repetition=1", "$repetition=2"}},
    {"**.x = ${x=1,2,5}\n", "General", {"$x=1, $repetition=0", "$x=2, $repetition=0", "$x=5, $repetition=0"}},
    // the first variable is the outer loop, the repetition the innermost
    {"**.x = ${x=1,2}\n**.y = ${y=a,b}\nrepeat = 2\n",
     "General",
     {"$x=1, $y=a, $repetition=0", "$x=1, $y=a, $repetition=1", "$x=1, $y=b, $repetition=0", "$x=1, $y=b, $repetition=1",
      "$x=2, $y=a, $repetition=0", "$x=2, $y=a, $repetition=1", "$x=2, $y=b, $repetition=0", "$x=2, $y=b, $repetition=1"}},
    {"**.n = ${n=10..40 step 10}\n",
     "General",
     {"$n=10, $repetition=0", "$n=20, $repetition=0", "$n=30, $repetition=0", "$n=40, $repetition=0"}},
    {"**.p = ${p=0.1..0.3 step 0.1}\n", "General", {"$p=0.1, $repetition=0", "$p=0.2, $repetition=0", "$p=0.3, $repetition=0"}},
    {"**.d = ${d=3..1 step -1}\n", "General", {"$d=3, $repetition=0", "$d=2, $repetition=0", "$d=1, $repetition=0"}},
    // unnamed variables are numbered; mixed lists and quoted strings
    {"**.a = ${1..2}\n**.b = ${\"x,y\", 7, 9..10}\n",
     "General",
     {"$0=1, $1=\"x,y\", $repetition=0", "$0=1, $1=7, $repetition=0", "$0=1, $1=9, $repetition=0", "$0=1, $1=10, $repetition=0",
      "$0=2, $1=\"x,y\", $repetition=0", "$0=2, $1=7, $repetition=0", "$0=2, $1=9, $repetition=0", "$0=2, $1=10, $repetition=0"}},
    // constraint drops combinations before numbering
    {"**.x = ${x=1..4}\n**.n = ${n=2,3}\nconstraint = $x < $n\n",
     "General",
     {"$x=1, $n=2, $repetition=0", "$x=1, $n=3, $repetition=0", "$x=2, $n=3, $repetition=0"}},
    {"**.m = ${m=\"fast\",\"slow\"}\n**.k = ${k=1,2}\nconstraint = ${m} == \"slow\" || k == 2 && !($m == \"x\")\n",
     "General",
     {"$m=\"fast\", $k=2, $repetition=0", "$m=\"slow\", $k=1, $repetition=0", "$m=\"slow\", $k=2, $repetition=0"}},
    {"repeat = 3\nconstraint = $repetition % 2 == 0\n", "General", {"$repetition=0", "$repetition=2"}},
    // the constraint is an expression of the network description language:
    // quantities compare across units, words are strings, its functions apply
    {"**.d = ${d=500ms,1s,2s}\nconstraint = $d <= 1s\n", "General", {"$d=500ms, $repetition=0", "$d=1s, $repetition=0"}},
    {"**.m = ${m=fast,slow}\nconstraint = $m == \"slow\"\n", "General", {"$m=slow, $repetition=0"}},
    {"**.x = ${x=1..3}\n**.y = ${y=1..3}\nconstraint = max($x, $y) == 2 && $x != $y\n",
     "General",
     {"$x=1, $y=2, $repetition=0", "$x=2, $y=1, $repetition=0"}},
    {"**.x = ${x=1..4}\nconstraint = $x <= 2 || $x >= 4\n",
     "General",
     {"$x=1, $repetition=0", "$x=2, $repetition=0", "$x=4, $repetition=0"}},
    // the derived config's variables come first in the loop order, and a
    // key it gives another value keeps the base's variable iterating
    {"[General]\n**.g = ${g=1,2}\n**.h = ${h=7,8}\n[Config Sub]\n**.s = ${s=a,b}\n**.h = 5\n",
     "Sub",
     {"$s=a, $g=1, $h=7, $repetition=0", "$s=a, $g=1, $h=8, $repetition=0", "$s=a, $g=2, $h=7, $repetition=0",
      "$s=a, $g=2, $h=8, $repetition=0", "$s=b, $g=1, $h=7, $repetition=0", "$s=b, $g=1, $h=8, $repetition=0",
      "$s=b, $g=2, $h=7, $repetition=0", "$s=b, $g=2, $h=8, $repetition=0"}},
    // ... in the position of its base in the lookup order, through several bases
    {"[Config Mid]\n*.cell[*].w = ${w=10,20}\n[Config Other]\n**.k = ${k=1..3}\n"
     "[Config Multi]\nextends = Mid, Other\n*.cell[*].w = 7\n**.u = ${u=a,b}\n",
     "Multi",
     {"$u=a, $w=10, $k=1, $repetition=0", "$u=a, $w=10, $k=2, $repetition=0", "$u=a, $w=10, $k=3, $repetition=0",
      "$u=a, $w=20, $k=1, $repetition=0", "$u=a, $w=20, $k=2, $repetition=0", "$u=a, $w=20, $k=3, $repetition=0",
      "$u=b, $w=10, $k=1, $repetition=0", "$u=b, $w=10, $k=2, $repetition=0", "$u=b, $w=10, $k=3, $repetition=0",
      "$u=b, $w=20, $k=1, $repetition=0", "$u=b, $w=20, $k=2, $repetition=0", "$u=b, $w=20, $k=3, $repetition=0"}},
    // a base's own definition of a variable the derived config defines again does not count
    {"[General]\n**.x = ${x=1,2}\n[Config Sub]\n**.x = ${x=5}\n", "Sub", {"$x=5, $repetition=0"}},
    {"[General]\n**.g = ${g=1,2}\n[Config Plain]\n", "General", {"$g=1, $repetition=0", "$g=2, $repetition=0"}},
};

TEST(RunExpansion, RunsOfEachConfig)
{
    for (const ExpansionCase& c : expansionCases) {
        Configuration cfg;
        cfg.loadText(c.ini, "study.ini");
        std::vector<std::string> described;
        for (const RunInfo& run : cfg.runs(c.config)) {
            EXPECT_EQ(run.runNumber, int(described.size()));
            described.push_back(run.describe());
        }
        EXPECT_EQ(described, c.runs) << "for:\n" << c.ini;
    }
}

TEST(RunExpansion, ActivationSubstitutesVariablesAndReferences)
{
    Configuration cfg;
    cfg.loadText("[General]\nnetwork = Net\n"
                 "**.x = ${x=1,2,5}\n"
                 "**.label = \"run ${runnumber} of ${configname}, x=${x}, net ${network}\"\n"
                 "**.twice = ${x} * 2\n"
                 "**.n = ${n=10,20}\n",
                 "study.ini");
    RunConfiguration run = cfg.activate("General", 3, RunStamp{"20240101-10:00:00", 42});
    EXPECT_EQ(run.findParameter("Net.a", "x")->value, "2");
    EXPECT_EQ(run.findParameter("Net.a", "n")->value, "20");
    EXPECT_EQ(run.findParameter("Net.a", "label")->value, "\"run 3 of General, x=2, net Net\"");
    EXPECT_EQ(run.findParameter("Net.a", "twice")->value, "2 * 2");
    EXPECT_EQ(run.iterationVariables(), (NameValueList{{"x", "2"}, {"n", "20"}}));
}

TEST(RunExpansion, AHiddenVariableIteratesButTheNearerValueIsTheParameters)
{
    Configuration cfg;
    cfg.loadText("[General]\nnetwork = Net\n[Config Mid]\n*.cell[*].w = ${w=10,20}\n"
                 "[Config Multi]\nextends = Mid\n*.cell[*].w = 7\n",
                 "study.ini");
    RunConfiguration run = cfg.activate("Multi", 0);
    EXPECT_EQ(run.findParameter("Net.cell[0]", "w")->value, "7");
    EXPECT_EQ(run.run().iterationVars(), "$w=10");
}

TEST(RunExpansion, SeedSetDefaultsToTheRunNumberAndFollowsTheRepetition)
{
    Configuration cfg;
    cfg.loadText("[General]\nrepeat = 3\n[Config ByRep]\nseed-set = ${repetition}\n**.x = ${1,2}\n", "s.ini");
    EXPECT_EQ(cfg.activate("General", 2).getInt("seed-set"), 2);
    RunConfiguration last = cfg.activate("ByRep", 5);
    EXPECT_EQ(last.getInt("seed-set"), 2);
    EXPECT_EQ(last.run().repetition, 2);
}

}  // namespace
