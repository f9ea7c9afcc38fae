// Where each result of one process's scalar file goes in the merge of a
// parallel run's scalar files. The file is written in groups (the results
// of one component, one kind of result after the other), and each group
// gets a key that orders it as a run in one process would have written
// it: first what model code recorded (in the order of finish(): a module's
// submodules, then its channels, then the module), then the parameters
// recorded as scalars, then the declared statistics (both in module order,
// a module before its submodules). The key is made of the ids of the
// component and its parents, which are a run in one process's, so a
// process needs nothing but its own modules to make it.
#ifndef OMNETPP_PARSIM_SCALARFILEPLACES_H
#define OMNETPP_PARSIM_SCALARFILEPLACES_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace omnetpp {

class cComponent;

namespace parsim {

class ScalarFilePlaces
{
  public:
    enum class Kind : unsigned char { ModelScalars, Parameters, Statistics };

    // The results from `offset` of the file on, up to the next group, are
    // `component`'s of that kind. Consecutive calls for the same component
    // and kind are one group.
    void startGroup(std::uint64_t offset, const cComponent& component, Kind kind);
    // The end of the run's results in the file, once they are all written.
    void setEnd(std::uint64_t offset) { end = offset; }

    struct Group
    {
        std::uint64_t begin;
        std::uint64_t end;
        std::string_view key;  // ordered as the groups of a merged file: compare as bytes
    };
    size_t numGroups() const { return groups.size(); }
    Group group(size_t i) const;

  private:
    struct Start
    {
        std::uint64_t offset;
        std::uint32_t keyStart;
        std::uint32_t keyLength;
    };
    std::vector<Start> groups;
    std::string keys;  // of all groups, one after the other
    std::uint64_t end = 0;
    const cComponent *lastComponent = nullptr;
    Kind lastKind = Kind::ModelScalars;
};

}  // namespace parsim
}  // namespace omnetpp

#endif
