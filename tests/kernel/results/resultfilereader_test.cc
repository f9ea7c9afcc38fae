// Reading result files: what our writers wrote reads back as written (the
// run header, scalars with attributes, statistics with bins, vectors through
// their index and without it); files in the framework's format written by
// hand read too; malformed and truncated files are refused with file and line.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <ostream>

#include "results/histogram.h"
#include "results/resultfilereader.h"
#include "results/resultformaterror.h"
#include "runheaderfixture.h"
#include "results/scalarfilewriter.h"
#include "tests/support/tempfolder.h"
#include "results/vectorfilewriter.h"

using namespace omnetpp::results;

namespace {

struct Collected : ResultConsumer
{
    std::vector<ResultRun> runs;
    std::vector<std::string> files;
    std::vector<ResultItem> items;
    std::vector<std::string> notes;

    void run(const ResultRun& run, const std::string& file) override
    {
        runs.push_back(run);
        files.push_back(file);
    }
    void result(const ResultRun& run, const ResultItem& item) override
    {
        EXPECT_EQ(run.runId, runs.back().runId);
        items.push_back(item);
    }
    void note(const std::string& message) override { notes.push_back(message); }
    void vectorValue(const ResultRun& run, const ResultItem& vector, double time, double value) override
    {
        values.push_back({run.runId + " " + vector.module + " " + vector.name, time, value});
    }

    struct Value
    {
        std::string vector;  // "<run id> <module> <name>"
        double time, value;
    };
    std::vector<Value> values;

    const ResultItem& named(const std::string& name) const
    {
        for (const ResultItem& item : items)
            if (item.name == name)
                return item;
        throw std::runtime_error("no result " + name);
    }
};

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Two vectors as our writer writes them, in blocks of a few values: answer
// delays 0, 0.5, ... 49.5 at event i and i ns, and hop counts 0 to 9 at every
// tenth of those events.
std::string writeSampleVectors(const TempFolder& folder)
{
    std::string path = folder.path("run.vec");
    VectorFileWriter writer(path, sampleRunHeader(), VectorFileOptions{64, 1024});
    int delay = writer.registerVector("Net.ae[17]", "answer delay:vector", {{"unit", "s"}});
    int hops = writer.registerVector("Net.cse[1]", "hops:vector");
    for (int i = 0; i < 100; ++i) {
        writer.record(delay, i, i * 1000, 0.5 * i);
        if (i % 10 == 0)
            writer.record(hops, i, i * 1000, i / 10);
    }
    writer.close();
    return path;
}

Collected readBack(const std::string& path)
{
    Collected collected;
    readResultFile(path, collected);
    return collected;
}

TEST(ResultFileReader, ReadsTheScalarFileOurWriterWrites)
{
    TempFolder folder;
    std::string path = folder.path("run.sca");
    {
        ScalarFileWriter writer(path, sampleRunHeader());
        writer.recordScalar("Net.cse[3]", "queries received:count", 12, {{"recordingmode", "count"}, {"title", "queries, received"}});
        SummaryStatistics statistics;
        for (double value : {1.0, 2.0, 4.0})
            statistics.collect(value);
        writer.recordStatistic("Net.ae[17]", "delay:stats", statistics);
        Histogram histogram(2);
        for (double value : {1.0, 1.5, 9.0})
            histogram.collect(value);
        writer.recordHistogram("Net", "spread:histogram", histogram);
        writer.close();
    }
    Collected read = readBack(path);

    ASSERT_EQ(read.runs.size(), 1u);
    EXPECT_EQ(read.runs[0].runId, sampleRunHeader().runId);
    EXPECT_EQ(*findValue(read.runs[0].attributes, "iterationvars"), "$nodes=10, $rate=2");
    EXPECT_EQ(*findValue(read.runs[0].attributes, "measurement"), "");
    EXPECT_EQ(read.runs[0].iterationVariables, sampleRunHeader().iterationVariables);
    EXPECT_EQ(*findValue(read.runs[0].configEntries, "**.name"), "\"node\"");
    ASSERT_EQ(read.items.size(), 3u);
    const ResultItem& scalar = read.named("queries received:count");
    EXPECT_EQ(scalar.type, ResultType::Scalar);
    EXPECT_EQ(scalar.module, "Net.cse[3]");
    EXPECT_EQ(scalar.value, 12);
    EXPECT_EQ(*findValue(scalar.attributes, "title"), "queries, received");
    const ResultItem& statistic = read.named("delay:stats");
    EXPECT_EQ(statistic.type, ResultType::Statistic);
    EXPECT_EQ(statistic.statistics.count, 3);
    EXPECT_NEAR(statistic.statistics.mean, 7.0 / 3, 1e-12);  // written with the precision of the files
    EXPECT_EQ(statistic.statistics.max, 4);
    EXPECT_TRUE(statistic.attributes.empty());
    const ResultItem& histogram = read.named("spread:histogram");
    EXPECT_EQ(histogram.type, ResultType::Histogram);
    double binned = 0;
    for (const auto& bin : histogram.bins)
        binned += bin.second;
    EXPECT_EQ(binned, 3);
    EXPECT_TRUE(std::isinf(histogram.bins.front().first));
}

TEST(ResultFileReader, VectorsReadTheSameThroughTheIndexAndWithout)
{
    TempFolder folder;
    std::string path = writeSampleVectors(folder);
    Collected indexed = readBack(path);
    Collected sameThroughIndex = readBack(path.substr(0, path.size() - 4) + ".vci");
    std::filesystem::remove(path.substr(0, path.size() - 4) + ".vci");
    Collected scanned = readBack(path);

    EXPECT_TRUE(indexed.notes.empty());
    EXPECT_EQ(scanned.notes.size(), 1u) << "a vector file without its index may not be complete";
    for (const Collected *read : {&indexed, &sameThroughIndex, &scanned}) {
        ASSERT_EQ(read->items.size(), 2u);
        EXPECT_EQ(read->files[0], path);
        const ResultItem& delay = read->named("answer delay:vector");
        EXPECT_EQ(delay.type, ResultType::Vector);
        EXPECT_EQ(delay.module, "Net.ae[17]");
        EXPECT_EQ(delay.statistics.count, 100);
        EXPECT_EQ(delay.statistics.min, 0);
        EXPECT_EQ(delay.statistics.max, 49.5);
        EXPECT_DOUBLE_EQ(delay.statistics.mean, 24.75);
        EXPECT_EQ(*findValue(delay.attributes, "unit"), "s");
        const ResultItem& hops = read->named("hops:vector");
        EXPECT_EQ(hops.statistics.count, 10);
        EXPECT_EQ(hops.statistics.sum, 45);
    }
}

// Each value with its time, in the order written, from a file our writer
// wrote (read in full, its index checked) and from a hand-written one
// without a time column, whose values count as their positions.
TEST(ResultFileReader, VectorValuesComeAsWritten)
{
    TempFolder folder;
    std::string path = writeSampleVectors(folder);
    Collected written;
    readVectorValues(path, written);
    EXPECT_TRUE(written.notes.empty());
    ASSERT_EQ(written.values.size(), 110u);
    std::string runId = written.runs.at(0).runId;
    double delays = 0;
    for (const auto& v : written.values) {
        if (v.vector != runId + " Net.ae[17] answer delay:vector")
            continue;
        EXPECT_DOUBLE_EQ(v.value, 0.5 * delays) << "in order";
        EXPECT_DOUBLE_EQ(v.time, delays * 1e-9) << "recorded at i * 1000 ps";
        delays++;
    }
    EXPECT_EQ(delays, 100);
    EXPECT_EQ(written.named("hops:vector").statistics.count, 10) << "the vectors' results follow";

    std::string handWritten = folder.path("hand.vec");
    writeText(handWritten, "version 2\nrun R-0\n\nvector 3 Net.a \"queue length\" EV\n3\t10\t7\n3\t12\t9\n");
    Collected hand;
    readVectorValues(handWritten, hand);
    ASSERT_EQ(hand.values.size(), 2u);
    EXPECT_EQ(hand.values[1].vector, "R-0 Net.a queue length");
    EXPECT_EQ(hand.values[1].time, 1);
    EXPECT_EQ(hand.values[1].value, 9);
    EXPECT_EQ(hand.notes.size(), 1u) << "no index";

    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 100);
    Collected cut;
    EXPECT_THROW(readVectorValues(path, cut), ResultFormatError) << "a vector file cut short of its index";
}

// As the framework writes them: a vector without the event column, a
// statistic without bins, quoted names, "param" lines, two runs in one file.
TEST(ResultFileReader, ReadsHandWrittenFilesOfTheFrameworksFormat)
{
    TempFolder folder;
    writeText(folder.path("hand.sca"), "version 2\n"
                                       "run Study-0-20200101-10:00:00-1\n"
                                       "attr configname Study\n"
                                       "itervar maxHops 3\n"
                                       "param **.cse[*].maxHops 3\n"
                                       "\n"
                                       "scalar \"Net.cse[0]\" \"found \\\"all\\\"\" 4\n"
                                       "attr unit pk\n"
                                       "statistic Net.ae[1] delay\n"
                                       "field count 2\n"
                                       "field mean 0.25\n"
                                       "run Study-1-20200101-10:00:00-1\n"
                                       "itervar maxHops 4\n"
                                       "scalar Net.cse[0] found -inf\n");
    writeText(folder.path("hand.vec"), "version 2\n"
                                       "run Study-0-20200101-10:00:00-1\n"
                                       "\n"
                                       "vector 7 Net.cse[0] load TV\n"
                                       "attr interpolationmode sample-hold\n"
                                       "7\t0.5\t2\n"
                                       "7\t1\t6\n");
    Collected scalars = readBack(folder.path("hand.sca"));
    Collected vectors = readBack(folder.path("hand.vec"));

    ASSERT_EQ(scalars.runs.size(), 2u);
    EXPECT_EQ(*findValue(scalars.runs[1].iterationVariables, "maxHops"), "4");
    ASSERT_EQ(scalars.items.size(), 3u);
    EXPECT_EQ(scalars.items[0].name, "found \"all\"");
    EXPECT_EQ(*findValue(scalars.items[0].attributes, "unit"), "pk");
    EXPECT_EQ(scalars.items[1].statistics.mean, 0.25);
    EXPECT_EQ(scalars.items[1].value, 0.25);
    EXPECT_TRUE(std::isinf(scalars.items[2].value));
    ASSERT_EQ(vectors.items.size(), 1u);
    EXPECT_EQ(vectors.items[0].statistics.count, 2);
    EXPECT_EQ(vectors.items[0].statistics.mean, 4);
    EXPECT_EQ(*findValue(vectors.items[0].attributes, "interpolationmode"), "sample-hold");
}

struct Malformed
{
    const char *what;
    const char *text;
    const char *error;  // after "<file>:"
};

// Names the case in test listings, instead of a dump of its bytes.
void PrintTo(const Malformed& c, std::ostream *os) { *os << c.what; }

const char *const kHeader = "version 2\nrun R-0\nattr configname R\n\n";

class MalformedScalarFile : public testing::TestWithParam<Malformed>
{
};

TEST_P(MalformedScalarFile, IsRefusedWithFileAndLine)
{
    TempFolder folder;
    std::string path = folder.path("bad.sca");
    std::string text = GetParam().text;
    if (text.rfind("version", 0) != 0 && text.rfind("run", 0) != 0)
        text = kHeader + text;
    writeText(path, text);
    try {
        readBack(path);
        FAIL() << "read as if complete";
    }
    catch (const ResultFormatError& e) {
        EXPECT_EQ(std::string(e.what()), path + ":" + GetParam().error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedScalarFile,
    testing::Values(Malformed{"noVersion", "run R-0\n", "1: not a result file: it must begin with \"version 2\""},
                    Malformed{"otherVersion", "version 3\n", "1: result file version 3 cannot be read, only version 2"},
                    Malformed{"truncatedLastLine", "scalar Net.a found 4\nscalar Net.a lost 1",
                              "6: truncated: the last line ends without a line break"},
                    Malformed{"scalarWithoutValue", "scalar Net.a found\n", "5: expected: scalar <module> <name> <value>"},
                    Malformed{"valueNotANumber", "scalar Net.a found four\n", "5: scalar value 'four' is not a number"},
                    Malformed{"fieldOutsideStatistic", "scalar Net.a found 4\nfield count 3\n", "6: a field line outside a statistic"},
                    Malformed{"resultBeforeRun", "version 2\nscalar Net.a found 4\n", "2: a result before the \"run\" line"},
                    Malformed{"itervarAfterResults", "scalar Net.a found 4\nitervar x 1\n",
                              "6: itervar lines belong to a run's header, before its results"},
                    Malformed{"unknownLine", "vector 0 Net.a v ETV\n", "5: unexpected line 'vector ...' in a scalar file"},
                    Malformed{"unterminatedQuote", "scalar \"Net.a found 4\n", "5: a quoted field lacks its closing quote"},
                    Malformed{"badEscape", "scalar Net.a \"fo\\qund\" 4\n", "5: unknown escape '\\q' in a quoted field"}),
    [](const testing::TestParamInfo<Malformed>& info) { return std::string(info.param.what); });

TEST(ResultFileReader, MalformedVectorFilesAreRefused)
{
    TempFolder folder;
    std::string path = folder.path("bad.vec");
    struct Case
    {
        const char *text;
        const char *error;
    } cases[] = {
        {"vector 0 Net.a v ETV\n1\t1\t0\t2\n", ":6: values of vector 1, which is not declared before them"},
        {"vector 0 Net.a v ETV\n0\t1\t2\n", ":6: vector 0 has columns ETV, so its lines have 4 fields"},
        {"vector 0 Net.a v ETX\n", ":5: vector columns 'ETX' must be of E, T and V, V included"},
        {"vector 0 Net.a v ETV\nvector 0 Net.b v ETV\n", ":6: vector 0 is declared twice"},
        {"vector 0 Net.a v ETV\n0\t1\t0\t2\n0\t2\t1", ":7: truncated: the last line ends without a line break"},
    };
    for (const Case& c : cases) {
        writeText(path, std::string(kHeader) + c.text);
        try {
            readBack(path);
            ADD_FAILURE() << c.text << " read as if complete";
        }
        catch (const ResultFormatError& e) {
            EXPECT_EQ(std::string(e.what()), path + c.error);
        }
    }
}

TEST(ResultFileReader, AVectorFileCutShortOfItsIndexIsRefused)
{
    TempFolder folder;
    std::string path = folder.path("run.vec");
    {
        VectorFileWriter writer(path, sampleRunHeader());
        int id = writer.registerVector("Net.a", "v:vector");
        for (int i = 0; i < 1000; ++i)
            writer.record(id, i, i, i);
        writer.close();
    }
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 100);
    try {
        readBack(path);
        FAIL() << "a truncated vector file read as if complete";
    }
    catch (const ResultFormatError& e) {
        EXPECT_NE(std::string(e.what()).find(path + ": does not match its index"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("truncated or changed"), std::string::npos) << e.what();
    }
}

}  // namespace
