// The run as the page drives it, on the simulation thread alone. Requests
// from the server's threads become tasks that this thread runs between
// events, so that nothing of the simulation is ever touched by two threads.
//
// Modes: stopped; step (one event); run (every event, paused after each
// one that shows something, so that the page can animate it); fast (no
// animation, status a few times a second); express (no log and no
// animation, status once a second). Any running mode can be given a
// simulation time and an event number to stop at.
#ifndef OMNETPP_WEBENV_SIMULATIONCONTROLLER_H
#define OMNETPP_WEBENV_SIMULATIONCONTROLLER_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>

#include "omnetpp/simtime.h"
#include "webenv/streamrecords.h"

namespace omnetpp {

class cSimulation;

namespace envir {
class SimulationRun;
}

namespace webenv {

class EventStream;

// What a task answers an HTTP request with.
struct Reply
{
    int status = 200;
    std::string body;
};

enum class RunMode { Stopped, Step, Run, Fast, Express, Finished, Error };

struct RunTarget
{
    std::optional<SimTime> time;         // stop before the first event after it
    std::optional<int64_t> eventNumber;  // stop once this event has run
};

class SimulationController
{
  public:
    using Task = std::function<Reply()>;

    SimulationController(envir::SimulationRun& run, EventStream& stream);

    // Any thread: runs the task on the simulation thread.
    std::future<Reply> post(Task task);

    // The simulation thread: initialises the network, then runs tasks and
    // events until a task calls quit().
    void serve();

    // From tasks. start() and step() are refused (false) once the run has ended.
    bool start(RunMode newMode, const RunTarget& newTarget);
    bool step();
    void stop();
    void quit();
    void setRunDelay(std::chrono::milliseconds delay) { runDelay = delay; }
    RunStatus status() const;

    // From the environment's notifications.
    bool showsLog() const { return mode != RunMode::Express; }
    bool animates() const { return mode != RunMode::Fast && mode != RunMode::Express; }
    bool isExpress() const { return mode == RunMode::Express; }
    void noteShown() { shownInEvent = true; }

    bool endedWithError() const { return mode == RunMode::Error; }
    cSimulation& simulation() const;

  private:
    bool isRunning() const;
    bool hasEnded() const { return mode == RunMode::Finished || mode == RunMode::Error; }
    void runPendingTasks();
    void waitForTask(std::chrono::steady_clock::time_point until);
    void executeNextEvent();
    void afterEvent();
    bool reachedTarget();
    void pauseAfterShownEvent();
    void finishRun(const std::string& reason);
    void fail(const std::string& message, int moduleId);
    void publishStatus();
    void setMode(RunMode newMode);

    envir::SimulationRun& run;
    EventStream& stream;
    RunMode mode = RunMode::Stopped;
    RunTarget target;
    std::string endReason;
    bool quitRequested = false;
    bool shownInEvent = false;
    std::chrono::milliseconds runDelay{300};
    std::chrono::steady_clock::time_point lastStatus;
    std::chrono::steady_clock::time_point sampleTime;
    int64_t sampleEvent = 0;
    double eventsPerSecond = 0;
    SimTime sampleSimTime;
    double simSecondsPerSecond = 0;
    int64_t statusSequence = 0;

    std::mutex tasksMutex;
    std::condition_variable taskPosted;
    std::deque<std::packaged_task<Reply()>> tasks;
    std::atomic<bool> hasTasks{false};
};

}  // namespace webenv
}  // namespace omnetpp

#endif
