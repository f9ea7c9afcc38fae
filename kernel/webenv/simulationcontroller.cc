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
    }
    return "stopped";
}
}  // namespace

SimulationController::SimulationController(envir::SimulationRun& run, EventStream& stream) : run(run), stream(stream) {}

cSimulation& SimulationController::simulation() const { return run.simulation(); }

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
    cLog::logLevel = LOGLEVEL_TRACE;
    sampleTime = lastStatus = Clock::now();
    try {
        run.initialize();
    }
    catch (const cRuntimeError& e) {
        fail(e.getFormattedMessage(), e.getContextModuleId());
    }
    publishStatus();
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

bool SimulationController::isRunning() const
{
    return mode == RunMode::Step || mode == RunMode::Run || mode == RunMode::Fast || mode == RunMode::Express;
}

bool SimulationController::start(RunMode newMode, const RunTarget& newTarget)
{
    if (hasEnded())
        return false;
    target = newTarget;
    setMode(newMode);
    sampleTime = Clock::now();
    sampleEvent = simulation().getEventNumber();
    sampleSimTime = simulation().getSimTime();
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
        run.finish();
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
    run.endWithError(message);
    stream.publish(errorRecord(simulation().getSystemModule(), message, moduleId));
    publishStatus();
}

RunStatus SimulationController::status() const
{
    const cSimulation& sim = simulation();
    RunStatus status;
    status.state = stateName(mode);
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
    status.reason = endReason;
    status.sequence = statusSequence;
    return status;
}

void SimulationController::publishStatus()
{
    Clock::time_point now = Clock::now();
    double seconds = std::chrono::duration<double>(now - sampleTime).count();
    int64_t events = simulation().getEventNumber();
    SimTime time = simulation().getSimTime();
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
