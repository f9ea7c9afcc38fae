// Time-weighted average.
#include "results/timeaverage.h"

#include <cmath>
#include <limits>

#include "results/simtimetext.h"

namespace omnetpp {
namespace results {

void TimeAverage::collect(std::int64_t rawTime, double value)
{
    integral = integralUntil(rawTime);
    started = true;
    lastTime = rawTime;
    lastValue = value;
}

double TimeAverage::average(std::int64_t rawEndTime) const
{
    Integral total = integralUntil(rawEndTime);
    if (total.duration <= 0)
        return std::numeric_limits<double>::quiet_NaN();
    return total.weightedSum / (static_cast<double>(total.duration) / kSimTimeUnitsPerSecond);
}

TimeAverage::Integral TimeAverage::integralUntil(std::int64_t rawTime) const
{
    Integral result = integral;
    if (!started || std::isnan(lastValue))
        return result;
    std::int64_t held = rawTime - lastTime;
    result.weightedSum += lastValue * (static_cast<double>(held) / kSimTimeUnitsPerSecond);
    result.duration += held;
    return result;
}

}  // namespace results
}  // namespace omnetpp
