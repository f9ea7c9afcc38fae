// The result file parser.
//
// A run header ("run", then "attr", "itervar", "config" and "param" lines)
// ends at the first result; "attr" lines after a result belong to it, and
// "field" and "bin" lines to the statistic before them. A result is handed
// on when the next line that is not its own arrives.
#include "results/resultfilereader.h"

#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>

#include "results/linefields.h"
#include "results/linereader.h"
#include "results/outputpath.h"
#include "results/resultformaterror.h"

namespace omnetpp {
namespace results {

namespace fs = std::filesystem;

const std::string *findValue(const NameValueList& list, std::string_view name)
{
    for (const auto& [key, value] : list)
        if (key == name)
            return &value;
    return nullptr;
}

const char *resultTypeName(ResultType type)
{
    switch (type) {
        case ResultType::Scalar: return "scalar";
        case ResultType::Statistic: return "statistic";
        case ResultType::Histogram: return "histogram";
        case ResultType::Vector: return "vector";
    }
    return "?";
}

namespace {

enum class FileKind { Scalars, Vectors, VectorIndex };

bool hasExtension(const std::string& path, const char *extension) { return fs::path(path).extension() == extension; }

// Count, sum and extremes of a vector's values, from values or index blocks.
struct VectorAccumulator
{
    ResultItem item;
    std::string columns;
    std::size_t valueColumn = 0;
    std::size_t timeColumn = 0;  // 0: none
    double count = 0, sum = 0, sqrsum = 0;
    double min = INFINITY, max = -INFINITY;

    void finish()
    {
        ResultStatistics& s = item.statistics;
        s.count = count;
        s.sum = sum;
        s.sqrsum = sqrsum;
        s.min = count > 0 ? min : NAN;
        s.max = count > 0 ? max : NAN;
        s.mean = count > 0 ? sum / count : NAN;
        s.stddev = count > 1 ? std::sqrt(std::max(0.0, (sqrsum - sum * sum / count) / (count - 1))) : NAN;
        item.value = s.mean;
    }
};

class Parser
{
  public:
    Parser(const std::string& path, FileKind fileKind, ResultConsumer& resultConsumer, const std::string& pathToShow,
           bool handsOnValues = false)
        : lines(path), kind(fileKind), consumer(resultConsumer), shownPath(pathToShow), valuesWanted(handsOnValues)
    {}

    ReadStatistics read();
    // The vector file size that the index's "file" line records; -1 when absent.
    std::int64_t indexedFileSize = -1;

  private:
    void dispatch(std::string_view line);
    void startRun();
    void header(NameValueList& list);
    void announceRun();
    void flushPending();
    void finishRun();
    // The result of the line in `fields`: "<keyword> <module> <name> ...".
    void beginResult(ResultType type);
    void scalar();
    void statistic();
    void field();
    void bin();
    void attribute();
    void vector();
    void values();
    void indexBlock(VectorAccumulator& vector);
    double number(std::size_t index, const char *what);
    void addAttribute(NameValueList& list);
    void clearAttributes(NameValueList& list);
    void expectFields(std::size_t count, const char *form);
    VectorAccumulator& vectorOfLine();

    LineReader lines;
    FileKind kind;
    ResultConsumer& consumer;
    std::string shownPath;
    bool valuesWanted;
    LineFields fields;
    ResultRun run;
    bool inRun = false;
    bool runAnnounced = false;
    bool pending = false;
    ResultItem item;
    VectorAccumulator *pendingVector = nullptr;
    std::unordered_map<long long, std::size_t> vectorIndex;
    std::vector<VectorAccumulator> vectors;
    // Attribute strings of earlier results, whose buffers the next ones
    // reuse: most result lines carry attributes, and allocating them anew
    // would cost more than the reading.
    NameValueList spareAttributes;
};

ReadStatistics Parser::read()
{
    std::string_view line;
    bool read = lines.next(line);
    // An index begins with the "file" line of the vector file it indexes.
    if (read && kind == FileKind::VectorIndex && (fields.split(line), fields.size() > 0 && fields[0] == "file")) {
        dispatch(line);
        read = lines.next(line);
    }
    if (!read || (fields.split(line), fields.size() != 2 || fields[0] != "version"))
        lines.fail("not a result file: it must begin with \"version 2\"");
    if (fields[1] != "2")
        lines.fail("result file version " + std::string(fields[1]) + " cannot be read, only version 2");
    while (lines.next(line))
        dispatch(line);
    finishRun();
    return ReadStatistics{lines.bytesRead(), static_cast<std::uint64_t>(lines.lineNumber())};
}

void Parser::dispatch(std::string_view line)
{
    try {
        fields.split(line);
    }
    catch (const std::invalid_argument& e) {
        lines.fail(e.what());
    }
    if (fields.size() == 0)
        return;
    std::string_view keyword = fields[0];
    if (keyword[0] >= '0' && keyword[0] <= '9')
        return values();
    if (keyword == "attr")
        return attribute();
    if (keyword == "scalar" && kind == FileKind::Scalars)
        return scalar();
    if (keyword == "field" && kind == FileKind::Scalars)
        return field();
    if (keyword == "bin" && kind == FileKind::Scalars)
        return bin();
    if (keyword == "statistic" && kind == FileKind::Scalars)
        return statistic();
    if (keyword == "vector" && kind != FileKind::Scalars)
        return vector();
    if (keyword == "run")
        return startRun();
    if (keyword == "itervar")
        return header(run.iterationVariables);
    if (keyword == "config" || keyword == "param")
        return header(run.configEntries);
    if (keyword == "file" && kind == FileKind::VectorIndex && indexedFileSize < 0) {
        expectFields(3, "file <size> <modification time>");
        indexedFileSize = static_cast<std::int64_t>(number(1, "file size"));
        return;
    }
    lines.fail("unexpected line '" + std::string(keyword) + " ...' in a " + (kind == FileKind::Scalars ? "scalar file" : "vector file"));
}

void Parser::startRun()
{
    expectFields(2, "run <run id>");
    finishRun();
    run = ResultRun();
    run.runId = std::string(fields[1]);
    inRun = true;
    runAnnounced = false;
}

void Parser::header(NameValueList& list)
{
    if (!inRun || runAnnounced)
        lines.fail(std::string(fields[0]) + " lines belong to a run's header, before its results");
    expectFields(3, "<keyword> <name> <value>");
    list.emplace_back(std::string(fields[1]), std::string(fields[2]));
}

void Parser::announceRun()
{
    if (!inRun)
        lines.fail("a result before the \"run\" line");
    if (!runAnnounced)
        consumer.run(run, shownPath);
    runAnnounced = true;
}

void Parser::flushPending()
{
    if (pending && item.type != ResultType::Vector)
        consumer.result(run, item);
    pending = false;
    pendingVector = nullptr;
}

void Parser::finishRun()
{
    flushPending();
    if (inRun && !runAnnounced)
        announceRun();
    for (VectorAccumulator& vector : vectors) {
        vector.finish();
        consumer.result(run, vector.item);
    }
    vectors.clear();
    vectorIndex.clear();
}

void Parser::beginResult(ResultType type)
{
    announceRun();
    flushPending();
    item.type = type;
    item.module.assign(fields[1]);
    item.name.assign(fields[2]);
    item.statistics = ResultStatistics();
    item.value = NAN;
    clearAttributes(item.attributes);
    item.bins.clear();
    pending = true;
}

void Parser::scalar()
{
    expectFields(4, "scalar <module> <name> <value>");
    beginResult(ResultType::Scalar);
    item.value = number(3, "scalar value");
}

void Parser::statistic()
{
    expectFields(3, "statistic <module> <name>");
    beginResult(ResultType::Statistic);
}

void Parser::field()
{
    expectFields(3, "field <name> <value>");
    if (!pending || item.type == ResultType::Scalar)
        lines.fail("a field line outside a statistic");
    double value = number(2, "field value");
    std::string_view name = fields[1];
    ResultStatistics& s = item.statistics;
    double *slot = name == "count"    ? &s.count
                   : name == "mean"   ? &s.mean
                   : name == "stddev" ? &s.stddev
                   : name == "min"    ? &s.min
                   : name == "max"    ? &s.max
                   : name == "sum"    ? &s.sum
                   : name == "sqrsum" ? &s.sqrsum
                                      : nullptr;
    if (slot)
        *slot = value;
    if (name == "mean")
        item.value = value;
}

void Parser::bin()
{
    expectFields(3, "bin <lower edge> <count>");
    if (!pending || item.type == ResultType::Scalar)
        lines.fail("a bin line outside a statistic");
    item.type = ResultType::Histogram;
    item.bins.emplace_back(number(1, "bin edge"), number(2, "bin count"));
}

void Parser::attribute()
{
    expectFields(3, "attr <name> <value>");
    if (pendingVector)
        addAttribute(pendingVector->item.attributes);
    else if (pending)
        addAttribute(item.attributes);
    else
        header(run.attributes);
}

void Parser::vector()
{
    if (fields.size() != 4 && fields.size() != 5)
        lines.fail("expected: vector <id> <module> <name> [<columns>]");
    announceRun();
    flushPending();
    long long id = static_cast<long long>(number(1, "vector id"));
    if (vectorIndex.count(id))
        lines.fail("vector " + std::to_string(id) + " is declared twice");
    VectorAccumulator vector;
    vector.item.type = ResultType::Vector;
    vector.item.module.assign(fields[2]);
    vector.item.name.assign(fields[3]);
    vector.columns = fields.size() == 5 ? std::string(fields[4]) : "TV";
    std::size_t valuePosition = vector.columns.find('V');
    if (valuePosition == std::string::npos || vector.columns.find_first_not_of("ETV") != std::string::npos)
        lines.fail("vector columns '" + vector.columns + "' must be of E, T and V, V included");
    vector.valueColumn = valuePosition + 1;
    std::size_t timePosition = vector.columns.find('T');
    vector.timeColumn = timePosition == std::string::npos ? 0 : timePosition + 1;
    vectorIndex[id] = vectors.size();
    vectors.push_back(std::move(vector));
    pendingVector = &vectors.back();
}

VectorAccumulator& Parser::vectorOfLine()
{
    double id = number(0, "vector id");
    auto found = vectorIndex.find(static_cast<long long>(id));
    if (found == vectorIndex.end())
        lines.fail("values of vector " + std::string(fields[0]) + ", which is not declared before them");
    return vectors[found->second];
}

void Parser::values()
{
    if (kind == FileKind::Scalars)
        lines.fail("unexpected line '" + std::string(fields[0]) + " ...' in a scalar file");
    pending = false;
    pendingVector = nullptr;
    VectorAccumulator& vector = vectorOfLine();
    if (kind == FileKind::VectorIndex)
        return indexBlock(vector);
    if (fields.size() != vector.columns.size() + 1)
        lines.fail("vector " + std::string(fields[0]) + " has columns " + vector.columns + ", so its lines have " +
                   std::to_string(vector.columns.size() + 1) + " fields");
    double value = number(vector.valueColumn, "vector value");
    if (valuesWanted)
        consumer.vectorValue(run, vector.item, vector.timeColumn ? number(vector.timeColumn, "vector time") : vector.count, value);
    vector.count += 1;
    vector.sum += value;
    vector.sqrsum += value * value;
    vector.min = std::min(vector.min, value);
    vector.max = std::max(vector.max, value);
}

// "<id> <offset> <length> [<first event> <last event>] <first time> <last
// time> <count> <min> <max> <sum> <sqrsum>"
void Parser::indexBlock(VectorAccumulator& vector)
{
    std::size_t expected = vector.columns.find('E') != std::string::npos ? 12 : 10;
    if (fields.size() != expected)
        lines.fail("an index block of vector " + std::string(fields[0]) + " has " + std::to_string(expected) + " fields");
    std::size_t first = expected - 5;
    double count = number(first, "block count");
    vector.count += count;
    vector.min = std::min(vector.min, number(first + 1, "block minimum"));
    vector.max = std::max(vector.max, number(first + 2, "block maximum"));
    vector.sum += number(first + 3, "block sum");
    vector.sqrsum += number(first + 4, "block sum of squares");
}

void Parser::addAttribute(NameValueList& list)
{
    if (spareAttributes.empty()) {
        list.emplace_back(std::string(fields[1]), std::string(fields[2]));
        return;
    }
    list.push_back(std::move(spareAttributes.back()));
    spareAttributes.pop_back();
    list.back().first.assign(fields[1]);
    list.back().second.assign(fields[2]);
}

void Parser::clearAttributes(NameValueList& list)
{
    for (auto& attribute : list)
        spareAttributes.push_back(std::move(attribute));
    list.clear();
}

double Parser::number(std::size_t index, const char *what)
{
    double value = 0;
    if (!parseNumber(fields[index], value))
        lines.fail(std::string(what) + " '" + std::string(fields[index]) + "' is not a number");
    return value;
}

void Parser::expectFields(std::size_t count, const char *form)
{
    if (fields.size() != count)
        lines.fail(std::string("expected: ") + form);
}

std::uintmax_t fileSize(const std::string& path)
{
    std::error_code error;
    std::uintmax_t size = fs::file_size(path, error);
    if (error)
        throw ResultFormatError(path, 0, "cannot read: " + error.message());
    return size;
}

// The size of the vector file that an index's "file" line (its first) records.
std::uintmax_t recordedVectorFileSize(const std::string& indexPath)
{
    LineReader index(indexPath);
    std::string_view line;
    LineFields fields;
    if (index.next(line))
        fields.split(line);
    double recorded = 0;
    if (index.lineNumber() != 1 || fields.size() != 3 || fields[0] != "file" || !parseNumber(fields[1], recorded))
        throw ResultFormatError(indexPath, 1, "expected: file <size> <modification time>");
    return static_cast<std::uintmax_t>(recorded);
}

// Whether a vector file's index stands for it: it is there and records the
// file's present size. An index that records another size means the file
// was cut off or changed after its run.
bool hasCurrentIndex(const std::string& vectorPath, ResultConsumer& consumer)
{
    std::string indexPath = vectorIndexPath(vectorPath);
    std::uintmax_t size = fileSize(vectorPath);
    if (!fs::exists(indexPath)) {
        consumer.note(vectorPath + ": no index " + indexPath + ", so the run that wrote it may not have ended; read in full");
        return false;
    }
    std::uintmax_t recorded = recordedVectorFileSize(indexPath);
    if (recorded != size)
        throw ResultFormatError(vectorPath, 0,
                                "does not match its index " + indexPath + " (" + std::to_string(recorded) + " bytes recorded, " +
                                    std::to_string(size) + " found): truncated or changed after its run");
    return true;
}

ReadStatistics readVectors(const std::string& vectorPath, ResultConsumer& consumer)
{
    if (!hasCurrentIndex(vectorPath, consumer))
        return Parser(vectorPath, FileKind::Vectors, consumer, vectorPath).read();
    std::uintmax_t size = fileSize(vectorPath);
    ReadStatistics read = Parser(vectorIndexPath(vectorPath), FileKind::VectorIndex, consumer, vectorPath).read();
    read.bytes = size;
    return read;
}

}  // namespace

ReadStatistics readResultFile(const std::string& path, ResultConsumer& consumer)
{
    if (hasExtension(path, ".vci"))
        return readVectors(path.substr(0, path.size() - 4) + ".vec", consumer);
    if (hasExtension(path, ".vec"))
        return readVectors(path, consumer);
    return Parser(path, FileKind::Scalars, consumer, path).read();
}

ReadStatistics readVectorValues(const std::string& vectorPath, ResultConsumer& consumer)
{
    hasCurrentIndex(vectorPath, consumer);
    return Parser(vectorPath, FileKind::Vectors, consumer, vectorPath, true).read();
}

}  // namespace results
}  // namespace omnetpp
