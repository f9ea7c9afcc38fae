// The run as the page drives it, on the simulation thread alone. Requests
// from the server's threads become tasks that this thread runs between
// events, so that nothing of the simulation is ever touched by two threads.
//
// Modes: stopped; step (one event); run (every event, paused after each
// one that shows something, so that the page can animate it); fast (no
// animation, status a few times a second); express (no log and no
// animation, status once a second). Any running mode can be given a
// simulation time and an event number to stop at.
//
// The controller outlives its runs: the page can set another run up (or
// the same one again) in place of the one shown, between events, and the
// stream then starts over with the new run.
#ifndef OMNETPP_WEBENV_SIMULATIONCONTROLLER_H
#define OMNETPP_WEBENV_SIMULATIONCONTROLLER_H

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

#include "omnetpp/simtime.h"
#include "webenv/queryroads.h"
#include "webenv/streamrecords.h"

namespace omnetpp {

class cSimulation;

namespace config {
class Configuration;
class RunConfiguration;
}  // namespace config

namespace webenv {

class EventStream;
class RunMaker;
struct ShownRun;

// What a task answers an HTTP request with.
struct Reply
{
    int status = 200;
    std::string body;
};

// Unset: no run is set up, since building the chosen one failed.
enum class RunMode { Stopped, Step, Run, Fast, Express, Finished, Error, Unset };

struct RunTarget
{
    std::optional<SimTime> time;         // stop before the first event after it
    std::optional<int64_t> eventNumber;  // stop once this event has run
};

// What a task that needs the run meets while none is set up.
class NoRunError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

// What setting a run up came to.
struct SetUpOutcome
{
    enum Result {
        Done,
        BadChoice,     // no such configuration or run: nothing changed
        NotLoaded,     // the run's NED files fail to load: nothing changed
        NotConcluded,  // concluding the run shown failed: it stays, ended in error
        BuildFailed,   // the old run is gone, and building the new one failed: no run is set up
    };
    Result result = Done;
    std::string message;
};

class SimulationController
{
  public:
    using Task = std::function<Reply()>;

    using SetUpListener = std::function<void(const config::RunConfiguration&)>;

    // `first` is the run to show first, built by `maker`, which sets up the later ones.
    SimulationController(const RunMaker& maker, std::unique_ptr<ShownRun> first, EventStream& stream);
    ~SimulationController();

    // Any thread: runs the task on the simulation thread.
    std::future<Reply> post(Task task);

    // The simulation thread: initialises the network, then runs tasks and
    // events until a task calls quit().
    void serve();
    // Told of each run set up after the first, once its network is built.
    void setSetUpListener(SetUpListener listener) { setUpListener = std::move(listener); }

    // From tasks. start() and step() are refused (false) once the run has
    // ended, and throw NoRunError while there is none.
    bool start(RunMode newMode, const RunTarget& newTarget);
    bool step();
    void stop();
    void quit();
    // Sets run `runNumber` of `configName` up in place of the run shown,
    // from its NED files as they are now (loaded again if they changed or
    // the run loads other folders; if they fail to load, the run shown
    // goes on as before): a run still going on is stopped and, with `conclude`, first concluded
    // as its end would conclude it (finish() and the results); one that has
    // ended is only torn down, and so is its network, before the new one
    // is built. The new run starts at event #0.
    SetUpOutcome setUp(const std::string& configName, int runNumber, bool conclude);
    // The run shown (or the one that failed to build) set up afresh.
    SetUpOutcome restart(bool conclude) { return setUp(chosenConfig, chosenRun, conclude); }
    void setRunDelay(std::chrono::milliseconds delay) { runDelay = delay; }
    RunStatus status() const;

    // From the environment's notifications.
    bool showsLog() const { return mode != RunMode::Express; }
    bool animates() const { return mode != RunMode::Fast && mode != RunMode::Express; }
    bool isExpress() const { return mode == RunMode::Express; }
    void noteShown() { shownInEvent = true; }
    // The discovery queries of the run shown, whatever the pages were told of them.
    QueryRoads& queryRoads() { return roads; }

    // The run that was shown last ended in an error, or was not set up.
    bool endedWithError() const { return mode == RunMode::Error || mode == RunMode::Unset; }
    bool hasRun() const { return current != nullptr; }
    // Throws NoRunError while there is none.
    cSimulation& simulation() const;
    const config::Configuration& configurations() const;
    const std::string& configName() const { return chosenConfig; }
    int runNumber() const { return chosenRun; }

  private:
    bool isRunning() const;
    bool hasEnded() const { return mode == RunMode::Finished || mode == RunMode::Error || mode == RunMode::Unset; }
    void begin();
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

    const RunMaker& maker;
    std::unique_ptr<ShownRun> current;
    std::string chosenConfig;
    int chosenRun = 0;
    SetUpListener setUpListener;
    EventStream& stream;
    QueryRoads roads;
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
