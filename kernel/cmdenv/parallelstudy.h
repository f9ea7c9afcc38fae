// The runs of a study in parallel (-j): each run in a process of its own,
// forked from this one (see childprocess.h), so that a run that fails or
// crashes cannot take the others down, and a run's draws from the
// process-wide generators do not depend on the runs before it; each writes
// its output to its cmdenv-output-file.
//
// What a study leaves in its results folders:
// - Before it starts, the old files of the selected runs (scalars, vectors,
//   index, event log, output) are removed, so that a run that now writes
//   fewer files, or fails, cannot leave an earlier run's file beside its
//   own. Files of other runs of the configuration are kept, and a note says
//   how many there are.
// - Only a run that ends well keeps its result files. A failed run's and an
//   interrupted run's result files are removed; their output file stays and
//   shows how far they came.
// - Interrupting (Ctrl-C, SIGTERM, SIGHUP) starts no more runs and stops the
//   running ones; a second interruption kills them at once.
#ifndef OMNETPP_CMDENV_PARALLELSTUDY_H
#define OMNETPP_CMDENV_PARALLELSTUDY_H

#include <cstdio>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

#include "envir/commandline.h"

namespace omnetpp {
namespace config {
class Configuration;
}
namespace cmdenv {

class ParallelStudy
{
  public:
    // Runs `runNumber` in the process forked for it, its standard output
    // being its output file; returns that process's exit status.
    using RunAlone = std::function<int(int runNumber)>;

    ParallelStudy(const envir::CommandLine& commandLine, const config::Configuration& configuration, const std::string& configName,
                  const std::vector<int>& runNumbers, RunAlone runAlone);
    // Returns the exit status: 0 when every run ended well.
    int run();

  private:
    enum class State { Waiting, Running, Done, Failed, Stopped };
    struct StudyRun
    {
        int runNumber = 0;
        std::string what;  // "Run 3 ($n=1, $repetition=0)"
        std::string outputFile;
        std::vector<std::string> resultFiles;
        pid_t pid = 0;
        State state = State::Waiting;
        std::string detail;  // why it failed
    };

    void refuseSharedFiles() const;
    void removeOldFiles();
    void noteFilesOfOtherRuns();
    void start(StudyRun& run);
    void stopRunning(int signal);
    StudyRun *runOfProcess(pid_t pid);
    void ended(StudyRun& run, int waitStatus, bool interrupted);
    int summarize(bool interrupted);

    const envir::CommandLine& commandLine;
    std::string configName;
    RunAlone runAlone;
    int parallelRuns;
    std::vector<StudyRun> runs;
    FILE *out = stdout;
};

}  // namespace cmdenv
}  // namespace omnetpp

#endif
