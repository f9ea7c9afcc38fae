// Which ini entry answers a statistic's recording options: the answers
// found from pattern parts matched once per statistic and once per module
// must be those of matching every entry against every statistic's path,
// and the recorders they give those of asking the configuration per path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "envir/recordingentries.h"
#include "recordedrun.h"

using namespace omnetpp;
using envir::RecordingEntries;

class Leaf : public cSimpleModule
{
};
Define_Module(Leaf);

namespace {

// Modules at several depths and indices; none records anything itself.
const char *const kNetwork = "simple Leaf {}\n"
                             "module Branch { submodules: leaf[2]: Leaf; }\n"
                             "network Net { submodules: cse[4]: Leaf; ae[2]: Leaf; sub: Branch; }\n";

// The first entry of each option whose whole pattern matches the path, as
// the configuration looks them up.
RecordingEntries::Choice choiceByWholePath(const config::RunConfiguration& run, const std::string& objectPath)
{
    RecordingEntries::Choice choice;
    for (std::size_t k = 0; k < RecordingEntries::kOptions.size(); ++k) {
        std::vector<const config::PatternMatcher *> patterns = run.objectPatterns(RecordingEntries::kOptions[k]);
        choice[k] = -1;
        for (std::size_t e = 0; e < patterns.size() && choice[k] < 0; ++e)
            if (patterns[e]->matches(objectPath))
                choice[k] = static_cast<int>(e);
    }
    return choice;
}

void collectModules(cModule *module, std::vector<cModule *>& modules)
{
    modules.push_back(module);
    for (int i = 0; i < module->getNumSubmodules(); ++i)
        collectModules(module->getSubmoduleAt(i), modules);
}

std::string describe(const RecordingEntries::Choice& choice)
{
    std::string text;
    for (int entry : choice)
        text += std::to_string(entry) + " ";
    return text;
}

}  // namespace

TEST(RecordingEntries, AnswerAsMatchingTheWholePathWould)
{
    // Patterns that split at their last dot, ones whose last part could
    // match a dot or reach into the module part, and ones that match nothing.
    const char *const entrySets[] = {
        "**.statistic-recording = false\n",
        "**.cse[1].queriesReceived.statistic-recording = false\n**.statistic-recording = true\n",
        "**.cse[*].answer*.scalar-recording = false\n**.ae[0].scalar-recording = false\n",
        "Net.cse[2..3].**.vector-recording = false\n**.sub.leaf[1].delay.vector-recording = false\n",
        "**.{a-z}nswers.statistic-recording = false\n**.cse[0]*.scalar-recording = false\n",
        "**.ae[*]**.result-recording-modes = -\n*.statistic-recording = false\n*.*.delay.result-recording-modes = +max\n",
        "Net.*.delay.vector-recording-intervals = ..1s\n**.leaf[0].d?lay.vector-recording-intervals = 2s..\n",
        "**.sub.**.statistic-recording = false\nNet.sub.leaf[{0..1}].queriesReceived.scalar-recording = false\n",
        "Net.statistic-recording = false\n**.Net.delay.statistic-recording = false\n",
    };
    envir::StatisticDeclaration statistics[4];
    const char *names[] = {"queriesReceived", "answers", "answersRelayed", "delay"};
    for (int k = 0; k < 4; ++k)
        statistics[k].name = names[k];
    for (const char *entries : entrySets) {
        RecordedRun run(kNetwork, entries);
        run.setUp();
        std::vector<cModule *> modules;
        collectModules(run.module("Net"), modules);
        RecordingEntries recordingEntries(run.configuration());
        for (cModule *module : modules) {
            envir::LazyModulePath modulePath(module);
            recordingEntries.startModule();
            for (const envir::StatisticDeclaration& statistic : statistics) {
                const std::string objectPath = module->getFullPath() + "." + statistic.name;
                EXPECT_EQ(describe(recordingEntries.choiceFor(statistic, modulePath)),
                          describe(choiceByWholePath(run.configuration(), objectPath)))
                    << objectPath << " with\n"
                    << entries;
            }
        }
    }
}

// Modules of one type whose entries differ get their own recorders; those
// whose entries agree share what the first of them was given.
TEST(RecordingEntries, PerModuleEntriesGiveEachModuleItsOwnResults)
{
    const char *const ned = "simple Emitter { parameters: string values; @signal[value]; @signal[count]; @signal[flag]; @signal[age];\n"
                            "  @statistic[v](source=value; record=count,mean,vector?); @statistic[w](source=count; record=last); }\n"
                            "network Net { submodules: e[4]: Emitter { values = \"2 4\"; } }\n";
    const char *const ini = "**.e[1].v.result-recording-modes = max\n"
                            "**.e[2].*.statistic-recording = false\n"
                            "**.e[2..3].v.vector-recording = true\n"
                            "**.e[3].v.result-recording-modes = default,vector\n"
                            "**.e[0].w.scalar-recording = false\n";
    RecordedRun run(ned, ini);
    run.run();
    std::vector<std::string> results;
    for (const std::string& line : RecordedRun::resultLines(run.scalarFile()))
        if (line.rfind("scalar ", 0) == 0)
            results.push_back(line);
    for (const std::string& line : RecordedRun::resultLines(run.vectorFile()))
        if (line.rfind("vector ", 0) == 0)
            results.push_back(line.substr(0, line.find(" ETV")));
    EXPECT_EQ(results, (std::vector<std::string>{
                           "scalar Net.e[0] v:count 2",
                           "scalar Net.e[0] v:mean 3",
                           "scalar Net.e[1] v:max 4",
                           "scalar Net.e[1] w:last 4",
                           "scalar Net.e[3] v:count 2",
                           "scalar Net.e[3] v:mean 3",
                           "scalar Net.e[3] w:last 4",
                           "vector 0 Net.e[3] v:vector",
                       }));
}
