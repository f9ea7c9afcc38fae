// One run from configuration to results, as every user interface does it:
// seed the generators, open the event log, build and initialise the network,
// apply log levels and the time limit; after the events, call finish(),
// write the results and tear the network down. The event loop itself
// belongs to the user interface, which shows the run its own way.
#ifndef OMNETPP_ENVIR_SIMULATIONRUN_H
#define OMNETPP_ENVIR_SIMULATIONRUN_H

#include <memory>
#include <optional>
#include <string>

#include "ned/nedtyperegistry.h"
#include "config/runconfiguration.h"
#include "omnetpp/simtime.h"

namespace omnetpp {

class cModule;
class cSimulation;

namespace parsim {
class ParallelRun;
}

namespace envir {

class EnvirBase;
class EventLogRecorder;
class Fingerprint;
class ResultRecorder;

class SimulationRun
{
  private:
    void applyExplicitSeeds(int numRngs);
    EnvirBase& environment;
    const ned::NedTypeRegistry& registry;
    const config::RunConfiguration& run;
    std::unique_ptr<EventLogRecorder> eventLog;
    std::unique_ptr<Fingerprint> fingerprint;  // none unless the option asks for one
    std::unique_ptr<ResultRecorder> results;
    std::unique_ptr<parsim::ParallelRun> parallel;  // none for a run in one process
    std::unique_ptr<cSimulation> sim;
    bool environmentWantedMessageEvents;
    std::optional<SimTime> timeLimit;
    double cpuTimeLimit = 0;   // seconds; 0 for none
    double realTimeLimit = 0;  // wall-clock seconds; 0 for none

    void applyLogLevels(const std::string& logLevelOption);
    void applyLogLevelsBelow(cModule *module, std::string& path, const std::string& logLevelOption);

  public:
    // The environment shows the run; while it exists, the run is its current
    // one. Throws ConfigError when the run asks to be parallel and cannot be.
    SimulationRun(EnvirBase& environment, const ned::NedTypeRegistry& registry, const config::RunConfiguration& run);
    ~SimulationRun();
    SimulationRun(const SimulationRun&) = delete;
    SimulationRun& operator=(const SimulationRun&) = delete;

    // Builds the network. `logLevelOption` names the per-module option that
    // sets log levels ("cmdenv-log-level"). In a parallel run, this process
    // builds the whole network and marks the modules of the others remote.
    void buildNetwork(const std::string& logLevelOption);
    // This process's part of a parallel run; none when the run is not parallel.
    parsim::ParallelRun *parallelRun() const { return parallel.get(); }
    // Ends this process's part of a parallel run (if any) before the network
    // is torn down, for a process that leaves without tearing it down.
    void endParallelRun();
    // Initialises the network and schedules the end at the time limit.
    void initialize();
    cSimulation& simulation() { return *sim; }
    const config::RunConfiguration& configuration() const { return run; }
    std::string networkName() const;
    double getCpuTimeLimit() const { return cpuTimeLimit; }
    double getRealTimeLimit() const { return realTimeLimit; }
    std::optional<SimTime> getTimeLimit() const { return timeLimit; }
    // Calls finish() in every module and writes the results (and, in a
    // parallel run, the merge of all processes' scalars).
    void finish();
    // Closes the event log of a run that ended in an error.
    void endWithError(const std::string& message);

    EventLogRecorder *getEventLog() const { return eventLog.get(); }
    Fingerprint *getFingerprint() const { return fingerprint.get(); }
    ResultRecorder *getResults() const { return results.get(); }
};

}  // namespace envir
}  // namespace omnetpp

#endif
