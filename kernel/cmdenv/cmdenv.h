// The command-line environment: runs the selected runs one after the other
// (or in parallel processes with -j, see parallelstudy.h) and shows each on
// standard output, event by event with its log lines in
// normal mode, or as a periodic progress and performance status in express
// mode. Errors end the run with "<!> Error: ..." and a non-zero exit status.
#ifndef OMNETPP_CMDENV_CMDENV_H
#define OMNETPP_CMDENV_CMDENV_H

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

#include "envir/envirbase.h"
#include "cmdenv/logprefix.h"
#include "envir/userinterface.h"

namespace omnetpp {

class cModule;
class cSimulation;

namespace config {
class Configuration;
class RunConfiguration;
}  // namespace config
namespace ned {
class NedTypeRegistry;
}

namespace parsim {
class cNullMessageProtocol;
}
namespace envir {
class Fingerprint;
}

namespace cmdenv {

class Cmdenv : public envir::EnvirBase, public envir::UserInterface
{
  private:
    FILE *out = stdout;
    bool silent = false;
    bool expressMode = true;
    bool showLog = false;  // log lines are shown in normal mode, and during finish() in express mode too
    bool eventBanners = true;
    bool performanceDisplay = true;
    double statusInterval = 2.0;
    std::unique_ptr<LogPrefix> logPrefix;
    bool atLineStart = true;
    const cModule *eventModule = nullptr;
    std::chrono::steady_clock::time_point runStart;
    std::chrono::steady_clock::time_point lastStatus;
    int64_t lastStatusEvent = 0;
    SimTime lastStatusTime;
    // What the progress in event banners is measured against.
    std::optional<SimTime> timeLimit;
    double cpuTimeLimit = 0;
    double realTimeLimit = 0;
    std::clock_t cpuStart = 0;
    size_t runPosition = 0;  // of the run among the selected ones
    size_t selectedRuns = 1;
    // In a parallel study's process for one run, whose standard output is
    // that run's output file already.
    bool outputIsRunFile = false;
    bool earlierRunFailed = false;  // the exit status of a process whose last run ended well

    void readOptions(const config::RunConfiguration& run);
    bool runOne(const config::Configuration& configuration, const ned::NedTypeRegistry& registry, const std::string& configName,
                int runNumber);
    int runAlone(const config::Configuration& configuration, const ned::NedTypeRegistry& registry, const std::string& configName,
                 int runNumber);
    // `parallel`: the synchronisation of a parallel run, else none.
    bool verifyFingerprint(const envir::Fingerprint *fingerprint);
    std::string runEvents(cSimulation& sim, double cpuTimeLimit, parsim::cNullMessageProtocol *parallel);
    void printStatus(cSimulation& sim);
    std::string progress(const cSimulation& sim) const;
    void printError(const std::string& text);

  public:
    int run(const envir::CommandLine& commandLine, const config::Configuration& configuration,
            const ned::NedTypeRegistry& registry) override;

    void componentInitBegin(cComponent *component, int stage) override;
    void simulationEvent(cEvent *event) override;
    void log(cLogEntry *entry) override;
    bool isExpressMode() const override { return expressMode; }
};

}  // namespace cmdenv
}  // namespace omnetpp

#endif
