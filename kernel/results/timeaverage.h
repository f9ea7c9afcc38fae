// The "timeavg" recording mode: the average of a signal that holds each
// value until the next one arrives, weighted by how long it held. The
// average starts at the first value; a NaN value is a gap that counts
// neither towards the sum nor towards the duration.
#ifndef OMNETPP_RESULTS_TIMEAVERAGE_H
#define OMNETPP_RESULTS_TIMEAVERAGE_H

#include <cstdint>

namespace omnetpp {
namespace results {

class TimeAverage
{
  public:
    // Times are raw simulation times (picoseconds) and must not decrease.
    void collect(std::int64_t rawTime, double value);
    // The average up to `rawEndTime`; NaN if no value held for any time.
    double average(std::int64_t rawEndTime) const;

  private:
    struct Integral
    {
        double weightedSum = 0;
        std::int64_t duration = 0;
    };
    Integral integralUntil(std::int64_t rawTime) const;

    Integral integral;
    bool started = false;
    std::int64_t lastTime = 0;
    double lastValue = 0;
};

}  // namespace results
}  // namespace omnetpp

#endif
