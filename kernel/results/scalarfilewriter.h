// The output scalar file (.sca, version 2): the run header, then one
// "scalar" line per recorded scalar and one "statistic" block per recorded
// statistic or histogram, each followed by its "attr" lines.
#ifndef OMNETPP_RESULTS_SCALARFILEWRITER_H
#define OMNETPP_RESULTS_SCALARFILEWRITER_H

#include <string>
#include <string_view>

#include "results/attributelines.h"
#include "results/bufferedfile.h"
#include "results/histogram.h"
#include "results/runheader.h"
#include "results/summarystatistics.h"

namespace omnetpp {
namespace results {

class ScalarFileWriter
{
  public:
    // Creates the folder, replaces an old file of that name (or, appending,
    // adds this run after the runs it holds) and writes the header. Throws
    // ResultFileError.
    ScalarFileWriter(const std::string& path, const RunHeader& header, bool append = false);

    // "scalar <module> <name> <value>", e.g. ("Net.cse[0]", "sent:count", 12).
    void recordScalar(std::string_view module, std::string_view name, double value, const AttributeLines& attributes = {});
    // "statistic <module> <name>" with count, mean, stddev, min, max, sum and
    // sqrsum fields.
    void recordStatistic(std::string_view module, std::string_view name, const SummaryStatistics& statistics,
                         const AttributeLines& attributes = {});
    // A statistic block followed by its "bin <lower edge> <count>" lines:
    // first "-inf" with the underflow, last the upper edge with the overflow.
    void recordHistogram(std::string_view module, std::string_view name, const Histogram& histogram, const AttributeLines& attributes = {});

    void close() { file.close(); }
    const std::string& path() const { return file.path(); }

  private:
    void appendStatisticFields(std::string_view module, std::string_view name, const SummaryStatistics& statistics,
                               const AttributeLines& attributes);
    void appendBins(const HistogramBins& bins);
    void appendNumberLine(const char *keyword, double value);
    void writeLines();

    BufferedFile file;
    // Lines are composed here and handed to the file in one piece.
    std::string lines;
};

}  // namespace results
}  // namespace omnetpp

#endif
