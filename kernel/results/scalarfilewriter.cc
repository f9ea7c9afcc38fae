// Scalar file lines.
//
// Bin lines separate their fields with tabs, as the framework writes them;
// every other line uses single blanks. Readers split on both.
#include "results/scalarfilewriter.h"

#include <filesystem>
#include <limits>

#include "results/numbertext.h"
#include "results/outputpath.h"
#include "results/textfields.h"

namespace omnetpp {
namespace results {

namespace {

void appendHeading(std::string& out, const char *keyword, std::string_view module, std::string_view name)
{
    out += keyword;
    out += ' ';
    appendField(out, module);
    out += ' ';
    appendField(out, name);
}

void appendBin(std::string& out, double lowerEdge, std::int64_t count)
{
    out += "bin\t";
    appendNumber(out, lowerEdge);
    out += '\t';
    appendInteger(out, count);
    out += '\n';
}

}  // namespace

namespace {
bool holdsText(const std::string& path)
{
    std::error_code error;
    return std::filesystem::file_size(path, error) > 0 && !error;
}
}  // namespace

ScalarFileWriter::ScalarFileWriter(const std::string& path, const RunHeader& header, bool append)
    : file(append ? openAppendedFile(path) : openOutputFile(path))
{
    if (append && holdsText(path))
        file.write("\n");  // the file's version line comes once, at its top
    else
        file.write("version 2\n");
    file.write(header.format());
}

void ScalarFileWriter::recordScalar(std::string_view module, std::string_view name, double value, const AttributeLines& attributes)
{
    appendHeading(lines, "scalar", module, name);
    lines += ' ';
    appendNumber(lines, value);
    lines += '\n';
    lines += attributes.text();
    writeLines();
}

void ScalarFileWriter::recordStatistic(std::string_view module, std::string_view name, const SummaryStatistics& statistics,
                                       const AttributeLines& attributes)
{
    appendStatisticFields(module, name, statistics, attributes);
    writeLines();
}

void ScalarFileWriter::recordHistogram(std::string_view module, std::string_view name, const Histogram& histogram,
                                       const AttributeLines& attributes)
{
    appendStatisticFields(module, name, histogram.statistics(), attributes);
    appendBins(histogram.bins());
    writeLines();
}

void ScalarFileWriter::appendStatisticFields(std::string_view module, std::string_view name, const SummaryStatistics& statistics,
                                             const AttributeLines& attributes)
{
    appendHeading(lines, "statistic", module, name);
    lines += "\nfield count ";
    appendInteger(lines, statistics.count());
    lines += '\n';
    appendNumberLine("mean", statistics.mean());
    appendNumberLine("stddev", statistics.stddev());
    appendNumberLine("min", statistics.min());
    appendNumberLine("max", statistics.max());
    appendNumberLine("sum", statistics.sum());
    appendNumberLine("sqrsum", statistics.sumOfSquares());
    lines += attributes.text();
}

void ScalarFileWriter::appendBins(const HistogramBins& bins)
{
    if (bins.counts.empty())
        return;
    appendBin(lines, -std::numeric_limits<double>::infinity(), bins.underflow);
    for (std::size_t i = 0; i < bins.counts.size(); ++i)
        appendBin(lines, bins.edges[i], bins.counts[i]);
    appendBin(lines, bins.edges.back(), bins.overflow);
}

void ScalarFileWriter::appendNumberLine(const char *field, double value)
{
    lines += "field ";
    lines += field;
    lines += ' ';
    appendNumber(lines, value);
    lines += '\n';
}

void ScalarFileWriter::writeLines()
{
    file.write(lines);
    lines.clear();
}

}  // namespace results
}  // namespace omnetpp
