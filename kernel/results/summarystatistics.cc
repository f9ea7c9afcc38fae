// Running summary of collected values.
#include "results/summarystatistics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace omnetpp {
namespace results {

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
}

void SummaryStatistics::collect(double value)
{
    if (std::isnan(value))
        return;
    minimum = valueCount == 0 ? value : std::min(minimum, value);
    maximum = valueCount == 0 ? value : std::max(maximum, value);
    ++valueCount;
    valueSum += value;
    squaredSum += value * value;
    lastValue = value;
    double delta = value - runningMean;
    runningMean += delta / static_cast<double>(valueCount);
    squaredDeviations += delta * (value - runningMean);
}

double SummaryStatistics::min() const { return valueCount == 0 ? kNaN : minimum; }

double SummaryStatistics::max() const { return valueCount == 0 ? kNaN : maximum; }

double SummaryStatistics::mean() const { return valueCount == 0 ? kNaN : valueSum / static_cast<double>(valueCount); }

double SummaryStatistics::last() const { return valueCount == 0 ? kNaN : lastValue; }

double SummaryStatistics::variance() const
{
    if (valueCount < 2)
        return kNaN;
    double variance = squaredDeviations / static_cast<double>(valueCount - 1);
    // Rounding may dip below zero; NaN (after infinities) must stay NaN.
    return variance < 0 ? 0 : variance;
}

double SummaryStatistics::stddev() const { return std::sqrt(variance()); }

}  // namespace results
}  // namespace omnetpp
