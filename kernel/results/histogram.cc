// Automatic-range histogram.
#include "results/histogram.h"

#include <algorithm>
#include <cmath>

namespace omnetpp {
namespace results {

namespace {

// The smallest 1, 2 or 5 times a power of ten that is at least `x` (> 0).
double niceWidthAtLeast(double x)
{
    double power = std::pow(10.0, std::floor(std::log10(x)));
    for (double multiple : {1.0, 2.0, 5.0})
        if (multiple * power >= x)
            return multiple * power;
    return 10.0 * power;
}

bool allIntegers(const std::vector<double>& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return v == std::floor(v); });
}

}  // namespace

Histogram::Histogram(std::size_t setupAfter) : valuesBeforeSetup(std::max<std::size_t>(setupAfter, 1)) {}

void Histogram::collect(double value)
{
    if (std::isnan(value))
        return;
    summary.collect(value);
    if (std::isinf(value)) {
        ++(value < 0 ? underflow : overflow);
        return;
    }
    if (ranged) {
        insert(value);
        return;
    }
    firstValues.push_back(value);
    if (firstValues.size() >= valuesBeforeSetup)
        chooseRange();
}

HistogramBins Histogram::bins() const
{
    if (!ranged && !firstValues.empty()) {
        Histogram withRange = *this;
        withRange.chooseRange();
        return withRange.bins();
    }
    HistogramBins result;
    result.underflow = underflow;
    result.overflow = overflow;
    result.counts = counts;
    if (!counts.empty())
        for (std::size_t i = 0; i <= counts.size(); ++i)
            result.edges.push_back(lowerEdge + static_cast<double>(i) * binWidth);
    return result;
}

void Histogram::chooseRange()
{
    auto [minIt, maxIt] = std::minmax_element(firstValues.begin(), firstValues.end());
    // A single distinct value has no span; its magnitude stands in for one.
    double span = *maxIt > *minIt ? *maxIt - *minIt : std::max(std::fabs(*minIt), 1.0);
    binWidth = niceWidthAtLeast(span / kTargetBinCount);
    if (allIntegers(firstValues))
        binWidth = std::max(binWidth, 1.0);
    lowerEdge = std::floor(*minIt / binWidth) * binWidth;
    counts.assign(1, 0);
    ranged = true;
    for (double value : firstValues)
        insert(value);
    firstValues.clear();
    firstValues.shrink_to_fit();
}

void Histogram::insert(double value)
{
    extendToCover(value);
    auto bin = static_cast<std::size_t>(std::floor((value - lowerEdge) / binWidth));
    // Rounding of (value - lower) / width may land a value a hair below an
    // edge in the bin above; the last bin takes what would fall off its end.
    ++counts[std::min(bin, counts.size() - 1)];
}

void Histogram::extendToCover(double value)
{
    for (;;) {
        double below = value < lowerEdge ? std::ceil((lowerEdge - value) / binWidth) : 0;
        double above = value >= upperEdge() ? std::floor((value - upperEdge()) / binWidth) + 1 : 0;
        if (below == 0 && above == 0)
            return;
        if (static_cast<double>(counts.size()) + below + above <= kMaxBinCount) {
            counts.insert(counts.begin(), static_cast<std::size_t>(below), 0);
            counts.insert(counts.end(), static_cast<std::size_t>(above), 0);
            lowerEdge -= below * binWidth;
            return;
        }
        mergeNeighbours();
    }
}

void Histogram::mergeNeighbours()
{
    if (counts.size() % 2 != 0)
        counts.push_back(0);
    for (std::size_t i = 0; i < counts.size() / 2; ++i)
        counts[i] = counts[2 * i] + counts[2 * i + 1];
    counts.resize(counts.size() / 2);
    binWidth *= 2;
}

double Histogram::upperEdge() const { return lowerEdge + static_cast<double>(counts.size()) * binWidth; }

}  // namespace results
}  // namespace omnetpp
