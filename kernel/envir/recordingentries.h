// Which ini entry answers each recording option for one statistic of one
// module, without matching every entry against every statistic's path.
//
// A statistic's object path is "<module path>.<statistic name>", and most
// entries' patterns end in a part that cannot match a dot, such as
// "**.cse[*].queriesReceived" or "**.answer*": such a pattern matches the
// path exactly when its last part matches the statistic's name and the rest
// matches the module's path. So the last part is matched once per statistic
// and entry, the rest once per module and entry (shared by the module's
// statistics), and "**" as the rest matches every module without a look.
// Patterns that cannot be split so are matched against the whole path.
#ifndef OMNETPP_ENVIR_RECORDINGENTRIES_H
#define OMNETPP_ENVIR_RECORDINGENTRIES_H

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "config/patternmatcher.h"
#include "config/runconfiguration.h"
#include "envir/lazymodulepath.h"
#include "envir/statisticdeclaration.h"

namespace omnetpp {
namespace envir {

class RecordingEntries
{
  public:
    // The per-object options that decide what a statistic records.
    static constexpr std::array<const char *, 5> kOptions = {"statistic-recording", "result-recording-modes", "scalar-recording",
                                                             "vector-recording", "vector-recording-intervals"};
    // Per option, the position of the entry that answers it among
    // RunConfiguration::objectPatterns(option), or -1 for the default. Two
    // statistic paths with the same choice get the same answers.
    using Choice = std::array<int, kOptions.size()>;

    explicit RecordingEntries(const config::RunConfiguration& run);

    // Call before asking about the statistics of another module.
    void startModule();
    Choice choiceFor(const StatisticDeclaration& statistic, LazyModulePath& modulePath);

  private:
    struct Entry
    {
        const config::PatternMatcher *whole;
        bool splits = false;  // whole == <modulePattern>.<namePattern>
        bool anyModule = false;
        std::optional<config::PatternMatcher> modulePattern;
        std::optional<config::PatternMatcher> namePattern;
    };
    enum class Verdict : signed char { Never, Always, ByModule, ByPath };

    const std::vector<Verdict>& verdictsFor(const StatisticDeclaration& statistic);
    bool matchesModule(std::size_t entry, LazyModulePath& modulePath);

    std::array<std::size_t, kOptions.size() + 1> firstEntry{};  // option k's entries are [firstEntry[k], firstEntry[k + 1])
    std::vector<Entry> entries;
    std::map<const StatisticDeclaration *, std::vector<Verdict>> verdicts;
    std::vector<signed char> moduleMatches;  // per entry for the current module: -1 not yet known
};

}  // namespace envir
}  // namespace omnetpp

#endif
