// Running a study's runs in parallel processes.
//
// The signals that end the study and SIGCHLD are blocked and taken with
// sigtimedwait: no handler runs at an awkward moment, and the wait doubles
// as the progress bar's clock.
#include "cmdenv/parallelstudy.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

#include "cmdenv/childprocess.h"
#include "config/configuration.h"
#include "results/outputpath.h"
#include "cmdenv/studyprogress.h"

namespace omnetpp {
namespace cmdenv {

namespace fs = std::filesystem;

namespace {
constexpr long PROGRESS_INTERVAL_NS = 250 * 1000 * 1000;
const char *const RESULT_EXTENSIONS[] = {".sca", ".vec", ".vci", ".elog", ".out"};

sigset_t studySignals()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : {SIGCHLD, SIGINT, SIGTERM, SIGHUP})
        sigaddset(&set, signal);
    return set;
}

// The first error line of a run's output, where a failed run says why.
std::string firstErrorLine(const std::string& outputFile)
{
    std::ifstream in(outputFile);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("<!> Error", 0) == 0)
            return line;
    return "";
}

bool hasResultExtension(const fs::path& file)
{
    for (const char *extension : RESULT_EXTENSIONS)
        if (file.extension() == extension)
            return true;
    return false;
}
}  // namespace

ParallelStudy::ParallelStudy(const envir::CommandLine& line, const config::Configuration& configuration, const std::string& config,
                             const std::vector<int>& runNumbers, RunAlone alone)
    : commandLine(line), configName(config), runAlone(std::move(alone)), parallelRuns(line.parallelRuns)
{
    for (int runNumber : runNumbers) {
        config::RunConfiguration activated = configuration.activate(configName, runNumber);
        StudyRun run;
        run.runNumber = runNumber;
        run.what = "Run " + std::to_string(runNumber) + " (" + activated.run().describe() + ")";
        run.outputFile = activated.getString("cmdenv-output-file").value_or("");
        std::string vectorFile = activated.getString("output-vector-file").value_or("");
        run.resultFiles = {activated.getString("output-scalar-file").value_or(""), vectorFile, results::vectorIndexPath(vectorFile),
                           activated.getString("eventlog-file").value_or("")};
        runs.push_back(std::move(run));
    }
    refuseSharedFiles();
}

// Runs at the same time must not write one file: each would truncate what
// the others wrote, and the survivor would pass for all of them.
void ParallelStudy::refuseSharedFiles() const
{
    std::map<fs::path, const StudyRun *> writers;
    for (const StudyRun& run : runs) {
        std::vector<std::string> files = run.resultFiles;
        files.push_back(run.outputFile);
        for (const std::string& file : files) {
            if (file.empty())
                continue;
            auto [earlier, isNew] = writers.emplace(fs::path(file).lexically_normal(), &run);
            if (!isNew && earlier->second != &run)
                throw std::runtime_error(
                    "runs " + std::to_string(earlier->second->runNumber) + " and " + std::to_string(run.runNumber) + " would both write " +
                    file +
                    ": with -j every run needs files of its own (name them with ${runnumber} or ${iterationvarsf} and ${repetition})");
        }
    }
}

int ParallelStudy::run()
{
    removeOldFiles();
    noteFilesOfOtherRuns();
    sigset_t signals = studySignals();
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &signals, &previous);
    StudyProgress progress(out, static_cast<int>(runs.size()), !commandLine.silent && ::isatty(fileno(out)));
    bool interrupted = false;
    std::size_t next = 0;
    int running = 0;
    while (running > 0 || (next < runs.size() && !interrupted)) {
        for (; !interrupted && running < parallelRuns && next < runs.size(); ++next, ++running) {
            start(runs[next]);
            if (runs[next].state != State::Running) {
                --running;
                if (!commandLine.silent)
                    progress.runFinished(runs[next].what, false, runs[next].detail);
            }
        }
        timespec interval{0, PROGRESS_INTERVAL_NS};
        int signal = sigtimedwait(&signals, nullptr, &interval);
        if (signal == SIGINT || signal == SIGTERM || signal == SIGHUP) {
            stopRunning(interrupted ? SIGKILL : SIGTERM);
            interrupted = true;
        }
        int status = 0;
        pid_t pid;
        while ((pid = ::waitpid(-1, &status, WNOHANG)) > 0) {
            StudyRun *run = runOfProcess(pid);
            if (!run)
                continue;
            --running;
            ended(*run, status, interrupted);
            if (run->state != State::Stopped && !commandLine.silent)
                progress.runFinished(run->what, run->state == State::Done, run->detail);
        }
        progress.tick();
    }
    progress.close();
    sigprocmask(SIG_SETMASK, &previous, nullptr);
    return summarize(interrupted);
}

void ParallelStudy::removeOldFiles()
{
    for (const StudyRun& run : runs) {
        std::vector<std::string> files = run.resultFiles;
        files.push_back(run.outputFile);
        for (const std::string& file : files)
            if (!file.empty())
                results::prepareOutputFile(file);
    }
}

// Files of the configuration's other runs (earlier studies, runs not
// selected now) are kept, but would be read together with the new ones.
void ParallelStudy::noteFilesOfOtherRuns()
{
    std::set<fs::path> ours, folders;
    for (const StudyRun& run : runs) {
        ours.insert(fs::path(run.outputFile).lexically_normal());
        folders.insert(fs::path(run.outputFile).parent_path());
        for (const std::string& file : run.resultFiles) {
            ours.insert(fs::path(file).lexically_normal());
            folders.insert(fs::path(file).parent_path());
        }
    }
    int others = 0;
    std::string folderNames;
    for (const fs::path& folder : folders) {
        std::error_code error;
        int before = others;
        for (fs::directory_iterator it(folder.empty() ? "." : folder, error), end; !error && it != end; it.increment(error)) {
            const fs::path& file = it->path();
            if (file.filename().string().rfind(configName + "-", 0) == 0 && hasResultExtension(file) &&
                !ours.count(file.lexically_normal()))
                ++others;
        }
        if (others > before)
            folderNames += (folderNames.empty() ? "" : ", ") + (folder.empty() ? std::string(".") : folder.string());
    }
    if (others > 0 && !commandLine.silent)
        std::fprintf(out, "Note: %s holds %d file%s of other runs of %s than the %zu started now; they are kept.\n", folderNames.c_str(),
                     others, others == 1 ? "" : "s", configName.c_str(), runs.size());
}

void ParallelStudy::start(StudyRun& run)
{
    try {
        run.pid = startChild([this, &run] { return runAlone(run.runNumber); }, run.outputFile);
        run.state = State::Running;
    }
    catch (const std::runtime_error& e) {
        run.state = State::Failed;
        run.detail = e.what();
    }
}

void ParallelStudy::stopRunning(int signal)
{
    for (const StudyRun& run : runs)
        if (run.state == State::Running)
            ::kill(run.pid, signal);
}

ParallelStudy::StudyRun *ParallelStudy::runOfProcess(pid_t pid)
{
    for (StudyRun& run : runs)
        if (run.state == State::Running && run.pid == pid)
            return &run;
    return nullptr;
}

void ParallelStudy::ended(StudyRun& run, int waitStatus, bool interrupted)
{
    if (WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0) {
        run.state = State::Done;
        return;
    }
    run.state = interrupted ? State::Stopped : State::Failed;
    std::string error = firstErrorLine(run.outputFile);
    run.detail = error.empty() ? describeWaitStatus(waitStatus) : error;
    for (const std::string& file : run.resultFiles) {
        std::error_code ignored;  // nothing to remove is fine
        if (!file.empty())
            fs::remove(file, ignored);
    }
}

int ParallelStudy::summarize(bool interrupted)
{
    int done = 0, stopped = 0, waiting = 0;
    std::vector<const StudyRun *> failed;
    for (const StudyRun& run : runs) {
        done += run.state == State::Done;
        stopped += run.state == State::Stopped;
        waiting += run.state == State::Waiting;
        if (run.state == State::Failed)
            failed.push_back(&run);
    }
    if (!commandLine.silent || !failed.empty() || interrupted)
        std::fprintf(out, "%s: %d of %zu runs done, %zu failed\n", configName.c_str(), done, runs.size(), failed.size());
    for (const StudyRun *run : failed)
        std::fprintf(out, "  %s failed, see %s: %s\n", run->what.c_str(), run->outputFile.c_str(), run->detail.c_str());
    if (interrupted)
        std::fprintf(out, "Interrupted: %d run%s stopped before their end (their result files removed), %d not started\n", stopped,
                     stopped == 1 ? "" : "s", waiting);
    std::fflush(out);
    if (interrupted)
        return 128 + SIGINT;
    return failed.empty() ? 0 : 1;
}

}  // namespace cmdenv
}  // namespace omnetpp
