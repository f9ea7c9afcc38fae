// The partition-id found from pattern parts matched once per parent and
// submodule name must be the one the configuration gives when asked
// module by module, for every module of a small network, whichever kind
// of entry answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/configuration.h"
#include "config/runconfiguration.h"
#include "parsim/partitionidentries.h"

using namespace omnetpp;

namespace {

// The simple modules of a network with vectors and single modules at two
// depths, in the order a builder creates them.
std::vector<std::string> modulePaths()
{
    std::vector<std::string> paths{"Net.hub"};
    for (int i = 0; i < 12; ++i)
        paths.push_back("Net.cse[" + std::to_string(i) + "]");
    for (int i = 0; i < 5; ++i)
        paths.push_back("Net.ae[" + std::to_string(i) + "]");
    paths.push_back("Net.sub.cse");
    for (int b = 0; b < 3; ++b) {
        for (int i = 0; i < 3; ++i)
            paths.push_back("Net.branch[" + std::to_string(b) + "].cse[" + std::to_string(i) + "]");
        if (b == 1)
            paths.push_back("Net.branch[1].hub");
    }
    paths.push_back("Net.csex");
    return paths;
}

struct EntryCase
{
    const char *what;
    const char *entries;  // the sections of the ini file; the run is of "Run"
};

const EntryCase kCases[] = {
    {"exact paths", "[Config Run]\nNet.hub.partition-id = 1\nNet.branch[1].cse[2].partition-id = 2\nNet.sub.cse.partition-id = 3\n"
                    "**.partition-id = 0\n"},
    {"index ranges", "[Config Run]\n**.cse[0..3].partition-id = 1\n**.cse[4..].partition-id = 2\nNet.ae[..2].partition-id = 3\n"
                     "Net.ae[3..3].partition-id = 1\n**.branch[1..2].cse[1..].partition-id = 3\n**.cse[9..4].partition-id = 1\n"
                     "**.partition-id = 0\n"},
    {"single indices, leading zeros and [*]",
     "[Config Run]\n**.cse[7].partition-id = 3\n**.cse[05].partition-id = 2\n"
     "Net.ae[0].partition-id = 1\n**.cse.partition-id = 3\n**.ae[*].partition-id = 2\n**.cse[*].partition-id = 1\n"
     "**.hub.partition-id = 3\n**.partition-id = 0\n"},
    {"wildcards in names and parents", "[Config Run]\nNet.*.partition-id = 1\n*.branch[*].*.partition-id = 2\n**.c?e[1].partition-id = 3\n"
                                       "**.cs*.partition-id = 1\nNet.a*.partition-id = 3\n**.partition-id = 0\n"},
    {"patterns matched as a whole",
     "[Config Run]\nNet.branch[1].**.partition-id = 3\n**.{a-c}se[{2..4}].partition-id = 2\n**.cse{1..3}.partition-id = 1\n"
     "Net.ae\\[4\\].partition-id = 1\n**.partition-id = 0\n"},
    {"** first: later entries never answer", "[Config Run]\n**.partition-id = 3\nNet.hub.partition-id = 1\n**.cse[*].partition-id = 2\n"},
    {"an entry for one index inside a vector", "[Config Run]\nNet.cse[5].partition-id = 3\nNet.branch[2].cse[0].partition-id = 2\n"
                                               "**.cse[*].partition-id = 1\n**.partition-id = 0\n"},
    {"a later section's entry overriding",
     "[Config Base]\n**.cse[*].partition-id = 1\n**.partition-id = 0\n[Config Mid]\nextends = Base\nNet.cse[4].partition-id = 3\n"
     "**.ae[1..].partition-id = 2\n[Config Run]\nextends = Mid\n**.cse[3..4].partition-id = 2\n"},
    {"modules without an entry", "[Config Run]\n**.cse[2..6].partition-id = 1\nNet.hub.partition-id = 2\n"},
};

}  // namespace

TEST(PartitionIdEntries, GiveWhatTheConfigurationGivesModuleByModule)
{
    std::vector<std::string> paths = modulePaths();
    std::vector<std::string> reversed(paths.rbegin(), paths.rend());
    for (const EntryCase& entryCase : kCases) {
        SCOPED_TRACE(entryCase.what);
        config::Configuration configuration;
        configuration.loadText(std::string("[General]\nnetwork = Net\n") + entryCase.entries, "test.ini");
        config::RunConfiguration run = configuration.activate("Run", 0);
        // In building order, and backwards, so that no answer hangs on
        // what the module before was.
        for (const std::vector<std::string> *order : {&paths, &reversed}) {
            parsim::PartitionIdEntries entries(run);
            for (const std::string& path : *order)
                EXPECT_EQ(entries.partitionIdOf(path), run.getObjectInt(path, "partition-id")) << path;
        }
    }
}

// A vector's elements decided a run at a time: every element gets what it
// gets asked alone, the runs follow each other without gaps, and where
// every entry that can answer is a plain index range, the runs need no
// element's path.
TEST(PartitionIdEntries, VectorRunsGiveWhatTheConfigurationGivesElementByElement)
{
    struct Vector
    {
        const char *parent;
        const char *name;
        int size;
    };
    const Vector vectors[] = {{"Net", "cse", 12}, {"Net", "ae", 5}, {"Net.branch[1]", "cse", 3}, {"Net", "hub", 4}, {"Net", "none", 0}};
    for (const EntryCase& entryCase : kCases) {
        SCOPED_TRACE(entryCase.what);
        config::Configuration configuration;
        configuration.loadText(std::string("[General]\nnetwork = Net\n") + entryCase.entries, "test.ini");
        config::RunConfiguration run = configuration.activate("Run", 0);
        parsim::PartitionIdEntries entries(run);
        for (const Vector& vector : vectors) {
            std::string prefix = std::string(vector.parent) + "." + vector.name + "[";
            std::vector<parsim::PartitionIdEntries::IndexRun> runs = entries.vectorRuns(vector.parent, vector.name, vector.size);
            ASSERT_EQ(runs.empty(), vector.size == 0) << prefix;
            for (std::size_t r = 0; r < runs.size(); ++r) {
                long long end = r + 1 < runs.size() ? runs[r + 1].first : vector.size;
                if (r == 0)
                    EXPECT_EQ(runs[r].first, 0) << prefix;
                ASSERT_LT(runs[r].first, end) << prefix;
                for (long long i = runs[r].first; i < end; ++i) {
                    std::string path = prefix + std::to_string(i) + "]";
                    std::optional<long long> expected = run.getObjectInt(path, "partition-id");
                    if (runs[r].value)
                        EXPECT_EQ(runs[r].value, expected) << path;
                    else
                        EXPECT_EQ(entries.partitionIdOf(path), expected) << path;
                }
            }
        }
    }
    // Entries of plain index ranges only: decided without paths, split
    // where the first entry that covers an index changes.
    config::Configuration configuration;
    configuration.loadText("[General]\nnetwork = Net\n[Config Run]\n**.cse[2..4].partition-id = 1\nNet.cse[0..7].partition-id = 2\n"
                           "**.cse[9..].partition-id = 2\n**.ae[*].partition-id = 3\n",
                           "test.ini");
    config::RunConfiguration run = configuration.activate("Run", 0);
    parsim::PartitionIdEntries entries(run);
    std::vector<parsim::PartitionIdEntries::IndexRun> runs = entries.vectorRuns("Net", "cse", 12);
    std::vector<std::pair<long long, long long>> decided;
    for (const auto& indexRun : runs)
        decided.emplace_back(indexRun.first, indexRun.value.value_or(-1));
    EXPECT_EQ(decided, (std::vector<std::pair<long long, long long>>{{0, 2}, {2, 1}, {5, 2}, {8, -1}, {9, 2}}));
}
