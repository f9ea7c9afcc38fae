// The simulation controller.
#include "webenv/simulationcontroller.h"

#include "omnetpp/cevent.h"
#include "omnetpp/cexception.h"
#include "omnetpp/cfutureeventset.h"
#include "omnetpp/clog.h"
#include "omnetpp/cmessage.h"
#include "omnetpp/cmodule.h"
#include "omnetpp/csimulation.h"
#include "webenv/eventstream.h"
#include "webenv/runmaker.h"
#include "envir/simulationrun.h"

namespace omnetpp {
namespace webenv {

namespace {
using Clock = std::chrono::steady_clock;

const char *stateName(RunMode mode)
{
    switch (mode) {
        case RunMode::Stopped: return "stopped";
        case RunMode::Step: return "step";
        case RunMode::Run: return "running";
        case RunMode::Fast: return "fast";
        case RunMode::Express: return "express";
        case RunMode::Finished: return "finished";
        case RunMode::Error: return "error";
        case RunMode::Unset: return "none";
    }
    return "stopped";
}
}  // namespace

SimulationController::SimulationController(const RunMaker& maker, std::unique_ptr<ShownRun> first, EventStream& stream)
    : maker(maker), current(std::move(first)), chosenConfig(current->configuration.configName()),
      chosenRun(current->configuration.runNumber()), stream(stream)
{}

SimulationController::~SimulationController() = default;

cSimulation& SimulationController::simulation() const
{
    if (!current)
        throw NoRunError("no run is set up (" + endReason + "): set up a run");
    return current->run.simulation();
}

const config::Configuration& SimulationController::configurations() const { return maker.configurations(); }

std::future<Reply> SimulationController::post(Task task)
{
    std::packaged_task<Reply()> packaged(std::move(task));
    std::future<Reply> result = packaged.get_future();
    {
        std::lock_guard<std::mutex> lock(tasksMutex);
        tasks.push_back(std::move(packaged));
        hasTasks = true;
    }
    taskPosted.notify_one();
    return result;
}

void SimulationController::runPendingTasks()
{
    if (!hasTasks)
        return;
    std::deque<std::packaged_task<Reply()>> ready;
    {
        std::lock_guard<std::mutex> lock(tasksMutex);
        ready.swap(tasks);
        hasTasks = false;
    }
    for (auto& task : ready)
        task();
}

void SimulationController::waitForTask(Clock::time_point until)
{
    std::unique_lock<std::mutex> lock(tasksMutex);
    taskPosted.wait_until(lock, until, [this] { return !tasks.empty(); });
}

void SimulationController::serve()
{
    begin();
    while (!quitRequested) {
        runPendingTasks();
        if (quitRequested)
            break;
        if (!isRunning()) {
            waitForTask(Clock::now() + std::chrono::hours(1));
            continue;
        }
        if (reachedTarget()) {
            stop();
            continue;
        }
        executeNextEvent();
        afterEvent();
    }
}

// The stream starts over with the run just set up (or with none), which
// then initialises its network.
void SimulationController::begin()
{
    target = RunTarget();
    endReason.clear();
    roads.clear();
    eventsPerSecond = simSecondsPerSecond = 0;
    sampleEvent = 0;
    sampleSimTime = SimTime();
    sampleTime = lastStatus = Clock::now();
    stream.startOver(setupRecord(chosenConfig, chosenRun, current ? current->run.networkName() : std::string()));
    if (!current)
        return;
    setMode(RunMode::Stopped);
    try {
        current->run.initialize();
    }
    catch (const std::exception& e) {
        const auto *simulationError = dynamic_cast<const cException *>(&e);
        fail(describeFailure(e), simulationError ? simulationError->getContextModuleId() : -1);
        return;
    }
    publishStatus();
}

SetUpOutcome SimulationController::setUp(const std::string& configName, int runNumber, bool conclude)
{
    std::optional<config::RunConfiguration> chosen;
    try {
        chosen.emplace(maker.choose(configName, runNumber));
    }
    catch (const std::exception& e) {
        return {SetUpOutcome::BadChoice, e.what()};
    }
    NedTypes types;
    try {
        types = maker.typesFor(*chosen);
    }
    catch (const std::exception& e) {
        return {SetUpOutcome::NotLoaded,
                "loading the NED files of run " + std::to_string(runNumber) + " of " + configName + " failed: " + e.what()};
    }
    if (!hasEnded()) {
        setMode(RunMode::Stopped);
        if (conclude)
            finishRun("Simulation ended by the user to set up a run -- at " + simulation().describeMoment());
        if (mode == RunMode::Error)
            return {SetUpOutcome::NotConcluded, "concluding the run failed (" + endReason + "); set the run up again to leave it as it is"};
    }
    // The old network goes before the new one is built: only one run is set up at a time.
    current.reset();
    chosenConfig = configName;
    chosenRun = runNumber;
    try {
        current = maker.build(std::move(*chosen), std::move(types));
    }
    catch (const std::exception& e) {
        setMode(RunMode::Unset);
        begin();
        endReason = "setting up run " + std::to_string(runNumber) + " of " + configName + " failed: " + describeFailure(e);
        stream.publish(errorRecord(nullptr, endReason, -1));
        publishStatus();
        return {SetUpOutcome::BuildFailed, endReason};
    }
    if (setUpListener)
        setUpListener(current->configuration);
    begin();
    return {};
}

bool SimulationController::isRunning() const
{
    return mode == RunMode::Step || mode == RunMode::Run || mode == RunMode::Fast || mode == RunMode::Express;
}

bool SimulationController::start(RunMode newMode, const RunTarget& newTarget)
{
    cSimulation& sim = simulation();
    if (hasEnded())
        return false;
    target = newTarget;
    setMode(newMode);
    sampleTime = Clock::now();
    sampleEvent = sim.getEventNumber();
    sampleSimTime = sim.getSimTime();
    publishStatus();
    return true;
}

bool SimulationController::step() { return start(RunMode::Step, RunTarget()); }

// Quitting concludes a run that has not ended, as its end would: finish()
// runs and the results are written, before the page hears back, so that
// the page still receives the closing output.
void SimulationController::quit()
{
    quitRequested = true;
    if (!hasEnded())
        finishRun("Simulation quit by the user -- at " + simulation().describeMoment());
}

void SimulationController::stop()
{
    if (hasEnded())
        return;
    setMode(RunMode::Stopped);
    publishStatus();
}

// Express runs log nothing: the log macros then cost one test each.
void SimulationController::setMode(RunMode newMode)
{
    mode = newMode;
    cLog::logLevel = mode == RunMode::Express ? LOGLEVEL_OFF : LOGLEVEL_TRACE;
}

bool SimulationController::reachedTarget()
{
    cSimulation& sim = simulation();
    if (target.eventNumber && sim.getEventNumber() >= *target.eventNumber)
        return true;
    cEvent *next = sim.getFES()->peekFirst();
    return target.time && next && next->getArrivalTime() > *target.time;
}

void SimulationController::executeNextEvent()
{
    cSimulation& sim = simulation();
    shownInEvent = false;
    try {
        cEvent *event = sim.takeNextEvent();
        if (!event) {
            finishRun("No more events, simulation completed");
            return;
        }
        sim.executeEvent(event);
    }
    catch (const cTerminationException& e) {
        sim.setContext(nullptr);
        finishRun(e.what());
    }
    catch (const cRuntimeError& e) {
        sim.setContext(nullptr);
        std::string where = ", at " + sim.describeMoment();
        fail(e.getFormattedMessage() + where, e.getContextModuleId());
    }
}

void SimulationController::afterEvent()
{
    if (mode == RunMode::Step) {
        stop();
        return;
    }
    auto sinceStatus = Clock::now() - lastStatus;
    auto interval = mode == RunMode::Express ? std::chrono::milliseconds(1000) : std::chrono::milliseconds(250);
    if (isRunning() && sinceStatus >= interval)
        publishStatus();
    if (mode == RunMode::Run && shownInEvent)
        pauseAfterShownEvent();
}

// Tasks keep being served during the pause, so that stop takes effect at once.
void SimulationController::pauseAfterShownEvent()
{
    publishStatus();
    Clock::time_point until = Clock::now() + runDelay;
    while (mode == RunMode::Run && !quitRequested && Clock::now() < until) {
        waitForTask(until);
        runPendingTasks();
    }
}

void SimulationController::finishRun(const std::string& reason)
{
    endReason = reason;
    setMode(RunMode::Finished);
    try {
        current->run.finish();
    }
    catch (const cRuntimeError& e) {
        fail(e.getFormattedMessage(), e.getContextModuleId());
        return;
    }
    catch (const std::exception& e) {
        fail(e.what(), -1);
        return;
    }
    publishStatus();
}

void SimulationController::fail(const std::string& message, int moduleId)
{
    endReason = message;
    setMode(RunMode::Error);
    current->run.endWithError(message);
    stream.publish(errorRecord(simulation().getSystemModule(), message, moduleId));
    publishStatus();
}

RunStatus SimulationController::status() const
{
    RunStatus status;
    status.state = stateName(mode);
    status.configName = chosenConfig;
    status.runNumber = chosenRun;
    status.reason = endReason;
    status.sequence = statusSequence;
    if (!current)
        return status;
    const cSimulation& sim = simulation();
    status.eventNumber = sim.getEventNumber();
    status.time = sim.getSimTime();
    status.eventsPerSecond = eventsPerSecond;
    status.simSecondsPerSecond = simSecondsPerSecond;
    status.scheduled = sim.getFES()->getLength();
    if (cEvent *next = sim.getFES()->peekFirst()) {
        status.nextTime = next->getArrivalTime();
        const cModule *module = next->isMessage() ? static_cast<cMessage *>(next)->getArrivalModule() : nullptr;
        status.nextModule = module ? module->getFullPath() : std::string();
    }
    return status;
}

void SimulationController::publishStatus()
{
    Clock::time_point now = Clock::now();
    double seconds = std::chrono::duration<double>(now - sampleTime).count();
    int64_t events = current ? simulation().getEventNumber() : 0;
    SimTime time = current ? simulation().getSimTime() : SimTime();
    if (seconds >= 0.25 || (!isRunning() && events > sampleEvent)) {
        eventsPerSecond = seconds > 0 ? (events - sampleEvent) / seconds : eventsPerSecond;
        simSecondsPerSecond = seconds > 0 ? (time - sampleSimTime).dbl() / seconds : simSecondsPerSecond;
        sampleTime = now;
        sampleEvent = events;
        sampleSimTime = time;
    }
    lastStatus = now;
    statusSequence++;
    stream.publish(statusRecord(status()));
}

}  // namespace webenv
}  // namespace omnetpp
