// The "histogram" recording mode with automatic bins, in the framework's
// spirit: the first values (100 by default) are only kept; then a range is
// chosen from them and every value from then on goes straight into a bin.
//
// The rule: the bin width is the smallest of 1, 2 or 5 times a power of ten
// that splits [min, max] of the first values into at most 30 bins (at least
// 1 when all first values are integers, so integers never share a bin edge
// with a fraction); the lower edge is the largest multiple of the width not
// above min. A later value outside the range adds empty bins of the same
// width on that side; when that would pass 200 bins, neighbouring pairs of
// bins are merged (doubling the width) until it fits. So the range always
// covers every finite value. NaN is not collected; -inf and +inf are
// counted as underflow and overflow.
#ifndef OMNETPP_RESULTS_HISTOGRAM_H
#define OMNETPP_RESULTS_HISTOGRAM_H

#include <cstdint>
#include <vector>

#include "results/summarystatistics.h"

namespace omnetpp {
namespace results {

struct HistogramBins
{
    // edges.size() == counts.size() + 1; bin i is [edges[i], edges[i+1]).
    // Both are empty while no finite value has been collected.
    std::vector<double> edges;
    std::vector<std::int64_t> counts;
    std::int64_t underflow = 0;
    std::int64_t overflow = 0;
};

class Histogram
{
  public:
    static constexpr std::size_t kDefaultValuesBeforeSetup = 100;
    static constexpr std::size_t kTargetBinCount = 30;
    static constexpr std::size_t kMaxBinCount = 200;

    explicit Histogram(std::size_t setupAfter = kDefaultValuesBeforeSetup);

    void collect(double value);

    const SummaryStatistics& statistics() const { return summary; }
    // The bins as they stand; before the range is chosen, the bins it would
    // get from the values collected so far.
    HistogramBins bins() const;

  private:
    void chooseRange();
    void insert(double value);
    void extendToCover(double value);
    void mergeNeighbours();
    double upperEdge() const;

    std::size_t valuesBeforeSetup;
    SummaryStatistics summary;
    std::vector<double> firstValues;
    bool ranged = false;
    double lowerEdge = 0;
    double binWidth = 1;
    std::vector<std::int64_t> counts;
    std::int64_t underflow = 0;
    std::int64_t overflow = 0;
};

}  // namespace results
}  // namespace omnetpp

#endif
