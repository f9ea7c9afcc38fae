// Running into a results folder again, interrupting a parallel study, and
// the processes a study forks for its runs.
//
// Interrupting a parallel study: the run that had ended keeps complete
// result files, the one that was stopped leaves none, and the exit status
// says the study was interrupted. The study is interrupted both as a
// terminal's Ctrl-C does it (the whole process group) and by a signal to the
// study's process alone, which must then stop its runs itself.
//
// A run's process starts from the study's process as it was after loading
// the configuration and network descriptions: what it writes and draws must
// equal what the same run started alone writes and draws, and a run that
// crashes or is killed fails alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Result files are written through a buffer: an open one may still be empty.
bool waitFor(const fs::path& file)
{
    for (int i = 0; i < 500; ++i) {
        if (fs::exists(file))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// Starts the fixture program in the fixture's folder; its standard output
// and error go to `output`, or stay the test's when it is empty.
pid_t startFixture(const std::vector<std::string>& arguments, const fs::path& output = {})
{
    std::vector<char *> argv{const_cast<char *>(FIXTURE_PROGRAM)};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        if (!output.empty()) {
            FILE *file = std::fopen(output.c_str(), "w");
            if (!file)
                ::_exit(126);
            ::dup2(fileno(file), STDOUT_FILENO);
            ::dup2(fileno(file), STDERR_FILENO);
        }
        ::chdir(FIXTURE_DIR);
        ::execv(FIXTURE_PROGRAM, argv.data());
        ::_exit(127);
    }
    return pid;
}

// The exit status, or -1 for a process that did not exit.
int exitStatusOf(pid_t pid)
{
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int runFixture(const std::vector<std::string>& arguments, const fs::path& output = {})
{
    return exitStatusOf(startFixture(arguments, output));
}

// A folder under the temporary folder, empty at first and removed at the end.
struct TemporaryFolder
{
    fs::path path;
    explicit TemporaryFolder(const std::string& name) : path(fs::temp_directory_path() / (name + "-" + std::to_string(::getpid())))
    {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TemporaryFolder() { fs::remove_all(path); }
};

// What differs between two processes running the same run: its id (also
// in the event log's first line), the process id and the date.
std::string withoutRunIdentity(const std::string& text)
{
    std::istringstream in(text);
    std::string line, kept;
    while (std::getline(in, line))
        if (line.rfind("run ", 0) != 0 && line.rfind("attr datetime ", 0) != 0 && line.rfind("attr processid ", 0) != 0 &&
            line.rfind("Assigned runID=", 0) != 0)
            kept += std::regex_replace(line, std::regex("^SB (.*) rid [^ ]+"), "SB $1 rid") + "\n";
    return kept;
}

std::string attributeOf(const std::string& resultText, const std::string& name)
{
    std::istringstream in(resultText);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("attr " + name + " ", 0) == 0)
            return line.substr(name.size() + 6);
    return "";
}

// Each run of the study -j 3 writes the output, scalars, vectors and event
// log the same run started alone (-r, without -j) writes, although its
// process neither loaded the program nor tears the network down. The
// study's results go to the folder the runs alone wrote to before, as the
// folder is a run attribute.
TEST(StudyRunProcess, WritesWhatTheSameRunStartedAloneWrites)
{
    TemporaryFolder results("quibrix-study-alike"), alone("quibrix-study-alone");
    fs::path folder = results.path / "results";
    std::string resultDir = "--result-dir=" + folder.string();
    for (int run = 0; run < 4; ++run)
        ASSERT_EQ(runFixture({"-n", ".", "-c", "Study", "-r", std::to_string(run), "--record-eventlog=true", resultDir},
                             alone.path / (std::to_string(run) + ".out")),
                  0);
    fs::rename(folder, alone.path / "results");
    ASSERT_EQ(runFixture({"-n", ".", "-c", "Study", "-j", "3", "--record-eventlog=true", resultDir}, results.path / "study.out"), 0);

    const char *runNames[] = {"Study-n=1-#0", "Study-n=1-#1", "Study-n=3-#0", "Study-n=3-#1"};
    for (int run = 0; run < 4; ++run) {
        std::string name = runNames[run];
        std::string output = readFile(folder / (name + ".out"));
        EXPECT_NE(output.find("Preparing for running configuration Study, run #" + std::to_string(run)), std::string::npos) << output;
        EXPECT_EQ(withoutRunIdentity(output), withoutRunIdentity(readFile(alone.path / (std::to_string(run) + ".out")))) << name;
        for (const char *extension : {".sca", ".vec", ".elog"}) {
            std::string written = readFile(folder / (name + extension));
            EXPECT_NE(written.find(extension == std::string(".elog") ? "SE e 0" : "attr runnumber " + std::to_string(run)),
                      std::string::npos)
                << name << extension;
            EXPECT_EQ(withoutRunIdentity(written), withoutRunIdentity(readFile(alone.path / "results" / (name + extension))))
                << name << extension;
        }
    }
}

std::string scalarLines(const fs::path& file)
{
    std::istringstream in(readFile(file));
    std::string line, scalars;
    while (std::getline(in, line))
        if (line.rfind("scalar ", 0) == 0)
            scalars += line + "\n";
    return scalars;
}

// The draws of each run of a study, from std::rand() (never seeded, one
// sequence per process) and from the run's generator, are those of the run
// started alone, and each run's process is its own. In one process for
// all runs (no -j) the second run continues the first one's sequence, so
// the comparison sees whatever a run's process would inherit.
TEST(StudyRunProcess, DrawsWhatTheSameRunStartedAloneDraws)
{
    TemporaryFolder alone("quibrix-draws-alone"), study("quibrix-draws-study"), oneProcess("quibrix-draws-one");
    for (int run = 0; run < 3; ++run)
        ASSERT_EQ(runFixture({"-n", ".", "-c", "Draws", "-s", "-r", std::to_string(run), "--result-dir=" + alone.path.string()}), 0);
    pid_t studyProcess = startFixture({"-n", ".", "-c", "Draws", "-s", "-j", "1", "--result-dir=" + study.path.string()});
    ASSERT_EQ(exitStatusOf(studyProcess), 0);
    ASSERT_EQ(runFixture({"-n", ".", "-c", "Draws", "-s", "--result-dir=" + oneProcess.path.string()}), 0);

    std::vector<std::string> processes{std::to_string(studyProcess)};
    for (int run = 0; run < 3; ++run) {
        std::string name = "Draws-#" + std::to_string(run) + ".sca";
        std::string draws = scalarLines(study.path / name);
        EXPECT_NE(draws.find("scalar Draws.d drawn3 "), std::string::npos) << draws;
        EXPECT_EQ(draws, scalarLines(alone.path / name)) << name;
        std::string process = attributeOf(readFile(study.path / name), "processid");
        EXPECT_EQ(std::count(processes.begin(), processes.end(), process), 0) << name << " ran in process " << process;
        processes.push_back(process);
    }
    EXPECT_EQ(scalarLines(oneProcess.path / "Draws-#0.sca"), scalarLines(alone.path / "Draws-#0.sca"));
    EXPECT_NE(scalarLines(oneProcess.path / "Draws-#1.sca"), scalarLines(alone.path / "Draws-#1.sca"));
}

// Runs that abort or take a segmentation fault fail, reported with the
// signal, while the runs that end at the time limit first end well and
// keep their results.
TEST(StudyRunProcess, ACrashFailsOnlyItsRun)
{
    TemporaryFolder results("quibrix-crash");
    fs::path summary = results.path / "study.txt";
    EXPECT_EQ(runFixture({"-n", ".", "-c", "CrashingStudy", "-j", "4", "--result-dir=" + results.path.string()}, summary), 1);
    std::string text = readFile(summary);
    EXPECT_NE(text.find("CrashingStudy: 2 of 4 runs done, 2 failed"), std::string::npos) << text;
    for (const char *crashed :
         {"Run 0 ($at=1s, $signal=6, $repetition=0) failed, see ", "Run 1 ($at=1s, $signal=11, $repetition=0) failed, see "}) {
        size_t line = text.find(crashed);
        ASSERT_NE(line, std::string::npos) << text;
        EXPECT_NE(text.find(": killed by signal ", line), std::string::npos) << text;
    }
    for (const char *ended : {"CrashingStudy-at=100s,signal=6-#0", "CrashingStudy-at=100s,signal=11-#0"})
        EXPECT_NE(readFile(results.path / (std::string(ended) + ".sca")).find("scalar Failing.t ticks 3"), std::string::npos) << ended;
    for (const char *crashed : {"CrashingStudy-at=1s,signal=6-#0", "CrashingStudy-at=1s,signal=11-#0"}) {
        EXPECT_FALSE(fs::exists(results.path / (std::string(crashed) + ".sca"))) << crashed;
        EXPECT_TRUE(fs::exists(results.path / (std::string(crashed) + ".out"))) << crashed;
    }
}

// A run's process killed from outside fails that run; the study goes on
// with the others and says which run was killed.
TEST(StudyRunProcess, AProcessKilledFromOutsideFailsOnlyItsRun)
{
    TemporaryFolder results("quibrix-killed");
    fs::path summary = results.path / "study.txt";
    pid_t study = startFixture({"-n", ".", "-c", "Killable", "-j", "2", "--result-dir=" + results.path.string()}, summary);
    // The long run names its process in its run id, "Killable-0-<date>-<pid>".
    fs::path longRun = results.path / "Killable-naps=1000-#0.out";
    std::string output;
    for (int i = 0; i < 500 && output.find("Running simulation") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        output = readFile(longRun);
    }
    size_t id = output.find("Assigned runID=");
    ASSERT_NE(id, std::string::npos) << output;
    std::string runId = output.substr(id, output.find('\n', id) - id);
    pid_t runProcess = std::stoi(runId.substr(runId.rfind('-') + 1));
    ASSERT_NE(runProcess, study);
    ASSERT_EQ(::kill(runProcess, SIGKILL), 0);

    EXPECT_EQ(exitStatusOf(study), 1);
    std::string text = readFile(summary);
    EXPECT_NE(text.find("Killable: 2 of 3 runs done, 1 failed"), std::string::npos) << text;
    EXPECT_NE(text.find("Run 0 ($naps=1000, $repetition=0) failed, see " + longRun.string() + ": killed by signal 9"), std::string::npos)
        << text;
    EXPECT_NE(readFile(results.path / "Killable-naps=1-#0.sca").find("scalar Sleepy.s naps 1\n"), std::string::npos);
    EXPECT_NE(readFile(results.path / "Killable-naps=2-#0.sca").find("scalar Sleepy.s naps 2\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(results.path / "Killable-naps=1000-#0.vec"));
}

struct Interruption
{
    const char *how;
    bool wholeGroup;
};

// Names the case in test listings, instead of a dump of its bytes.
void PrintTo(const Interruption& c, std::ostream *os) { *os << c.how; }

class InterruptedStudy : public testing::TestWithParam<Interruption>
{
};

TEST_P(InterruptedStudy, KeepsFinishedRunsAndRemovesStoppedOnes)
{
    fs::path results = fs::temp_directory_path() / ("quibrix-interrupt-" + std::to_string(::getpid()) + GetParam().how);
    fs::remove_all(results);
    std::string resultDir = "--result-dir=" + results.string();
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    pid_t study = ::fork();
    ASSERT_GE(study, 0);
    if (study == 0) {
        ::setpgid(0, 0);
        ::dup2(pipeEnds[1], STDOUT_FILENO);
        ::close(pipeEnds[0]);
        ::chdir(FIXTURE_DIR);
        ::execl(FIXTURE_PROGRAM, FIXTURE_PROGRAM, "-n", ".", "-c", "Interruptible", "-j", "2", resultDir.c_str(),
                static_cast<char *>(nullptr));
        ::_exit(127);
    }
    ::setpgid(study, study);
    ::close(pipeEnds[1]);
    // The study's line for the short run says that its process has ended.
    FILE *progress = ::fdopen(pipeEnds[0], "r");
    char line[512];
    bool shortRunDone = false;
    while (!shortRunDone && std::fgets(line, sizeof line, progress))
        shortRunDone = std::strstr(line, "($naps=1, $repetition=0) done") != nullptr;
    ASSERT_TRUE(shortRunDone);
    ASSERT_TRUE(waitFor(results / "Interruptible-naps=1000-#0.vec"));
    ::kill(GetParam().wholeGroup ? -study : study, SIGINT);
    int status = 0;
    ASSERT_EQ(::waitpid(study, &status, 0), study);
    std::fclose(progress);

    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 128 + SIGINT);
    std::string finished = readFile(results / "Interruptible-naps=1-#0.sca");
    EXPECT_NE(finished.find("scalar Sleepy.s naps 1\n"), std::string::npos) << finished;
    EXPECT_TRUE(fs::exists(results / "Interruptible-naps=1-#0.vci"));
    EXPECT_FALSE(fs::exists(results / "Interruptible-naps=1000-#0.vec"));
    EXPECT_TRUE(fs::exists(results / "Interruptible-naps=1000-#0.out"));
    fs::remove_all(results);
}

// Result files are made on first use: a run that records no vector must
// still not leave an earlier run's vector file of its name behind, with or
// without -j.
TEST(RunningAgain, LeavesNoResultFileOfTheEarlierRun)
{
    for (const char *parallel : {"-j1", "-s"}) {
        fs::path results = fs::temp_directory_path() / ("quibrix-again-" + std::to_string(::getpid()));
        fs::remove_all(results);
        std::string resultDir = "--result-dir=" + results.string();
        auto runStepped = [&](const char *extra) { return runFixture({"-n", ".", "-c", "Stepped", "-s", parallel, resultDir, extra}); };
        ASSERT_EQ(runStepped("--cmdenv-express-mode=true"), 0);
        ASSERT_TRUE(fs::exists(results / "Stepped-#0.vec"));
        ASSERT_EQ(runStepped("--**.value.result-recording-modes=count"), 0);

        EXPECT_FALSE(fs::exists(results / "Stepped-#0.vec")) << parallel;
        EXPECT_FALSE(fs::exists(results / "Stepped-#0.vci")) << parallel;
        EXPECT_NE(readFile(results / "Stepped-#0.sca").find("value:count"), std::string::npos) << parallel;
        fs::remove_all(results);
    }
}

INSTANTIATE_TEST_SUITE_P(Interruptions, InterruptedStudy, testing::Values(Interruption{"group", true}, Interruption{"study", false}),
                         [](const testing::TestParamInfo<Interruption>& info) { return std::string(info.param.how); });

}  // namespace
