// Reading result files (.sca, .vec and its index .vci, version 2) as a
// stream: the consumer is handed each run and each result as it is read,
// so that a file of millions of scalars is queried in the memory of what
// the consumer keeps. A vector comes as one result with its count, mean,
// minimum and maximum; when its index is there and current, those come
// from the index without reading the values.
//
// A file that is malformed, truncated or does not match its index raises a
// ResultFormatError naming the file and line: nothing read from such a file
// may pass for complete.
#ifndef OMNETPP_RESULTS_RESULTFILEREADER_H
#define OMNETPP_RESULTS_RESULTFILEREADER_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "results/attributes.h"

namespace omnetpp {
namespace results {

// Looks a name up in a name-value list; nullptr when absent.
const std::string *findValue(const NameValueList& list, std::string_view name);

struct ResultRun
{
    std::string runId;
    NameValueList attributes;  // configname, runnumber, repetition, ...
    NameValueList iterationVariables;
    NameValueList configEntries;
};

enum class ResultType { Scalar, Statistic, Histogram, Vector };
const char *resultTypeName(ResultType type);

struct ResultStatistics
{
    double count = 0;
    double mean = 0;
    double stddev = 0;
    double min = 0;
    double max = 0;
    double sum = 0;
    double sqrsum = 0;
};

struct ResultItem
{
    ResultType type = ResultType::Scalar;
    std::string module;
    std::string name;
    double value = 0;                             // a scalar's value; for the others, the mean
    ResultStatistics statistics;                  // statistics, histograms and vectors
    std::vector<std::pair<double, double>> bins;  // histograms: lower edge, count
    NameValueList attributes;
};

class ResultConsumer
{
  public:
    virtual ~ResultConsumer() = default;
    // A run of `file`, before its results; `run` is valid until the next call.
    virtual void run(const ResultRun& run, const std::string& file) = 0;
    virtual void result(const ResultRun& run, const ResultItem& item) = 0;
    // Something the reader could read but the user should know.
    virtual void note(const std::string& message) = 0;
    // readVectorValues only: each value of a vector as it is read, with its
    // time (its position in the vector when the file has no time column);
    // `vector` holds the vector's module, name and attributes.
    virtual void vectorValue(const ResultRun& run, const ResultItem& vector, double time, double value)
    {
        (void)run, (void)vector, (void)time, (void)value;
    }
};

struct ReadStatistics
{
    std::uint64_t bytes = 0;
    std::uint64_t lines = 0;
};

// Reads a .sca file, or a .vec file (through its index when current); a
// .vci stands for its .vec. Throws ResultFormatError.
ReadStatistics readResultFile(const std::string& path, ResultConsumer& consumer);
// Reads a .vec file in full, handing on each value before the vectors'
// results; its index, when there, must match it as for readResultFile.
ReadStatistics readVectorValues(const std::string& vectorPath, ResultConsumer& consumer);

}  // namespace results
}  // namespace omnetpp

#endif
