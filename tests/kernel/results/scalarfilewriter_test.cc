// The scalar file as the analysis tools read it, line by line.
#include <gtest/gtest.h>

#include <limits>

#include "runheaderfixture.h"
#include "results/scalarfilewriter.h"
#include "tests/support/tempfolder.h"

using namespace omnetpp::results;

namespace {

std::vector<std::string> concat(std::vector<std::string> lines, const std::vector<std::string>& more)
{
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
}

std::vector<std::string> headerLines() { return concat({"version 2"}, sampleRunHeaderLines()); }

}  // namespace

TEST(ScalarFile, HeaderThenScalarsWithTheirAttributes)
{
    TempFolder folder;
    ScalarFileWriter writer(folder.path("General-0.sca"), sampleRunHeader());
    writer.recordScalar("Quibrix.cse[0]", "sent:count", 12, {{"title", "messages sent"}, {"recordingmode", "count"}});
    writer.recordScalar("Quibrix.ae", "delay:mean", 0.00125);
    writer.recordScalar("Quibrix", "ratio", std::numeric_limits<double>::quiet_NaN(), {{"unit", ""}});
    writer.close();

    EXPECT_EQ(readLines(folder.path("General-0.sca")), concat(headerLines(), {
                                                                                 "scalar Quibrix.cse[0] sent:count 12",
                                                                                 "attr recordingmode count",
                                                                                 "attr title \"messages sent\"",
                                                                                 "scalar Quibrix.ae delay:mean 0.00125",
                                                                                 "scalar Quibrix ratio nan",
                                                                                 "attr unit \"\"",
                                                                             }));
}

TEST(ScalarFile, AwkwardModuleAndResultNamesAreQuoted)
{
    TempFolder folder;
    ScalarFileWriter writer(folder.path("names.sca"), sampleRunHeader());
    writer.recordScalar("Net.my node", "queue \"length\"", -3);
    writer.recordScalar("", "a\\b", 1e300);
    writer.close();

    std::vector<std::string> lines = readLines(folder.path("names.sca"));
    ASSERT_EQ(lines.size(), headerLines().size() + 2);
    EXPECT_EQ(lines[lines.size() - 2], "scalar \"Net.my node\" \"queue \\\"length\\\"\" -3");
    EXPECT_EQ(lines[lines.size() - 1], "scalar \"\" \"a\\\\b\" 1e+300");
}

// A scalar line is composed in the file's buffer: one longer than the
// buffer arrives whole, between the lines before and after it.
TEST(ScalarFile, AScalarLongerThanTheFileBufferArrivesWhole)
{
    TempFolder folder;
    const std::string longModule = "Net." + std::string(BufferedFile::kDefaultBufferSize + 100, 'm');
    ScalarFileWriter writer(folder.path("long.sca"), sampleRunHeader());
    writer.recordScalar("Net.a", "x:count", 1);
    writer.recordScalar(longModule, "x:count", 2, {{"title", std::string(5000, 't')}});
    writer.recordScalar("Net.b", "x:count", 3);
    writer.close();

    EXPECT_EQ(readLines(folder.path("long.sca")), concat(headerLines(), {
                                                                            "scalar Net.a x:count 1",
                                                                            "scalar " + longModule + " x:count 2",
                                                                            "attr title " + std::string(5000, 't'),
                                                                            "scalar Net.b x:count 3",
                                                                        }));
}

TEST(ScalarFile, StatisticBlockWithFieldsThenAttributes)
{
    TempFolder folder;
    SummaryStatistics statistics;
    for (double value : {2.0, 4.0, 9.0})
        statistics.collect(value);
    ScalarFileWriter writer(folder.path("stats.sca"), sampleRunHeader());
    writer.recordStatistic("Quibrix.cse[1]", "hops:stats", statistics, {{"recordingmode", "stats"}});
    writer.recordStatistic("Quibrix.cse[1]", "empty:stats", SummaryStatistics());
    writer.close();

    // mean 5, sample stddev sqrt(13) = 3.605551275464
    EXPECT_EQ(readLines(folder.path("stats.sca")), concat(headerLines(), {
                                                                             "statistic Quibrix.cse[1] hops:stats",
                                                                             "field count 3",
                                                                             "field mean 5",
                                                                             "field stddev 3.605551275464",
                                                                             "field min 2",
                                                                             "field max 9",
                                                                             "field sum 15",
                                                                             "field sqrsum 101",
                                                                             "attr recordingmode stats",
                                                                             "statistic Quibrix.cse[1] empty:stats",
                                                                             "field count 0",
                                                                             "field mean nan",
                                                                             "field stddev nan",
                                                                             "field min nan",
                                                                             "field max nan",
                                                                             "field sum 0",
                                                                             "field sqrsum 0",
                                                                         }));
}

TEST(ScalarFile, HistogramBinsFromMinusInfinityToTheOverflow)
{
    TempFolder folder;
    // Integers 1..3 set up bins of width 1 from 1: [1,2) [2,3) [3,4).
    Histogram histogram;
    for (double value : {1.0, 3.0, 3.0, std::numeric_limits<double>::infinity(), 2.0})
        histogram.collect(value);
    ScalarFileWriter writer(folder.path("histogram.sca"), sampleRunHeader());
    writer.recordHistogram("Quibrix.ae", "delay:histogram", histogram, {{"unit", "s"}});
    writer.close();

    std::vector<std::string> lines = readLines(folder.path("histogram.sca"));
    std::vector<std::string> tail(lines.begin() + static_cast<long>(headerLines().size()), lines.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "statistic Quibrix.ae delay:histogram",
                        "field count 5",
                        "field mean inf",
                        "field stddev nan",
                        "field min 1",
                        "field max inf",
                        "field sum inf",
                        "field sqrsum inf",
                        "attr unit s",
                        "bin\t-inf\t0",
                        "bin\t1\t1",
                        "bin\t2\t1",
                        "bin\t3\t2",
                        "bin\t4\t1",
                    }));
}
