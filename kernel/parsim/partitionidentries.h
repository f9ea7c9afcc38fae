// The partition-id the configuration gives each module, without matching
// every entry against every module's path.
//
// A module's path is "<parent path>.<name>" or "<parent path>.<name>[<index>]",
// and partition-id entries mostly look like "**.cse[20..29]" or
// "Net.sub.hub": a part that matches no dot after the last dot. Such a
// pattern matches a module exactly when its last part matches the module's
// name and index and the rest matches the parent's path. The rest is matched
// once per parent and submodule name (the modules of a vector come one after
// the other), and a last part that is a plain name, with or without an
// index, a range of indices or [*], is decided by comparing names and
// numbers. Other last parts are matched against the module's name and
// index, and patterns that do not split so against the whole path.
#ifndef OMNETPP_PARSIM_PARTITIONIDENTRIES_H
#define OMNETPP_PARSIM_PARTITIONIDENTRIES_H

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/patternmatcher.h"

namespace omnetpp {

namespace config {
class RunConfiguration;
}

namespace parsim {

class PartitionIdEntries
{
  public:
    explicit PartitionIdEntries(const config::RunConfiguration& run);

    // As run.getObjectInt(fullPath, "partition-id").
    std::optional<long long> partitionIdOf(const std::string& fullPath);

    // The elements [0, size) of vector `name` of the module at `parentPath`,
    // as runs of consecutive elements that get one partition-id: a run's
    // first index and, where the entries that can answer are plain index
    // ranges, its value; without a value, each element is asked by its path
    // (partitionIdOf), so that every element gets what it would get alone.
    struct IndexRun
    {
        long long first;
        std::optional<long long> value;
    };
    std::vector<IndexRun> vectorRuns(std::string_view parentPath, std::string_view name, long long size);

  private:
    enum class LastPart : signed char {
        Name,         // a plain name: a module outside vectors of that name
        Indices,      // a plain name with [n], [a..b] or [*]: modules of that vector in [low, high]
        NamePattern,  // anything else that matches no dot: matched against the module's name and index
        NotSplit      // the whole path is matched
    };
    struct Entry
    {
        const config::PatternMatcher *whole;
        LastPart lastPart = LastPart::NotSplit;
        bool anyParent = false;  // the part before the last dot is "**"
        std::optional<config::PatternMatcher> parentPattern;
        std::optional<config::PatternMatcher> lastPattern;  // NamePattern
        std::string name;                                   // Name, Indices
        long long low = 0, high = 0;                        // Indices
        long long value = 0;
    };
    // The entries that can match the modules of one parent and name, in
    // look-up order, up to the first that matches all of them.
    struct Group
    {
        std::string parentPath;
        std::string name;
        bool inVector = false;
        std::vector<std::size_t> candidates;
    };

    void startGroup(std::string_view parentPath, std::string_view name, bool inVector);
    bool matches(const Entry& entry, long long index, std::string_view lastComponent, const std::string& fullPath) const;

    const config::RunConfiguration& run;
    std::vector<Entry> entries;
    std::optional<Group> group;
};

}  // namespace parsim
}  // namespace omnetpp

#endif
