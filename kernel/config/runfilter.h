// The run selection of the command line (`-r 0..3,5`, `..3`, `5..`): a list
// of run numbers and ranges, either end of a range may be left open.
#ifndef OMNETPP_CONFIG_RUNFILTER_H
#define OMNETPP_CONFIG_RUNFILTER_H

#include <string>
#include <vector>

namespace omnetpp::config {

class RunFilter
{
  public:
    // Throws ConfigError (located at the command line) when malformed.
    explicit RunFilter(const std::string& filterText);

    bool contains(int runNumber) const;
    // The selected runs of a config with `runCount` runs, ascending and each
    // once. A run named explicitly but beyond the last one is an error; open
    // ranges simply stop at the last run.
    std::vector<int> select(int runCount) const;

  private:
    struct Range
    {
        int first;
        int last;   // -1 for an open end
        int named;  // the highest number actually written, -1 for ".."
    };
    std::string text;
    std::vector<Range> ranges;
};

}  // namespace omnetpp::config

#endif
