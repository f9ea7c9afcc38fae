// One run from configuration to results, as every user interface does it:
// seed the generators, open the event log, build and initialise the network,
// apply log levels and the time limit; after the events, call finish(),
// write the results and tear the network down. The event loop itself
// belongs to the user interface, which shows the run its own way.
#ifndef OMNETPP_ENVIR_SIMULATIONRUN_H
#define OMNETPP_ENVIR_SIMULATIONRUN_H

#include <memory>
#include <string>

#include "nedtyperegistry.h"
#include "run_configuration.h"
#include "simtime.h"

namespace omnetpp {

class cEnvir;
class cSimulation;

namespace envir {

class SimulationRun
{
  private:
    cEnvir& environment;
    const ned::NedTypeRegistry& registry;
    const config::RunConfiguration& run;
    std::unique_ptr<cSimulation> sim;
    SimTime timeLimit;
    double cpuTimeLimit = 0;  // seconds; 0 for none

    void applyLogLevels(const std::string& logLevelOption);

  public:
    SimulationRun(cEnvir& environment, const ned::NedTypeRegistry& registry, const config::RunConfiguration& run);
    ~SimulationRun();
    SimulationRun(const SimulationRun&) = delete;
    SimulationRun& operator=(const SimulationRun&) = delete;

    // Builds the network. `logLevelOption` names the per-module option that
    // sets log levels ("cmdenv-log-level").
    void buildNetwork(const std::string& logLevelOption);
    // Initialises the network and schedules the end at the time limit.
    void initialize();
    cSimulation& simulation() { return *sim; }
    const config::RunConfiguration& configuration() const { return run; }
    std::string networkName() const;
    double getCpuTimeLimit() const { return cpuTimeLimit; }
    // Calls finish() in every module and writes the results.
    void finish();
};

}  // namespace envir
}  // namespace omnetpp

#endif
