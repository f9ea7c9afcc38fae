// Count, sum, sum of squares, extremes, mean, standard deviation and last
// value of a stream of numbers: what the scalar recording modes and the
// "statistic" blocks report, and what the vector index keeps per block.
// NaN means "no value" here, as for the framework's recorders, and is not
// collected; infinities are collected like any other value.
#ifndef OMNETPP_RESULTS_SUMMARYSTATISTICS_H
#define OMNETPP_RESULTS_SUMMARYSTATISTICS_H

#include <cstdint>

namespace omnetpp {
namespace results {

class SummaryStatistics
{
  public:
    void collect(double value);

    std::int64_t count() const { return valueCount; }
    double sum() const { return valueSum; }
    double sumOfSquares() const { return squaredSum; }
    // NaN while nothing is collected.
    double min() const;
    double max() const;
    double mean() const;
    double last() const;
    // Sample variance; NaN below two values.
    double variance() const;
    double stddev() const;

  private:
    std::int64_t valueCount = 0;
    double valueSum = 0;
    double squaredSum = 0;
    double minimum = 0;
    double maximum = 0;
    double lastValue = 0;
    // Welford's running mean and squared deviations: the variance from sum
    // and sum of squares cancels catastrophically for large, close values.
    double runningMean = 0;
    double squaredDeviations = 0;
};

}  // namespace results
}  // namespace omnetpp

#endif
