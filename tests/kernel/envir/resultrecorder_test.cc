// Results of declared statistics and recorded scalars as the result files
// show them: the values of every scalar mode and signal kind, vectors with
// their event numbers and times, the options that choose what is recorded,
// and the files a run without results does not leave.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <sstream>

#include "results/histogram.h"
#include "results/outputpath.h"
#include "recordedrun.h"
#include "results/resultfileerror.h"
#include "results/scalarfilewriter.h"

using namespace omnetpp;

// Emits the values of its "values" parameter ("nan" among them), one per
// second from t=1, on four signals of different kinds.
class Emitter : public cSimpleModule
{
  private:
    std::vector<double> values;
    size_t next = 0;
    cMessage *timer = nullptr;

  protected:
    void initialize() override
    {
        std::istringstream in(par("values").stdstringValue());
        for (std::string v; in >> v;)
            values.push_back(std::strtod(v.c_str(), nullptr));
        timer = new cMessage("emit");
        if (!values.empty())
            scheduleAt(SimTime(1), timer);
    }
    void handleMessage(cMessage *msg) override
    {
        double v = values[next++];
        emit(registerSignal("value"), v);
        if (!std::isnan(v)) {  // the other kinds have no NaN
            emit(registerSignal("count"), static_cast<long>(v));
            emit(registerSignal("flag"), v > 2);
            emit(registerSignal("age"), SimTime(v));
        }
        if (next < values.size())
            scheduleAt(simTime() + SimTime(1), msg);
    }

  public:
    ~Emitter() override { cancelAndDelete(timer); }
};
Define_Module(Emitter);

// Records the scalar "total" with a unit at the end of the run.
class Reporter : public cSimpleModule
{
  protected:
    void finish() override { recordScalar("total", 42, "s"); }
};
Define_Module(Reporter);

namespace {

const char *const kValues = "3 1 4 1 5";

// A network of one Emitter "e" of `values` whose type declares `statistics`.
std::string emitterNetwork(const std::string& statistics, const std::string& values = kValues)
{
    return "simple Emitter { parameters: string values; @signal[value]; @signal[count]; @signal[flag]; @signal[age]; " + statistics +
           " }\n"
           "network Net { submodules: e: Emitter { values = \"" +
           values + "\"; } }\n";
}

std::vector<std::string> linesStartingWith(const std::vector<std::string>& lines, const std::string& prefix)
{
    std::vector<std::string> found;
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(found),
                 [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
    return found;
}

// The names of the results in both files, e.g. "v:count", "v:vector".
std::vector<std::string> recordedResultNames(const RecordedRun& run)
{
    std::vector<std::string> names;
    auto collect = [&](const std::string& path, int nameField) {
        if (!std::filesystem::exists(path))
            return;
        for (const std::string& line : RecordedRun::resultLines(path)) {
            std::istringstream fields(line);
            std::vector<std::string> words{std::istream_iterator<std::string>(fields), {}};
            bool isResult = !words.empty() && (words[0] == "scalar" || words[0] == "statistic" || words[0] == "vector");
            if (isResult)
                names.push_back(words[words[0] == "vector" ? nameField : 2]);
        }
    };
    collect(run.scalarFile(), 2);
    collect(run.vectorFile(), 3);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(ResultRecorder, ScalarModesReportTheSignalValues)
{
    RecordedRun run(emitterNetwork("@statistic[v](source=value; record=count,sum,min,max,mean,last; title=\"Value\"; unit=s);"), "");
    run.run();

    struct Case
    {
        const char *mode;
        const char *value;
    };
    const Case cases[] = {{"count", "5"}, {"sum", "14"}, {"min", "1"}, {"max", "5"}, {"mean", "2.8"}, {"last", "5"}};
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        expected.push_back(std::string("scalar Net.e v:") + c.mode + " " + c.value);
        expected.push_back(std::string("attr recordingmode ") + c.mode);
        expected.push_back("attr source value");
        expected.push_back(std::string("attr title \"Value, ") + c.mode + "\"");
        expected.push_back("attr unit s");
    }
    EXPECT_EQ(RecordedRun::resultLines(run.scalarFile()), expected);
    EXPECT_FALSE(std::filesystem::exists(run.vectorFile())) << "no vector mode, no vector file";
}

// A statistic recorded in one or two scalar modes keeps only what those
// need; it must report what the full summary reports, NaN values left out.
TEST(ResultRecorder, FewScalarModesReportWhatTheFullSummaryReports)
{
    struct Case
    {
        const char *values;
        const char *record;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"3 nan 4 1", "count", {"scalar Net.e v:count 3"}},
        {"", "count", {"scalar Net.e v:count 0"}},
        {"3 1 nan", "last", {"scalar Net.e v:last 1"}},
        {"", "last", {"scalar Net.e v:last nan"}},
        {"nan", "last", {"scalar Net.e v:last nan"}},
        {"3 nan 4 1", "mean,max", {"scalar Net.e v:mean 2.6666666666667", "scalar Net.e v:max 4"}},
        {"", "mean,max", {"scalar Net.e v:mean nan", "scalar Net.e v:max nan"}},
        {"3 nan 4 1", "count,last", {"scalar Net.e v:count 3", "scalar Net.e v:last 1"}},
        {"3 nan 4 1", "last,count", {"scalar Net.e v:last 1", "scalar Net.e v:count 3"}},
    };
    for (const Case& c : cases) {
        RecordedRun run(emitterNetwork(std::string("@statistic[v](source=value; record=") + c.record + ");", c.values), "");
        run.run();
        EXPECT_EQ(linesStartingWith(RecordedRun::resultLines(run.scalarFile()), "scalar"), c.expected) << c.record << " of " << c.values;
    }
}

// A module whose statistics all record scalars has one listener for all of
// them; one statistic with a vector gives each its own. Both must record
// the same scalars in the same order, also for statistics that share a signal.
TEST(ResultRecorder, OneListenerForAModuleRecordsWhatOnePerStatisticRecords)
{
    const std::string statistics = "@statistic[a](source=value; record=count); @statistic[b](source=value; record=last);"
                                   "@statistic[c](source=count; record=mean,max); @statistic[d](source=flag; record=sum,count);";
    const std::vector<std::string> expected = {
        "scalar Net.e a:count 5", "scalar Net.e b:last 5", "scalar Net.e c:mean 2.8",
        "scalar Net.e c:max 5",   "scalar Net.e d:sum 3",  "scalar Net.e d:count 5",
    };
    for (const char *ini : {"", "**.e.b.result-recording-modes = +vector\n"}) {
        RecordedRun run(emitterNetwork(statistics), ini);
        run.run();
        EXPECT_EQ(linesStartingWith(RecordedRun::resultLines(run.scalarFile()), "scalar"), expected) << ini;
    }
}

TEST(ResultRecorder, EverySignalKindIsRecordedAsANumber)
{
    struct Case
    {
        const char *source;
        const char *sum;
    };
    // kValues are 3 1 4 1 5; flag is v > 2, age is v seconds.
    const Case cases[] = {{"value", "14"}, {"count", "14"}, {"flag", "3"}, {"age", "14"}};
    for (const Case& c : cases) {
        RecordedRun run(emitterNetwork(std::string("@statistic[s](source=") + c.source + "; record=sum);"), "");
        run.run();
        EXPECT_EQ(linesStartingWith(RecordedRun::resultLines(run.scalarFile()), "scalar"),
                  std::vector<std::string>{std::string("scalar Net.e s:sum ") + c.sum})
            << c.source;
    }
}

TEST(ResultRecorder, VectorLinesCarryEventNumberAndTime)
{
    RecordedRun run(emitterNetwork("@statistic[v](source=value; record=vector; interpolationmode=sample-hold);"), "");
    run.run();

    // The emitter's events are #1..#5 at t=1..5 (event #0 is initialisation).
    std::vector<std::string> expected = {
        "vector 0 Net.e v:vector ETV", "attr interpolationmode sample-hold", "attr recordingmode vector",
        "attr source value",           "attr title \"v, vector\"",
    };
    std::istringstream values(kValues);
    int event = 1;
    for (std::string v; values >> v; ++event)
        expected.push_back("0\t" + std::to_string(event) + "\t" + std::to_string(event) + "\t" + v);
    EXPECT_EQ(RecordedRun::resultLines(run.vectorFile()), expected);
    EXPECT_TRUE(std::filesystem::exists(results::vectorIndexPath(run.vectorFile())));
    EXPECT_FALSE(std::filesystem::exists(run.scalarFile())) << "no scalar mode, no scalar file";
}

TEST(ResultRecorder, HistogramStatsAndTimeAverageBlocks)
{
    RecordedRun run(emitterNetwork("@statistic[v](source=value; record=histogram,stats,timeavg);"), "");
    run.run();

    // The same blocks as the writer makes from the same values.
    TempFolder folder;
    {
        results::SummaryStatistics summary;
        results::Histogram histogram;
        std::istringstream values(kValues);
        for (double v; values >> v;) {
            summary.collect(v);
            histogram.collect(v);
        }
        auto attributes = [](const std::string& mode) {
            return results::Attributes{{"recordingmode", mode}, {"source", "value"}, {"title", "v, " + mode}};
        };
        results::ScalarFileWriter expected(folder.path("expected.sca"), envir::runHeaderOf(run.configuration()));
        expected.recordStatistic("Net.e", "v:stats", summary, attributes("stats"));
        expected.recordHistogram("Net.e", "v:histogram", histogram, attributes("histogram"));
        // 3, 1, 4 and 1 held for a second each until the run ends at t=5.
        expected.recordScalar("Net.e", "v:timeavg", 2.25, attributes("timeavg"));
        expected.close();
    }
    EXPECT_EQ(RecordedRun::resultLines(run.scalarFile()), RecordedRun::resultLines(folder.path("expected.sca")));
}

TEST(ResultRecorder, BothFilesStartWithTheRunHeader)
{
    RecordedRun run(emitterNetwork("@statistic[v](source=value; record=count,vector);"),
                    "**.e.v.vector-recording = true\n**.e.unused = 3\n");
    run.run();

    const std::string header = "version 2\n" + envir::runHeaderOf(run.configuration()).format();
    for (const std::string& path : {run.scalarFile(), run.vectorFile()})
        EXPECT_EQ(readFile(path).substr(0, header.size()), header) << path;
    EXPECT_NE(header.find("run " + run.configuration().runId() + "\n"), std::string::npos);
    // version 2 records the parameter assignments, and no other entries
    EXPECT_NE(header.find("\nparam **.e.unused 3\n"), std::string::npos) << header;
    EXPECT_EQ(header.find("vector-recording"), std::string::npos) << header;
    EXPECT_EQ(header.find("\nconfig "), std::string::npos) << header;
}

TEST(ResultRecorder, OptionsChooseWhatIsRecorded)
{
    struct Case
    {
        const char *ini;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", {"v:count", "v:mean", "v:vector"}},
        {"**.e.v.result-recording-modes = all\n", {"v:count", "v:histogram", "v:mean", "v:vector"}},
        {"**.e.v.result-recording-modes = -vector\n", {"v:count", "v:mean"}},
        {"**.e.v.result-recording-modes = max\n", {"v:max"}},
        {"**.e.v.result-recording-modes = default,max,-count\n", {"v:max", "v:mean", "v:vector"}},
        {"**.result-recording-modes = \"\"\n", {}},
        {"**.e.v.scalar-recording = false\n", {"v:vector"}},
        {"**.vector-recording = false\n", {"v:count", "v:mean"}},
        {"**.other.v.scalar-recording = false\n**.e.w.vector-recording = false\n", {"v:count", "v:mean", "v:vector"}},
        {"**.e.v.result-recording-modes = +sum\n", {"v:count", "v:mean", "v:sum", "v:vector"}},
        {"**.e.v.result-recording-modes = +sum,-vector\n", {"v:count", "v:mean", "v:sum"}},
        {"**.e.v.statistic-recording = false\n", {}},
        {"**.e.w.statistic-recording = false\n", {"v:count", "v:mean", "v:vector"}},
        // Options of a configuration that is not run are known, but not applied
        {"[Config Other]\n**.statistic-recording = false\n**.param-record-as-scalar = true\n", {"v:count", "v:mean", "v:vector"}},
    };
    for (const Case& c : cases) {
        RecordedRun run(emitterNetwork("@statistic[v](source=value; record=count,mean,vector,histogram?);"), c.ini);
        run.run();
        EXPECT_EQ(recordedResultNames(run), c.expected) << c.ini;
    }
}

TEST(ResultRecorder, NoResultsNoFiles)
{
    const char *const statistics[] = {
        "",
        "@statistic[v](source=value; record=count,vector);",
    };
    for (const char *declared : statistics) {
        RecordedRun run(emitterNetwork(declared), "**.result-recording-modes = -\n");
        run.run();
        EXPECT_TRUE(run.folderIsEmpty()) << declared;
    }
}

TEST(ResultRecorder, OnlyRecordedStatisticsListen)
{
    RecordedRun run(emitterNetwork("@statistic[v](source=value; record=count); @statistic[c](source=count; record=sum);"),
                    "**.e.c.result-recording-modes = \"\"\n");
    run.setUp();
    EXPECT_TRUE(cComponent::mayHaveListeners(cComponent::registerSignal("value")));
    EXPECT_FALSE(cComponent::mayHaveListeners(cComponent::registerSignal("count")))
        << "a statistic with nothing to record must leave its signal unlistened";
    run.runToEnd();
    EXPECT_FALSE(cComponent::mayHaveListeners(cComponent::registerSignal("value"))) << "still listening after finish()";
}

TEST(ResultRecorder, CompoundStatisticHearsItsSubmodules)
{
    RecordedRun run("simple Emitter { parameters: string values; }\n"
                    "network Net { @signal[value]; @statistic[all](source=value; record=count,sum);\n"
                    "  submodules: a: Emitter { values = \"1 2\"; } b: Emitter { values = \"10\"; } }\n",
                    "");
    run.run();
    EXPECT_EQ(linesStartingWith(RecordedRun::resultLines(run.scalarFile()), "scalar"),
              (std::vector<std::string>{"scalar Net all:count 3", "scalar Net all:sum 13"}));
}

// Each type's statistics are found once for all its modules; modules of
// types with other statistics (or none) in between keep their own.
TEST(ResultRecorder, EveryModuleRecordsTheStatisticsOfItsOwnType)
{
    RecordedRun run("simple Emitter { parameters: string values; @signal[value]; @statistic[v](source=value; record=count); }\n"
                    "simple Summer extends Emitter { @statistic[s](source=value; record=sum); }\n"
                    "simple Reporter {}\n"
                    "network Net { submodules: a: Emitter { values = \"1 2\"; } b: Summer { values = \"10\"; }\n"
                    "  r: Reporter; c: Emitter { values = \"3\"; } d: Summer { values = \"4 5\"; } }\n",
                    "");
    run.run();
    EXPECT_EQ(
        linesStartingWith(RecordedRun::resultLines(run.scalarFile()), "scalar"),
        (std::vector<std::string>{"scalar Net.r total 42", "scalar Net.a v:count 2", "scalar Net.b v:count 1", "scalar Net.b s:sum 10",
                                  "scalar Net.c v:count 1", "scalar Net.d v:count 2", "scalar Net.d s:sum 9"}));
}

TEST(ResultRecorder, ScalarsOfModelCode)
{
    struct Case
    {
        const char *ini;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"", {"scalar Net.r total 42", "attr unit s"}},
        {"**.r.total.scalar-recording = false\n", {}},
        {"**.r.other.scalar-recording = false\n", {"scalar Net.r total 42", "attr unit s"}},
    };
    for (const Case& c : cases) {
        RecordedRun run("simple Reporter {}\nnetwork Net { submodules: r: Reporter; }\n", c.ini);
        run.run();
        if (c.expected.empty())
            EXPECT_TRUE(run.folderIsEmpty()) << c.ini;
        else
            EXPECT_EQ(RecordedRun::resultLines(run.scalarFile()), c.expected) << c.ini;
    }
}

TEST(ResultRecorder, ParametersRecordedAsScalars)
{
    const char *ned = "simple Reporter { parameters: int n = 3; double d @unit(s) = 250ms; bool b = true; string s = \"x\"; }\n"
                      "network Net { submodules: r: Reporter; }\n";
    struct Case
    {
        const char *ini;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"**.r.n.param-record-as-scalar = true\n**.r.total.scalar-recording = false\n", {"scalar Net.r n 3"}},
        {"**.r.b.param-record-as-scalar = false\n**.param-record-as-scalar = true\n**.r.total.scalar-recording = false\n",
         {"scalar Net.r n 3", "scalar Net.r d 0.25"}},
        {"**.param-record-as-scalar = true\n**.r.total.scalar-recording = false\n",
         {"scalar Net.r n 3", "scalar Net.r d 0.25", "scalar Net.r b 1"}},
    };
    for (const Case& c : cases) {
        RecordedRun run(ned, c.ini);
        run.run();
        EXPECT_EQ(linesStartingWith(RecordedRun::resultLines(run.scalarFile()), "scalar"), c.expected) << c.ini;
    }
}

TEST(ResultRecorder, MalformedDeclarationsNameTheStatistic)
{
    struct Case
    {
        const char *statistic;
        const char *ini;
        const char *mentions;
    };
    const Case cases[] = {
        {"@statistic[v](source=value; record=vectr);", "", "Net.e.v: unknown recording mode \"vectr\""},
        {"@statistic[v](source=value; record=count);", "**.result-recording-modes = avg\n", "\"avg\""},
        {"@statistic[v](source=count(value); record=last);", "", "Net.e: @statistic[v]: source \"count(value)\""},
        {"@statistic(source=value; record=last);", "", "needs a name"},
        {"@statistic[w](source=wrong; record=last);", "", "Net.e: Signal 'wrong' is not declared on type 'Emitter'"},
        {"@statistic[wrong](record=last);", "", "Signal 'wrong' is not declared on type 'Emitter': declare it with @signal[wrong]"},
    };
    for (const Case& c : cases) {
        RecordedRun run(emitterNetwork(c.statistic), c.ini);
        try {
            run.setUp();
            ADD_FAILURE() << "no error for " << c.statistic << " " << c.ini;
        }
        catch (const cRuntimeError& error) {
            EXPECT_NE(std::string(error.what()).find(c.mentions), std::string::npos) << error.what();
        }
    }
}

TEST(ResultRecorder, UnwritableResultFolderNamesTheFile)
{
    RecordedRun run("simple Reporter {}\nnetwork Net { submodules: r: Reporter; }\n",
                    "output-scalar-file = \"/proc/no-such-folder/x.sca\"\n");
    run.setUp();
    try {
        run.runToEnd();
        FAIL() << "no error";
    }
    catch (const results::ResultFileError& error) {
        EXPECT_EQ(error.path(), "/proc/no-such-folder/x.sca");
    }
}
