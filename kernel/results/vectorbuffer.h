// The samples of one output vector that are not yet in the file, kept as
// finished data lines so that writing a block is a single append, together
// with what the index says about the block: event and time span, count and
// summary of the values.
#ifndef OMNETPP_RESULTS_VECTORBUFFER_H
#define OMNETPP_RESULTS_VECTORBUFFER_H

#include <cstdint>
#include <string>

#include "results/summarystatistics.h"

namespace omnetpp {
namespace results {

class VectorBuffer
{
  public:
    explicit VectorBuffer(int vectorId);

    // Appends "<id>\t<eventNumber>\t<time>\t<value>\n".
    void add(std::int64_t eventNumber, std::int64_t rawTime, double value);

    bool empty() const { return count == 0; }
    const std::string& text() const { return lines; }
    // The index line for this block written at byte `offset` of the vector
    // file: id, offset, length, first and last event number, first and last
    // time, count, min, max, sum, sqrsum, separated by tabs.
    std::string indexLine(std::uint64_t offset) const;
    void clear();

  private:
    std::string idPrefix;
    std::string lines;
    std::int64_t count = 0;
    std::int64_t firstEvent = 0;
    std::int64_t lastEvent = 0;
    std::int64_t firstTime = 0;
    std::int64_t lastTime = 0;
    // Over the non-NaN values; count counts every line, NaN ones included,
    // because readers use it to size the block.
    SummaryStatistics statistics;
};

}  // namespace results
}  // namespace omnetpp

#endif
