// The merge of a parallel run's scalar files: each process writes its own
// results in groups with their places (as the result recorder does), the
// processes run the merge over an in-memory link (one thread each), and the
// merged file must be the one a run in one process writes, whatever the
// chunk size, with frames no larger than a chunk and one group; a part that
// cannot be read, or a merged file that cannot be written, leaves no merged
// file that looks complete. Both forms of the merge are run: every process
// writing its own groups into the file (the threads see one folder), and
// process 0 writing them all, when one process names the merged file in a
// folder of its own (as a process on another machine without a shared
// folder sees another file there).
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <csignal>
#include <sys/resource.h>
#include <string>
#include <thread>
#include <vector>

#include "omnetpp.h"
#include "parsim/cnullmessageprotocol.h"
#include "parsim/scalarfilemerge.h"
#include "results/scalarfilewriter.h"
#include "testing/testnetwork.h"

using namespace omnetpp;
using omnetpp::parsim::ScalarFilePlaces;

namespace {

// Frames between threads standing for processes.
class Mailboxes
{
  public:
    explicit Mailboxes(int count) : boxes(static_cast<size_t>(count)) {}

    void put(int destination, int source, std::vector<char> frame)
    {
        std::lock_guard<std::mutex> lock(mutex);
        largestFrame = std::max(largestFrame, frame.size());
        boxes[destination].push_back({source, std::move(frame)});
        arrived.notify_all();
    }
    bool take(int destination, bool blocking, int& source, std::vector<char>& frame)
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (blocking)
            arrived.wait(lock, [&] { return !boxes[destination].empty(); });
        if (boxes[destination].empty())
            return false;
        source = boxes[destination].front().first;
        frame = std::move(boxes[destination].front().second);
        boxes[destination].pop_front();
        return true;
    }
    size_t largest() const { return largestFrame; }
    bool allEmpty() const
    {
        for (const auto& box : boxes)
            if (!box.empty())
                return false;
        return true;
    }

  private:
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::deque<std::pair<int, std::vector<char>>>> boxes;
    size_t largestFrame = 0;
};

class ThreadCommunications : public parsim::cParsimCommunications
{
  public:
    ThreadCommunications(Mailboxes& boxes, int count, int id) : boxes(boxes), count(count), id(id) {}
    int getNumPartitions() const override { return count; }
    int getProcId() const override { return id; }
    void send(int destination, std::vector<char> frame) override { boxes.put(destination, id, std::move(frame)); }
    bool receive(bool blocking, int& source, std::vector<char>& frame) override { return boxes.take(id, blocking, source, frame); }
    // The merge uses frames only.
    parsim::GatheredBytes gatherToFirst(const std::vector<char>&) override { throw std::logic_error("gather in the merge"); }
    std::vector<char> broadcastFromFirst(const std::vector<char>&) override { throw std::logic_error("broadcast in the merge"); }
    int firstFailed(bool) override { throw std::logic_error("agreement in the merge"); }

  private:
    Mailboxes& boxes;
    int count;
    int id;
};

// One result as a run in one process writes it; the rows of a network
// come in the order of such a run's file.
struct Row
{
    cComponent *component;
    ScalarFilePlaces::Kind kind;
    const char *name;
    double value;
    int process;  // whose module it is
};

// `copies` results of the row's kind (names after the first numbered), so
// that a group can be made larger than a page of the file.
void writeRow(results::ScalarFileWriter& writer, const Row& row, int copies)
{
    for (int i = 0; i < copies; ++i) {
        std::string name = i == 0 ? std::string(row.name) : std::string(row.name) + "-" + std::to_string(i);
        if (row.kind == ScalarFilePlaces::Kind::Statistics) {
            results::SummaryStatistics statistics;
            statistics.collect(row.value + i);
            writer.recordStatistic(row.component->getFullPath(), name, statistics);
        } else
            writer.recordScalar(row.component->getFullPath(), name, row.value + i);
    }
}

enum class Form { Shared, Streamed };

const char *nameOf(Form form) { return form == Form::Shared ? "every process writes its groups" : "process 0 writes every group"; }

std::string textOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A network whose module ids are not its module order (a compound's
// submodules are made after the modules beside it, as the builder does),
// and results of every kind, spread over three processes; process 2 has
// results of nothing but statistics, and every process has some.
class ScalarFileMergeTest : public ::testing::Test
{
  protected:
    omnetpp::testing::TestNetwork net;
    std::vector<Row> rows;
    std::filesystem::path folder;
    results::RunHeader header;
    int copies = 1;  // results per row

    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("scalarfilemerge_test_" + std::to_string(::getpid()) + "_" +
                                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        header.runId = "General-0-20261221-00:00:00-1";
        header.attributes["configname"] = "General";

        cModule *box = net.add<cModule>("box");
        cModule *node = net.add<cSimpleModule>("node", nullptr, 0, 2);
        cModule *node1 = net.add<cSimpleModule>("node", nullptr, 1, 2);
        cModule *inner = net.add<cSimpleModule>("inner", box);
        cModule *deep = net.add<cModule>("deep", box);
        cModule *leaf = net.add<cSimpleModule>("leaf", deep);
        inner->addGate("out", cGate::OUTPUT);
        node->addGate("in", cGate::INPUT);
        net.connect(inner->gate("out"), node->gate("in"), SimTime(1, SIMTIME_MS));
        cComponent *channel = inner->gate("out")->getChannel();
        using K = ScalarFilePlaces::Kind;
        rows = {
            // model scalars in the order of finish(): submodules, then the
            // channels on the module's gates, then the module
            {channel, K::ModelScalars, "busy", 0.5, 1},
            {inner, K::ModelScalars, "sent", 3, 0},
            {leaf, K::ModelScalars, "kept", 7, 0},
            {leaf, K::ModelScalars, "lost", 1, 0},
            {deep, K::ModelScalars, "size", 1, 2},
            {box, K::ModelScalars, "size", 2, 1},
            {node, K::ModelScalars, "sent", 4, 0},
            {node1, K::ModelScalars, "sent", 5, 1},
            // parameters and statistics in module order: a module, then its submodules
            {box, K::Parameters, "count", 2, 0},
            {inner, K::Parameters, "rate", 2, 1},
            {deep, K::Parameters, "rate", 1, 2},
            {leaf, K::Parameters, "rate", 3, 0},
            {node, K::Parameters, "rate", 4, 1},
            {inner, K::Statistics, "delay:stats", 0.25, 1},
            {leaf, K::Statistics, "delay:stats", 0.5, 2},
            {leaf, K::Statistics, "hops:stats", 2, 2},
            {node, K::Statistics, "delay:stats", 0.75, 0},
            {node1, K::Statistics, "delay:stats", 1.5, 2},
        };
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string partPath(int process) const { return (folder / ("General-0-p" + std::to_string(process) + ".sca")).string(); }
    std::string mergedPath() const { return (folder / "General-0.sca").string(); }
    // Where the last process names the merged file in the streamed form.
    std::string elsewherePath() const { return (folder / "elsewhere" / "General-0.sca").string(); }

    // What a run in one process writes.
    std::string sequentialText()
    {
        std::string path = (folder / "sequential.sca").string();
        results::ScalarFileWriter writer(path, header);
        for (const Row& row : rows)
            writeRow(writer, row, copies);
        writer.close();
        return textOf(path);
    }

    std::vector<ScalarFilePlaces> writeParts(int processes)
    {
        std::vector<ScalarFilePlaces> places(processes);
        for (int p = 0; p < processes; ++p) {
            results::RunHeader own = header;
            own.attributes["partition"] = std::to_string(p);
            results::ScalarFileWriter writer(partPath(p), own);
            for (const Row& row : rows) {
                if (row.process % processes != p)
                    continue;
                places[p].startGroup(writer.offset(), *row.component, row.kind);
                writeRow(writer, row, copies);
            }
            places[p].setEnd(writer.offset());
            writer.close();
        }
        return places;
    }

    // Runs the merge in one thread per process; each process's exception, if any.
    std::vector<std::exception_ptr> merge(int processes, const std::vector<ScalarFilePlaces>& places, size_t chunkBytes, Mailboxes& boxes,
                                          bool append = false, Form form = Form::Shared)
    {
        std::filesystem::create_directories(folder / "elsewhere");
        std::vector<std::exception_ptr> failures(processes);
        std::vector<std::thread> threads;
        for (int p = 0; p < processes; ++p) {
            threads.emplace_back([&, p] {
                try {
                    ThreadCommunications comm(boxes, processes, p);
                    bool elsewhere = form == Form::Streamed && p == processes - 1;
                    parsim::mergeScalarFiles(comm, {partPath(p), places[p]}, {elsewhere ? elsewherePath() : mergedPath(), header, append},
                                             chunkBytes);
                }
                catch (...) {
                    failures[p] = std::current_exception();
                }
            });
        }
        for (std::thread& thread : threads)
            thread.join();
        EXPECT_FALSE(std::filesystem::exists(elsewherePath())) << "a process wrote into a merged file that process 0 did not make";
        return failures;
    }
};

std::string messageOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    }
    catch (const std::exception& e) {
        return e.what();
    }
}

bool isRemoteError(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    }
    catch (const parsim::cRemoteErrorException&) {
        return true;
    }
    catch (...) {
        return false;
    }
}

TEST_F(ScalarFileMergeTest, GivesTheFileOfARunInOneProcessWhateverTheChunkSize)
{
    struct Case
    {
        int processes;
        size_t chunkBytes;
        int copies;  // results per row: 200 make groups larger than a page
    };
    // A chunk of one byte still carries one group; 1 MiB holds a whole part.
    for (int copiesOfRows : {1, 200}) {
        copies = copiesOfRows;
        const std::string expected = sequentialText();
        for (Form form : {Form::Shared, Form::Streamed})
            for (const Case& c : {Case{2, 1, 1}, Case{2, 100, 1}, Case{3, 1, 1}, Case{3, 200, 1}, Case{3, 1 << 20, 1}, Case{2, 1, 200},
                                  Case{3, 5000, 200}, Case{3, 1 << 20, 200}}) {
                if (c.copies != copies)
                    continue;
                SCOPED_TRACE(std::string(nameOf(form)) + ", processes " + std::to_string(c.processes) + ", chunk " +
                             std::to_string(c.chunkBytes) + ", results per row " + std::to_string(c.copies));
                std::filesystem::remove(mergedPath());
                std::vector<ScalarFilePlaces> places = writeParts(c.processes);
                Mailboxes boxes(c.processes);
                for (const std::exception_ptr& failure : merge(c.processes, places, c.chunkBytes, boxes, false, form))
                    EXPECT_FALSE(failure) << messageOf(failure);
                EXPECT_EQ(textOf(mergedPath()), expected);
                EXPECT_TRUE(boxes.allEmpty()) << "a frame of the merge was left over";
                // A chunk grows past its size by one group at most.
                size_t largestGroup = 0, smallestText = SIZE_MAX;
                for (const ScalarFilePlaces& part : places)
                    for (size_t i = 0; i < part.numGroups(); ++i) {
                        largestGroup = std::max<size_t>(largestGroup, part.group(i).end - part.group(i).begin + part.group(i).key.size());
                        smallestText = std::min<size_t>(smallestText, part.group(i).end - part.group(i).begin);
                    }
                EXPECT_LE(boxes.largest(), c.chunkBytes + largestGroup + 17);  // and 17 bytes of framing
                // When the processes write their own groups, no group's text goes to process 0.
                if (form == Form::Shared && c.copies > 1) {
                    EXPECT_LT(boxes.largest(), smallestText);
                }
            }
    }
}

TEST_F(ScalarFileMergeTest, AppendsAfterTheRunsAMergedFileHolds)
{
    const std::string earlierRun = "version 2\nrun earlier\n\n";
    std::string path = (folder / "sequential.sca").string();
    {
        std::ofstream earlier(path, std::ios::binary);
        earlier << earlierRun;
    }
    results::ScalarFileWriter writer(path, header, true);
    for (const Row& row : rows)
        writeRow(writer, row, copies);
    writer.close();
    for (Form form : {Form::Shared, Form::Streamed}) {
        SCOPED_TRACE(nameOf(form));
        {
            std::ofstream earlier(mergedPath(), std::ios::binary);
            earlier << earlierRun;
        }
        std::vector<ScalarFilePlaces> places = writeParts(2);
        Mailboxes boxes(2);
        for (const std::exception_ptr& failure : merge(2, places, 64, boxes, true, form))
            EXPECT_FALSE(failure) << messageOf(failure);
        EXPECT_EQ(textOf(mergedPath()), textOf(path));
    }
}

// A part file that is gone, or shorter than what its process wrote into
// it: the process whose file it is fails with an error naming it, process
// 0 stops (with its own error, or for the other process's), the processes
// in between return, and no merged file is left (or an appended-to file is
// as it was).
TEST_F(ScalarFileMergeTest, APartThatCannotBeReadLeavesNoMergedFile)
{
    struct Case
    {
        const char *what;
        int broken;
        bool removed;  // else cut short
        bool append;
    };
    const std::string earlierRun = "version 2\nrun earlier\n\n";
    for (Form form : {Form::Shared, Form::Streamed})
        for (const Case& c :
             {Case{"process 1's part removed", 1, true, false}, Case{"process 2's part cut short", 2, false, false},
              Case{"process 0's part cut short", 0, false, false}, Case{"process 2's part removed, appending", 2, true, true}}) {
            SCOPED_TRACE(std::string(nameOf(form)) + ", " + c.what);
            {
                std::ofstream earlier(mergedPath(), std::ios::binary);
                earlier << earlierRun;
            }
            std::vector<ScalarFilePlaces> places = writeParts(3);
            if (c.removed)
                std::filesystem::remove(partPath(c.broken));
            else
                std::filesystem::resize_file(partPath(c.broken), std::filesystem::file_size(partPath(c.broken)) - 20);
            Mailboxes boxes(3);
            // Chunks of one group: the other parts are in the middle of theirs.
            std::vector<std::exception_ptr> failures = merge(3, places, 1, boxes, c.append, form);
            ASSERT_TRUE(failures[c.broken]);
            EXPECT_NE(messageOf(failures[c.broken]).find(partPath(c.broken)), std::string::npos) << messageOf(failures[c.broken]);
            EXPECT_FALSE(isRemoteError(failures[c.broken]));
            for (int p = 0; p < 3; ++p) {
                if (p == c.broken)
                    continue;
                if (p == 0)
                    EXPECT_TRUE(failures[p] && isRemoteError(failures[p])) << "process 0 did not stop for the other's error";
                else
                    EXPECT_FALSE(failures[p]) << messageOf(failures[p]);
            }
            if (c.append)
                EXPECT_EQ(textOf(mergedPath()), earlierRun);
            else
                EXPECT_FALSE(std::filesystem::exists(mergedPath()));
            EXPECT_TRUE(boxes.allEmpty()) << "a frame of the merge was left over";
        }
}

// The file system takes no more than all but the last bytes of the merge
// (a limit on the size of files stands for a full disk): the process that
// writes them fails with an error naming the merged file (the last group is
// process 2's when every process writes its own, else process 0 writes it),
// process 0 stops for it, and no merged file is left (or an appended-to
// file is as it was).
TEST_F(ScalarFileMergeTest, AMergedFileThatCannotBeWrittenIsNotLeft)
{
    const std::string earlierRun = "version 2\nrun earlier\n\n";
    copies = 200;  // pages written through a mapping, too
    const std::uint64_t mergedSize = sequentialText().size();
    // Appended, the file's version line is not repeated: a blank line stands before the run.
    const std::uint64_t appendedSize = earlierRun.size() + 1 + mergedSize - std::string("version 2\n").size();
    struct Limit
    {
        rlimit before;
        Limit(rlim_t bytes)
        {
            std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, &before);
            rlimit limit = before;
            limit.rlim_cur = bytes;
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        ~Limit()
        {
            setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, SIG_DFL);
        }
    };
    for (Form form : {Form::Shared, Form::Streamed})
        for (bool append : {false, true}) {
            SCOPED_TRACE(std::string(nameOf(form)) + (append ? ", appending" : ""));
            std::filesystem::remove(mergedPath());
            if (append) {
                std::ofstream earlier(mergedPath(), std::ios::binary);
                earlier << earlierRun;
            }
            std::vector<ScalarFilePlaces> places = writeParts(3);
            Mailboxes boxes(3);
            std::vector<std::exception_ptr> failures;
            {
                Limit limit((append ? appendedSize : mergedSize) - 10);
                failures = merge(3, places, 4096, boxes, append, form);
            }
            const int failing = form == Form::Shared ? 2 : 0;
            ASSERT_TRUE(failures[failing]);
            EXPECT_FALSE(isRemoteError(failures[failing]));
            EXPECT_NE(messageOf(failures[failing]).find(mergedPath()), std::string::npos) << messageOf(failures[failing]);
            if (failing != 0) {
                EXPECT_TRUE(failures[0] && isRemoteError(failures[0])) << "process 0 did not stop for the other's error";
            }
            EXPECT_FALSE(failures[1]) << messageOf(failures[1]);
            if (append)
                EXPECT_EQ(textOf(mergedPath()), earlierRun);
            else
                EXPECT_FALSE(std::filesystem::exists(mergedPath()));
            EXPECT_TRUE(boxes.allEmpty()) << "a frame of the merge was left over";
        }
}

TEST_F(ScalarFileMergeTest, WritesNothingWhenNoProcessRecordedAScalar)
{
    {
        std::ofstream earlier(mergedPath(), std::ios::binary);
        earlier << "version 2\nrun earlier\n\n";
    }
    rows.clear();
    std::vector<ScalarFilePlaces> places = writeParts(2);
    Mailboxes boxes(2);
    for (const std::exception_ptr& failure : merge(2, places, 64, boxes))
        EXPECT_FALSE(failure) << messageOf(failure);
    EXPECT_FALSE(std::filesystem::exists(mergedPath())) << "an earlier run's merge stands for this one's";
    EXPECT_TRUE(boxes.allEmpty()) << "a frame of the merge was left over";
}

}  // namespace
