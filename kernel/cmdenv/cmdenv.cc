// The command-line environment.
#include "cmdenv/cmdenv.h"

#include <algorithm>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "omnetpp/cevent.h"
#include "omnetpp/ccomponent.h"
#include "omnetpp/cexception.h"
#include "omnetpp/cfutureeventset.h"
#include "omnetpp/clog.h"
#include "omnetpp/cmessage.h"
#include "omnetpp/cmodule.h"
#include "config/configerror.h"
#include "config/configuration.h"
#include "omnetpp/csimulation.h"
#include "ned/nederror.h"
#include "ned/nedtyperegistry.h"
#include "cmdenv/hugepageheap.h"
#include "cmdenv/parallelstudy.h"
#include "envir/eventlogrecorder.h"
#include "envir/runselection.h"
#include "envir/fingerprint.h"
#include "envir/simulationrun.h"
#include "parsim/parallelrun.h"
#include "cmdenv/prefixedoutput.h"
#include "envir/resultfiles.h"

namespace omnetpp {
namespace cmdenv {

namespace {
constexpr const char *DEFAULT_LOG_PREFIX = "[%l]\t";

envir::UserInterfaceRegistration registration("Cmdenv",
                                              []() -> std::unique_ptr<envir::UserInterface> { return std::make_unique<Cmdenv>(); });

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A process whose last run has written and closed its results ends
// without tearing the network down: the exit frees the memory at once,
// where deleting the modules one by one takes a tenth of a short run (and
// of the million-node network's). The sanitizer builds tear down, so that
// their checks cover the destructors.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTeardownAtExit = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kTeardownAtExit = true;
#else
constexpr bool kTeardownAtExit = false;
#endif
#else
constexpr bool kTeardownAtExit = false;
#endif

[[noreturn]] void leaveWithoutTeardown(envir::SimulationRun& simulationRun, int exitCode)
{
    if (envir::EventLogRecorder *eventLog = simulationRun.getEventLog())
        eventLog->close();
    std::fflush(nullptr);
    std::exit(exitCode);
}

std::string elapsedText(double seconds)
{
    char buffer[64];
    long whole = static_cast<long>(seconds);
    std::snprintf(buffer, sizeof buffer, "%.3fs (%ldm %02lds)", seconds, whole / 60, whole % 60);
    return buffer;
}
}  // namespace

void Cmdenv::readOptions(const config::RunConfiguration& run)
{
    expressMode = run.getBool("cmdenv-express-mode").value_or(true);
    eventBanners = run.getBool("cmdenv-event-banners").value_or(true);
    performanceDisplay = run.getBool("cmdenv-performance-display").value_or(true);
    statusInterval = run.getTime("cmdenv-status-frequency") ? run.getTime("cmdenv-status-frequency")->seconds : 2.0;
    std::string prefix = run.isSet("cmdenv-log-prefix") ? run.getString("cmdenv-log-prefix").value_or("") : DEFAULT_LOG_PREFIX;
    try {
        logPrefix = std::make_unique<LogPrefix>(prefix);
    }
    catch (const std::invalid_argument& e) {
        auto where = run.locationOf("cmdenv-log-prefix");
        throw config::ConfigError(where ? *where : config::SourceLocation{"configuration", 0}, e.what());
    }
    showLog = !expressMode;
    cLog::logLevel = expressMode ? LOGLEVEL_OFF : LOGLEVEL_TRACE;
}

int Cmdenv::run(const envir::CommandLine& commandLine, const config::Configuration& configuration, const ned::NedTypeRegistry& registry)
{
    silent = commandLine.silent;
    envir::RunSelection selection = envir::selectRuns(commandLine, configuration, {"cmdenv-config-name", "cmdenv-runs-to-execute"});
    const std::string& configName = selection.configName;
    const std::vector<int>& runs = selection.runNumbers;
    if (commandLine.parallelRuns > 0)
        return ParallelStudy(commandLine, configuration, configName, runs,
                             [&](int runNumber) { return runAlone(configuration, registry, configName, runNumber); })
            .run();
    bool allOk = true;
    selectedRuns = runs.size();
    for (runPosition = 0; runPosition < runs.size(); ++runPosition) {
        allOk = runOne(configuration, registry, configName, runs[runPosition]) && allOk;
        earlierRunFailed = !allOk;
    }
    return allOk ? 0 : 1;
}

// A run of a parallel study, in the process forked for it: its output file
// gets what the same run started alone with -r would print.
int Cmdenv::runAlone(const config::Configuration& configuration, const ned::NedTypeRegistry& registry, const std::string& configName,
                     int runNumber)
{
    growHeapInHugePages();
    startupReport.repeat();
    outputIsRunFile = true;
    runPosition = 0;
    selectedRuns = 1;
    return runOne(configuration, registry, configName, runNumber) ? 0 : 1;
}

bool Cmdenv::runOne(const config::Configuration& configuration, const ned::NedTypeRegistry& registry, const std::string& configName,
                    int runNumber)
{
    FILE *redirected = nullptr;
    try {
        config::RunConfiguration run = configuration.activate(configName, runNumber);
        if (std::optional<config::RunStamp> shared = parsim::ParallelRun::sharedStamp(run))
            run = configuration.activate(configName, runNumber, *shared);
        readOptions(run);
        envir::SimulationRun simulationRun(*this, registry, run);
        parsim::ParallelRun *parallel = simulationRun.parallelRun();
        if (!outputIsRunFile && run.getBool("cmdenv-redirect-output").value_or(false)) {
            std::string path = run.getString("cmdenv-output-file").value_or("");
            if (parallel)
                path = envir::partitionFilePath(path, parallel->getProcId());
            std::error_code ignored;  // a folder that cannot be made shows as the failed open below
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
            redirected = std::fopen(path.c_str(), "w");
            if (!redirected)
                throw std::runtime_error("cannot open " + path + " for the redirected output: " + std::strerror(errno));
            out = redirected;
        } else if (parallel) {
            // The processes share the terminal: each line says whose it is.
            redirected = openPrefixedOutput(stdout, "[" + std::to_string(parallel->getProcId()) + "] ");
            out = redirected;
        }
        if (!silent) {
            std::fprintf(out, "\nPreparing for running configuration %s, run #%d...\n", configName.c_str(), runNumber);
            if (!run.run().iterationVars().empty())
                std::fprintf(out, "Scenario: %s\n", run.run().describe().c_str());
            std::fprintf(out, "Assigned runID=%s\n", run.runId().c_str());
            std::fprintf(out, "Setting up network \"%s\"...\n", run.network().c_str());
            if (parallel)
                for (const std::string& note : parallel->optionNotes())
                    std::fprintf(out, "Note: %s\n", note.c_str());
        }
        try {
            simulationRun.buildNetwork("cmdenv-log-level");
            cSimulation& sim = simulationRun.simulation();
            timeLimit = simulationRun.getTimeLimit();
            cpuTimeLimit = simulationRun.getCpuTimeLimit();
            realTimeLimit = simulationRun.getRealTimeLimit();
            if (!silent)
                std::fprintf(out, "Initializing...\n");
            simulationRun.initialize();
            if (!silent)
                std::fprintf(out, "\nRunning simulation...\n");
            std::string reason = runEvents(sim, simulationRun.getCpuTimeLimit(), parallel ? &parallel->synchronization() : nullptr);
            if (parallel) {
                parallel->synchronization().leaveRun();
                if (int failed = parallel->synchronization().getFailedProcess(); failed >= 0)
                    throw parsim::cRemoteErrorException(failed);
            }
            if (!silent) {
                if (expressMode && performanceDisplay)
                    printStatus(sim);
                std::fprintf(out, "\n<!> %s\n", reason.c_str());
                std::fprintf(out, "\nCalling finish() at end of Run #%d...\n", runNumber);
            }
            // What models write in finish() is their result: express mode shows it too.
            showLog = true;
            cLog::logLevel = LOGLEVEL_TRACE;
            simulationRun.finish();
            if (!verifyFingerprint(simulationRun.getFingerprint())) {
                if (redirected)
                    std::fclose(redirected);
                out = stdout;
                return false;
            }
            if (!silent)
                std::fprintf(out, "\nEnd.\n");
            if (outputIsRunFile || (!kTeardownAtExit && runPosition + 1 == selectedRuns)) {
                // MPI ends at exit, once this process's part has completed its sends
                simulationRun.endParallelRun();
                leaveWithoutTeardown(simulationRun, earlierRunFailed ? 1 : 0);
            }
        }
        catch (const cRuntimeError& e) {
            cSimulation *sim = cSimulation::getActiveSimulation();
            std::string where = sim ? ", at " + sim->describeMoment() : "";
            simulationRun.endWithError(e.getFormattedMessage() + where);
            // The process where the error happened reports it; the others only stop.
            bool elsewhere = dynamic_cast<const parsim::cRemoteErrorException *>(&e) != nullptr;
            if (parallel) {
                if (!elsewhere)
                    parallel->synchronization().failedHere();
                parallel->synchronization().leaveRun();
            }
            if (elsewhere) {
                if (!silent)
                    std::fprintf(out, "\n<!> Stopped: %s\n", e.what());
            } else
                printError(e.getFormattedMessage() + where);
            if (redirected)
                std::fclose(redirected);
            out = stdout;
            return false;
        }
    }
    catch (const std::exception& e) {
        printError(e.what());
        if (redirected)
            std::fclose(redirected);
        out = stdout;
        return false;
    }
    if (redirected)
        std::fclose(redirected);
    out = stdout;
    std::fflush(out);
    return true;
}

std::string Cmdenv::runEvents(cSimulation& sim, double cpuTimeLimit, parsim::cNullMessageProtocol *parallel)
{
    runStart = lastStatus = std::chrono::steady_clock::now();
    lastStatusEvent = 0;
    lastStatusTime = SimTime();
    cpuStart = std::clock();
    if (expressMode && performanceDisplay && !silent)
        printStatus(sim);
    auto ended = [&](const std::string& why) { return why + " -- at " + sim.describeMoment(); };
    // An end reached here ends the run in the other processes too.
    auto endedHere = [&](const std::string& reason) {
        if (parallel)
            parallel->endedHere(reason);
        return reason;
    };
    try {
        for (;;) {
            cEvent *event = parallel ? parallel->takeNextEvent() : sim.takeNextEvent();
            if (!event)
                return ended("No more events, simulation completed");
            sim.executeEvent(event);
            if ((sim.getEventNumber() & 1023) != 0)
                continue;
            if (cpuTimeLimit > 0 && static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC >= cpuTimeLimit)
                return endedHere(ended("CPU time limit reached"));
            if (realTimeLimit > 0 && secondsSince(runStart) >= realTimeLimit)
                return endedHere(ended("Real time limit reached"));
            if (expressMode && performanceDisplay && !silent && secondsSince(lastStatus) >= statusInterval)
                printStatus(sim);
        }
    }
    catch (const cTerminationException& e) {
        sim.setContext(nullptr);
        std::string reason = e.what();
        return endedHere(reason.find(" -- at t=") != std::string::npos ? reason : ended(reason));
    }
}

void Cmdenv::printStatus(cSimulation& sim)
{
    double elapsed = secondsSince(runStart);
    double sinceLast = secondsSince(lastStatus);
    int64_t events = sim.getEventNumber() - lastStatusEvent;
    double simSeconds = (sim.getSimTime() - lastStatusTime).dbl();
    double eventsPerSecond = sinceLast > 0 ? events / sinceLast : 0;
    double simSecondsPerSecond = sinceLast > 0 ? simSeconds / sinceLast : 0;
    double eventsPerSimSecond = simSeconds > 0 ? events / simSeconds : 0;
    std::fprintf(out, "** Event #%" PRId64 "   t=%s   Elapsed: %s\n", sim.getEventNumber(), sim.getSimTime().str().c_str(),
                 elapsedText(elapsed).c_str());
    std::fprintf(out, "     Speed:     ev/sec=%.6g   simsec/sec=%.6g   ev/simsec=%.6g\n", eventsPerSecond, simSecondsPerSecond,
                 eventsPerSimSecond);
    std::fprintf(out, "     Messages:  created: %" PRId64 "   present: %" PRId64 "   in FES: %d\n", cMessage::getTotalMessageCount(),
                 cMessage::getLiveMessageCount(), sim.getFES()->getLength());
    std::fflush(out);
    lastStatus = std::chrono::steady_clock::now();
    lastStatusEvent = sim.getEventNumber();
    lastStatusTime = sim.getSimTime();
}

// A run that reaches another fingerprint than the one expected has failed.
bool Cmdenv::verifyFingerprint(const envir::Fingerprint *fingerprint)
{
    if (!fingerprint)
        return true;
    if (!fingerprint->matches()) {
        printError("Fingerprint mismatch! calculated: " + fingerprint->calculated() + ", expected: " + fingerprint->expected());
        return false;
    }
    if (!silent)
        std::fprintf(out, "\nFingerprint successfully verified: %s\n", fingerprint->calculated().c_str());
    return true;
}

void Cmdenv::printError(const std::string& text)
{
    std::fflush(out);
    std::fprintf(stderr, "<!> Error: %s\n", text.c_str());
    std::fflush(stderr);
}

// "  12% completed  (4% total)" when the run has a time limit, the total
// counting the selected runs before this one as done.
std::string Cmdenv::progress(const cSimulation& sim) const
{
    double ratio = -1;
    if (timeLimit && *timeLimit > SimTime())
        ratio = sim.getSimTime().dbl() / timeLimit->dbl();
    else if (timeLimit)
        ratio = 1;
    if (cpuTimeLimit > 0)
        ratio = std::max(ratio, static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC / cpuTimeLimit);
    if (realTimeLimit > 0)
        ratio = std::max(ratio, secondsSince(runStart) / realTimeLimit);
    if (ratio < 0)
        return "";
    double total = (static_cast<double>(runPosition) + ratio) / static_cast<double>(selectedRuns);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "  %d%% completed  (%d%% total)", static_cast<int>(100 * ratio), static_cast<int>(100 * total));
    return buffer;
}

void Cmdenv::componentInitBegin(cComponent *component, int stage)
{
    EnvirBase::componentInitBegin(component, stage);
    if (expressMode || !eventBanners || silent || component->getLogLevel() == LOGLEVEL_OFF)
        return;
    if (!atLineStart) {
        std::fputc('\n', out);
        atLineStart = true;
    }
    std::fprintf(out, "Initializing %s %s, stage %d\n", component->isModule() ? "module" : "channel", component->getFullPath().c_str(),
                 stage);
}

// A module whose log is off gets no banner either; the end of the time limit
// is an event of no module, and finish() then runs with no event module.
void Cmdenv::simulationEvent(cEvent *event)
{
    EnvirBase::simulationEvent(event);
    eventModule = nullptr;
    if (event->isMessage())
        eventModule = static_cast<cMessage *>(event)->getArrivalModule();
    if (expressMode || !eventBanners || silent || (eventModule && eventModule->getLogLevel() == LOGLEVEL_OFF))
        return;
    if (!atLineStart) {
        std::fputc('\n', out);
        atLineStart = true;
    }
    cSimulation *sim = cSimulation::getActiveSimulation();
    std::string banner = "** Event #" + std::to_string(sim->getEventNumber()) + "  t=" + sim->getSimTime().str() + progress(*sim) + "   ";
    if (eventModule)
        std::fprintf(out, "%s%s (%s, id=%d)\n", banner.c_str(), eventModule->getFullPath().c_str(), eventModule->getClassName(),
                     eventModule->getId());
    else
        std::fprintf(out, "%s\n", banner.c_str());
}

// Every line of an entry gets the prefix; an entry that does not end its
// line is continued by the next one, as the model writes some texts in parts.
void Cmdenv::log(cLogEntry *entry)
{
    EnvirBase::log(entry);
    if (silent || !showLog)
        return;
    const char *text = entry->text;
    const char *end = text + entry->textLength;
    while (text < end) {
        if (atLineStart)
            std::fputs(logPrefix->format(*entry, eventModule).c_str(), out);
        const char *newline = static_cast<const char *>(std::memchr(text, '\n', end - text));
        const char *lineEnd = newline ? newline + 1 : end;
        std::fwrite(text, 1, lineEnd - text, out);
        atLineStart = newline != nullptr;
        text = lineEnd;
    }
}

}  // namespace cmdenv
}  // namespace omnetpp
