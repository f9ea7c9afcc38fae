// Scalar file lines.
//
// Bin lines separate their fields with tabs, as the framework writes them;
// every other line uses single blanks. Readers split on both.
#include "results/scalarfilewriter.h"

#include <cstring>
#include <filesystem>
#include <string_view>
#include <limits>

#include "results/numbertext.h"
#include "results/outputpath.h"

namespace omnetpp {
namespace results {

namespace {
std::uint64_t sizeOf(const std::string& path)
{
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}
}  // namespace

ScalarFileWriter::ScalarFileWriter(const std::string& path, const RunHeader& header, bool append)
    : startSize(append ? sizeOf(path) : 0), file(append ? openAppendedFile(path) : openOutputFile(path))
{
    if (startSize > 0)
        file.write("\n");  // the file's version line comes once, at its top
    else
        file.write("version 2\n");
    file.write(header.format());
}

namespace {
char *copy(char *out, std::string_view text)
{
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}
}  // namespace

// Millions of these: each is composed in place in the file's buffer.
void ScalarFileWriter::recordScalar(const QuotedField& module, const QuotedField& name, double value, const AttributeLines& attributes)
{
    constexpr std::string_view kKeyword = "scalar ";
    const std::string_view attributeLines = attributes.text();
    char *out = file.reserve(kKeyword.size() + module.text().size() + 1 + name.text().size() + 1 + kMaxNumberLength + 1 +
                             attributeLines.size());
    out = copy(out, kKeyword);
    out = copy(out, module.text());
    *out++ = ' ';
    out = copy(out, name.text());
    *out++ = ' ';
    out = formatNumber(out, value);
    *out++ = '\n';
    out = copy(out, attributeLines);
    file.commit(out);
}

void ScalarFileWriter::recordStatistic(const QuotedField& module, const QuotedField& name, const SummaryStatistics& statistics,
                                       const AttributeLines& attributes)
{
    writeStatisticFields(module, name, statistics, attributes);
}

void ScalarFileWriter::recordHistogram(const QuotedField& module, const QuotedField& name, const Histogram& histogram,
                                       const AttributeLines& attributes)
{
    writeStatisticFields(module, name, histogram.statistics(), attributes);
    writeBins(histogram.bins());
}

void ScalarFileWriter::writeHeading(const char *keyword, const QuotedField& module, const QuotedField& name)
{
    file.write(keyword);
    file.write(module.text());
    file.write(' ');
    file.write(name.text());
}

void ScalarFileWriter::writeStatisticFields(const QuotedField& module, const QuotedField& name, const SummaryStatistics& statistics,
                                            const AttributeLines& attributes)
{
    writeHeading("statistic ", module, name);
    file.write("\nfield count ");
    writeInteger(statistics.count());
    file.write('\n');
    writeNumberLine("mean", statistics.mean());
    writeNumberLine("stddev", statistics.stddev());
    writeNumberLine("min", statistics.min());
    writeNumberLine("max", statistics.max());
    writeNumberLine("sum", statistics.sum());
    writeNumberLine("sqrsum", statistics.sumOfSquares());
    file.write(attributes.text());
}

void ScalarFileWriter::writeBins(const HistogramBins& bins)
{
    if (bins.counts.empty())
        return;
    writeBin(-std::numeric_limits<double>::infinity(), bins.underflow);
    for (std::size_t i = 0; i < bins.counts.size(); ++i)
        writeBin(bins.edges[i], bins.counts[i]);
    writeBin(bins.edges.back(), bins.overflow);
}

void ScalarFileWriter::writeBin(double lowerEdge, std::int64_t count)
{
    file.write("bin\t");
    writeNumber(lowerEdge);
    file.write('\t');
    writeInteger(count);
    file.write('\n');
}

void ScalarFileWriter::writeNumberLine(const char *field, double value)
{
    file.write("field ");
    file.write(field);
    file.write(' ');
    writeNumber(value);
    file.write('\n');
}

void ScalarFileWriter::writeNumber(double value)
{
    char text[kMaxNumberLength];
    file.write(std::string_view(text, formatNumber(text, value) - text));
}

void ScalarFileWriter::writeInteger(std::int64_t value)
{
    char text[kMaxNumberLength];
    file.write(std::string_view(text, formatInteger(text, value) - text));
}

}  // namespace results
}  // namespace omnetpp
