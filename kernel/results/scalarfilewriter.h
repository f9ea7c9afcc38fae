// The output scalar file (.sca, version 2): the run header, then one
// "scalar" line per recorded scalar and one "statistic" block per recorded
// statistic or histogram, each followed by its "attr" lines.
#ifndef OMNETPP_RESULTS_SCALARFILEWRITER_H
#define OMNETPP_RESULTS_SCALARFILEWRITER_H

#include <cstdint>
#include <string>
#include <string_view>

#include "results/attributelines.h"
#include "results/bufferedfile.h"
#include "results/histogram.h"
#include "results/runheader.h"
#include "results/summarystatistics.h"
#include "results/textfields.h"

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
    // A module's results share its quoted path, a statistic's modules the
    // quoted result name.
    void recordScalar(const QuotedField& module, const QuotedField& name, double value, const AttributeLines& attributes = {});
    // "statistic <module> <name>" with count, mean, stddev, min, max, sum and
    // sqrsum fields.
    void recordStatistic(const QuotedField& module, const QuotedField& name, const SummaryStatistics& statistics,
                         const AttributeLines& attributes = {});
    // A statistic block followed by its "bin <lower edge> <count>" lines:
    // first "-inf" with the underflow, last the upper edge with the overflow.
    void recordHistogram(const QuotedField& module, const QuotedField& name, const Histogram& histogram,
                         const AttributeLines& attributes = {});

    // Result lines as another writer wrote them (a process's part of a
    // parallel run, for the merge).
    void copyResults(std::string_view lines) { file.write(lines); }
    // Where the next result starts in the file (earlier runs' text included
    // when appending).
    std::uint64_t offset() const { return startSize + file.offset(); }

    void close() { file.close(); }
    const std::string& path() const { return file.path(); }

  private:
    void writeHeading(const char *keyword, const QuotedField& module, const QuotedField& name);
    void writeStatisticFields(const QuotedField& module, const QuotedField& name, const SummaryStatistics& statistics,
                              const AttributeLines& attributes);
    void writeBins(const HistogramBins& bins);
    void writeBin(double lowerEdge, std::int64_t count);
    void writeNumberLine(const char *field, double value);
    void writeNumber(double value);
    void writeInteger(std::int64_t value);

    std::uint64_t startSize;  // of the file before this writer's text
    // The lines go straight into the file's buffer, piece by piece.
    BufferedFile file;
};

}  // namespace results
}  // namespace omnetpp

#endif
