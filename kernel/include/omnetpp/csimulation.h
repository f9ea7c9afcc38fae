// The simulation: the network's components by id, the future event set, the
// clock, the random number generators, and the event loop that takes events
// out one by one and runs them in the context of their module.
#ifndef OMNETPP_CSIMULATION_H
#define OMNETPP_CSIMULATION_H

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cenvir.h"
#include "cexception.h"
#include "pagedtable.h"
#include "simtime.h"

namespace omnetpp {

class cComponent;
class cEvent;
class cEventHeap;
class cFutureEventSet;
class cMessage;
class cModule;
class cParsimPartition;
class cRNG;
class cGate;

// Thrown to end a run normally: endSimulation(), the time limit.
class cTerminationException : public cException
{
  public:
    explicit cTerminationException(const std::string& reason) { setMessage(reason); }
};

// Decides which components a process initialises and when: in a parallel
// run each process initialises its own modules only, in the order of a run in
// one process. Told of every channel and module of every stage in that order.
class cInitializer
{
  public:
    virtual ~cInitializer() = default;
    // Initialises `component` in `stage` if that is this process's to do;
    // sets moreStages when the component has a later stage.
    virtual void initializeStage(cComponent *component, int stage, bool& moreStages) = 0;
    // Simple modules that this process did not build come next, from the
    // one with id firstId on (see cModule::reserveSubmoduleIds).
    virtual void reservedIdsReached(int firstId, int stage, bool moreStages) = 0;
    // Runs a stage after the first itself, over what it met in the stages
    // before, when it can (and then returns true); otherwise the stage
    // walks the whole network again.
    virtual bool repeatStage(int stage, bool& moreStages) = 0;
    // At the end of each stage: whether any component anywhere has another.
    virtual bool stageDone(int stage, bool moreStagesHere) = 0;
};

class cSimulation
{

  public:
    enum State { SIM_NONETWORK, SIM_NETWORKBUILT, SIM_INITIALIZED, SIM_RUNNING, SIM_TERMINATED, SIM_FINISHCALLED, SIM_ERROR };

  private:
    static cSimulation *activeSimulation;

    cEnvir *envir;
    // By id; slot 0 is unused. Reserved ids stay null, and take no memory
    // where whole pages of them are.
    internal::PagedTable<cComponent> components;
    cModule *systemModule = nullptr;
    std::unique_ptr<cEventHeap> fes;  // the concrete set, so that the event loop's calls need no virtual dispatch
    std::vector<std::unique_ptr<cRNG>> rngs;
    SimTime currentTime;
    int64_t eventNumber = 0;
    cComponent *contextComponent = nullptr;
    int nextConnectionId = 0;
    State state = SIM_NONETWORK;
    cEvent *endEvent = nullptr;
    std::vector<std::shared_ptr<void>> networkResources;
    cParsimPartition *parsimPartition = nullptr;  // set in parallel runs only
    // Whether a module of the network has been deleted: until then, module
    // pointers that messages keep cannot dangle.
    bool modulesDeleted = false;
    // Components registered and deregistered, connections made and removed
    // so far: what a walk of the network met is all there is while this
    // stays the same.
    unsigned long networkChanges = 0;

    void initializeChannelsStage(cModule *module, int stage, bool& moreStages, cInitializer *initializer);
    void initializeStage(cModule *module, int stage, bool& moreStages, cInitializer *initializer);

  public:
    explicit cSimulation(cEnvir *environment);
    cSimulation(const cSimulation&) = delete;
    cSimulation& operator=(const cSimulation&) = delete;
    ~cSimulation();

    static cSimulation *getActiveSimulation() { return activeSimulation; }
    static void setActiveSimulation(cSimulation *sim);
    cEnvir *getEnvir() const { return envir; }
    State getState() const { return state; }

    // Components and the network.
    int registerComponent(cComponent *component);
    // Ids a run in one process gives to modules that this process does not
    // build (those of other processes in a parallel run); the first of them.
    int reserveComponentIds(int count);
    // A component that takes one of the reserved ids, still free.
    void registerComponentAt(cComponent *component, int id);
    void deregisterComponent(cComponent *component);
    bool hasDeletedModules() const { return modulesDeleted; }
    unsigned long getNetworkChanges() const { return networkChanges; }
    int getLastComponentId() const { return components.size() - 1; }
    cComponent *getComponent(int id) const;
    cModule *getModule(int id) const;
    cModule *getSystemModule() const { return systemModule; }
    void setSystemModule(cModule *module);
    cModule *getModuleByPath(const char *path) const;
    cModule *findModuleByPath(const char *path) const;
    int getUniqueConnectionId() { return nextConnectionId++; }
    // Reports a created module and checks what the kernel cannot support.
    void moduleCreated(cModule *module);
    void connectionCreated(cGate *gate);
    void connectionRemoved() { ++networkChanges; }
    // Keeps what the network needs while it exists (parameter declarations,
    // evaluators); released after the network is deleted.
    void keepUntilNetworkDeleted(std::shared_ptr<void> resource) { networkResources.push_back(std::move(resource)); }

    // Random number generators: numRngs Mersenne Twisters seeded from the seed set.
    void setupRNGs(int numRngs, int seedSet);
    int getNumRNGs() const { return static_cast<int>(rngs.size()); }
    cRNG *getRNG(int k) const;

    // The run. Without an initializer, every component is initialised here.
    void callInitialize(cInitializer *initializer = nullptr);
    // Ends the run at `limit` (zero too), after the events of that time.
    void scheduleEndOfSimulation(SimTime limit);
    cEvent *takeNextEvent();
    void executeEvent(cEvent *event);
    // Runs events until none is left or the run ends; returns the reason.
    std::string run();
    void callFinish();
    void deleteNetwork();
    void setState(State s) { state = s; }

    SimTime getSimTime() const { return currentTime; }
    int64_t getEventNumber() const { return eventNumber; }
    // "t=2.5s, event #17": where the run is, as end and error messages say it.
    std::string describeMoment() const;
    cFutureEventSet *getFES() const;
    void insertEvent(cEvent *event);
    cEvent *removeEvent(cEvent *event);
    void deliver(cMessage *msg);

    // In a parallel run, where messages to remote modules go.
    cParsimPartition *getParsimPartition() const { return parsimPartition; }
    void setParsimPartition(cParsimPartition *partition) { parsimPartition = partition; }

    // The component whose code is running.
    cComponent *getContextComponent() const { return contextComponent; }
    cModule *getContextModule() const;
    void setContext(cComponent *component);

    // Notifications from messages, passed on when the environment asks for
    // them; inline, as every message copy and deletion asks.
    void messageCreated(cMessage *msg)
    {
        if (envir && envir->wantsMessageEvents)
            envir->messageCreated(msg);
    }
    void messageCloned(const cMessage *original, cMessage *clone)
    {
        if (envir && envir->wantsMessageEvents)
            envir->messageCloned(original, clone);
    }
    void messageDeleted(cMessage *msg)
    {
        if (envir && envir->wantsMessageEvents)
            envir->messageDeleted(msg);
    }
};

// Runs code in the context of a component and restores the previous context.
class cContextSwitcher
{
  private:
    cComponent *previous;

  public:
    explicit cContextSwitcher(cComponent *component);
    ~cContextSwitcher();
    cContextSwitcher(const cContextSwitcher&) = delete;
    cContextSwitcher& operator=(const cContextSwitcher&) = delete;
};

inline cSimulation *getSimulation() { return cSimulation::getActiveSimulation(); }
inline SimTime simTime() { return cSimulation::getActiveSimulation()->getSimTime(); }
cEnvir *getEnvir();

}  // namespace omnetpp

#endif
