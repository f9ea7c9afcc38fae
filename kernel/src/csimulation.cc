// The simulation and its event loop.
#include "omnetpp/csimulation.h"

#include <climits>
#include <cstring>

#include "omnetpp/cchannel.h"
#include "omnetpp/ccomponent.h"
#include "omnetpp/cenvir.h"
#include "omnetpp/ceventheap.h"
#include "omnetpp/cmersennetwister.h"
#include "omnetpp/cmessage.h"
#include "omnetpp/csimplemodule.h"
#include "internal/contextinfo.h"

namespace omnetpp {

cSimulation *cSimulation::activeSimulation = nullptr;

namespace {
// Ends the run when the simulation time limit is reached: it is scheduled at
// the limit with the lowest priority, so the events at the limit still run.
// It is an event of its own, numbered like any other, with no module.
class cEndSimulationEvent : public cEvent
{
  public:
    cEndSimulationEvent() : cEvent("endsimulation") {}
    void execute() override { throw cTerminationException("Simulation time limit reached -- at " + getSimulation()->describeMoment()); }
};
}  // namespace

cSimulation::cSimulation(cEnvir *environment) : envir(environment), fes(new cEventHeap()) { components.grow(1); }

cSimulation::~cSimulation()
{
    cSimulation *previous = activeSimulation;
    activeSimulation = this;
    deleteNetwork();
    activeSimulation = previous == this ? nullptr : previous;
}

void cSimulation::setActiveSimulation(cSimulation *sim)
{
    activeSimulation = sim;
    cOwnedObject::setDefaultOwner(nullptr);
}

int cSimulation::registerComponent(cComponent *component)
{
    int id = components.size();
    components.push_back(component);
    component->componentId = id;
    ++networkChanges;
    return id;
}

int cSimulation::reserveComponentIds(int count)
{
    int first = components.size();
    components.grow(first + count);
    return first;
}

void cSimulation::registerComponentAt(cComponent *component, int id)
{
    if (id <= 0 || id >= components.size() || components.get(id))
        throw cRuntimeError("Component id %d is not a reserved, free id", id);
    components.set(id, component);
    component->componentId = id;
    ++networkChanges;
}

void cSimulation::deregisterComponent(cComponent *component)
{
    int id = component->getId();
    if (id > 0 && id < components.size() && components.get(id) == component) {
        components.set(id, nullptr);
        ++networkChanges;
        if (component->isModule())
            modulesDeleted = true;
    }
    if (contextComponent == component)
        setContext(nullptr);
}

cComponent *cSimulation::getComponent(int id) const { return id > 0 && id < components.size() ? components.get(id) : nullptr; }

cModule *cSimulation::getModule(int id) const
{
    cComponent *component = getComponent(id);
    return component && component->isModule() ? static_cast<cModule *>(component) : nullptr;
}

void cSimulation::setSystemModule(cModule *module)
{
    systemModule = module;
    state = module ? SIM_NETWORKBUILT : SIM_NONETWORK;
}

cModule *cSimulation::findModuleByPath(const char *path) const
{
    if (!systemModule || !path)
        return nullptr;
    const char *rest = std::strchr(path, '.');
    std::string first = rest ? std::string(path, rest - path) : std::string(path);
    if (first != systemModule->getFullName())
        return nullptr;
    if (!rest)
        return systemModule;
    return systemModule->findModuleByPath(rest);
}

cModule *cSimulation::getModuleByPath(const char *path) const
{
    cModule *module = findModuleByPath(path);
    if (!module)
        throw cRuntimeError("No module at path \"%s\"", path ? path : "");
    return module;
}

void cSimulation::moduleCreated(cModule *module)
{
    if (module->asksForCoroutineStack())
        throw cRuntimeError(module, "the module asks for a coroutine stack: activity() is not supported, use handleMessage()");
    if (envir)
        envir->moduleCreated(module);
}

void cSimulation::connectionCreated(cGate *gate)
{
    ++networkChanges;
    if (envir)
        envir->connectionCreated(gate);
}

void cSimulation::setupRNGs(int numRngs, int seedSet)
{
    rngs.clear();
    for (int i = 0; i < numRngs; ++i) {
        auto rng = std::make_unique<cMersenneTwister>();
        rng->initialize(seedSet, i, numRngs);
        rngs.push_back(std::move(rng));
    }
}

cRNG *cSimulation::getRNG(int k) const
{
    if (k < 0 || k >= static_cast<int>(rngs.size()))
        throw cRuntimeError("Random number generator %d does not exist (num-rngs is %d)", k, static_cast<int>(rngs.size()));
    return rngs[k].get();
}

// Stage by stage over the whole network: stage k runs in every module before
// stage k+1 runs in any. Within a stage every channel of the network comes
// first, so that sends made during initialisation see their delays; then the
// modules, each compound module before its submodules.
void cSimulation::callInitialize(cInitializer *initializer)
{
    if (!systemModule)
        throw cRuntimeError("No network to initialize");
    bool moreStages = true;
    for (int stage = 0; moreStages; ++stage) {
        moreStages = false;
        if (!initializer || !initializer->repeatStage(stage, moreStages)) {
            initializeChannelsStage(systemModule, stage, moreStages, initializer);
            initializeStage(systemModule, stage, moreStages, initializer);
        }
        if (initializer)
            moreStages = initializer->stageDone(stage, moreStages);
    }
    state = SIM_INITIALIZED;
}

namespace {
void initializeComponentStage(cComponent *component, int stage, bool& moreStages, cInitializer *initializer)
{
    if (initializer)
        initializer->initializeStage(component, stage, moreStages);
    else
        component->callInitializeStage(stage, moreStages);
}

// The channels of the connections that start at the given halves of a module's gates.
void initializeChannelsOf(cModule *module, cGate::Type half, int stage, bool& moreStages, cInitializer *initializer)
{
    if (!module->hasChannels())
        return;
    for (int i = 0; i < module->getNumGateDescs(); ++i) {
        const cGate::Desc& desc = module->getGateDesc(i);
        cGate *halves = half == cGate::OUTPUT ? desc.outputGates : desc.inputGates;
        if (!halves)
            continue;
        int count = desc.isVector() ? desc.size : 1;
        for (int k = 0; k < count; ++k)
            if (cChannel *channel = halves[k].getChannel())
                initializeComponentStage(channel, stage, moreStages, initializer);
    }
}
}  // namespace

// Connections inside a module start at its input gates or at its submodules' output gates.
void cSimulation::initializeChannelsStage(cModule *module, int stage, bool& moreStages, cInitializer *initializer)
{
    initializeChannelsOf(module, cGate::INPUT, stage, moreStages, initializer);
    for (int i = 0; i < module->getNumSubmodules(); ++i)
        initializeChannelsOf(module->getSubmoduleAt(i), cGate::OUTPUT, stage, moreStages, initializer);
    for (int i = 0; i < module->getNumSubmodules(); ++i)
        initializeChannelsStage(module->getSubmoduleAt(i), stage, moreStages, initializer);
}

// Submodules and reserved ids come in the order of their ids, as the
// modules of a run in one process.
void cSimulation::initializeStage(cModule *module, int stage, bool& moreStages, cInitializer *initializer)
{
    initializeComponentStage(module, stage, moreStages, initializer);
    int numReserved = initializer ? module->getNumReservedIdRanges() : 0;
    int r = 0;
    auto reachReserved = [&](int beforeId) {
        for (; r < numReserved && module->getReservedIdRange(r).firstId < beforeId; ++r)
            initializer->reservedIdsReached(module->getReservedIdRange(r).firstId, stage, moreStages);
    };
    for (int i = 0; i < module->getNumSubmodules(); ++i) {
        cModule *sub = module->getSubmoduleAt(i);
        reachReserved(sub->getId());
        initializeStage(sub, stage, moreStages, initializer);
    }
    reachReserved(INT_MAX);
}

void cSimulation::scheduleEndOfSimulation(SimTime limit)
{
    if (endEvent)
        fes->remove(endEvent);
    delete endEvent;
    endEvent = nullptr;
    endEvent = new cEndSimulationEvent();
    endEvent->setSchedulingPriority(SHRT_MAX);
    endEvent->setArrivalTime(limit);
    fes->insert(endEvent);
}

cFutureEventSet *cSimulation::getFES() const { return fes.get(); }

std::string cSimulation::describeMoment() const { return "t=" + currentTime.str() + "s, event #" + std::to_string(eventNumber); }

void cSimulation::insertEvent(cEvent *event)
{
    if (event->getArrivalTime() < currentTime)
        throw cRuntimeError("Cannot schedule (%s)%s to the past (t=%s, now %s)", event->getClassName(), event->getName(),
                            event->getArrivalTime().str().c_str(), currentTime.str().c_str());
    fes->insert(event);
    if (envir && envir->wantsMessageEvents && event->isMessage())
        envir->messageScheduled(static_cast<cMessage *>(event));
}

cEvent *cSimulation::removeEvent(cEvent *event)
{
    cEvent *removed = fes->remove(event);
    if (removed && envir && envir->wantsMessageEvents && removed->isMessage())
        envir->messageCancelled(static_cast<cMessage *>(removed));
    return removed;
}

cEvent *cSimulation::takeNextEvent()
{
    cEvent *event = fes->removeFirst();
    if (!event)
        return nullptr;
    currentTime = event->getArrivalTime();
    return event;
}

void cSimulation::executeEvent(cEvent *event)
{
    state = SIM_RUNNING;
    ++eventNumber;
    if (envir)
        envir->simulationEvent(event);
    event->execute();
    setContext(nullptr);
}

std::string cSimulation::run()
{
    try {
        while (cEvent *event = takeNextEvent())
            executeEvent(event);
    }
    catch (const cTerminationException& e) {
        setContext(nullptr);
        state = SIM_TERMINATED;
        return e.what();
    }
    state = SIM_TERMINATED;
    return "No more events";
}

// Modules are deleted only when the network is torn down, after the last
// event, so the target a message was sent to still exists when it arrives.
void cSimulation::deliver(cMessage *msg)
{
    cModule *module = msg->targetModule;
    if (!module || !module->isSimple()) {
        delete msg;  // it was scheduled for no simple module
        return;
    }
    auto simple = static_cast<cSimpleModule *>(module);
    setContext(simple);
    simple->deliver(msg);
}

void cSimulation::callFinish()
{
    if (!systemModule)
        return;
    systemModule->callFinishRecursively();
    setContext(nullptr);
    state = SIM_FINISHCALLED;
}

void cSimulation::deleteNetwork()
{
    setContext(nullptr);
    if (endEvent) {
        fes->remove(endEvent);
        delete endEvent;
        endEvent = nullptr;
    }
    // Modules go first: their destructors may cancel and delete their own
    // scheduled messages (cancelAndDelete(timer) is the usual idiom). What is
    // still scheduled afterwards belongs to nobody but the event set.
    delete systemModule;
    systemModule = nullptr;
    while (cEvent *event = fes->removeFirst())
        delete event;
    components.clear();
    components.grow(1);
    modulesDeleted = false;
    networkResources.clear();
    state = SIM_NONETWORK;
}

cModule *cSimulation::getContextModule() const
{
    return contextComponent && contextComponent->isModule() ? static_cast<cModule *>(contextComponent) : nullptr;
}

void cSimulation::setContext(cComponent *component)
{
    contextComponent = component;
    cOwnedObject::setDefaultOwner(component);
}

cContextSwitcher::cContextSwitcher(cComponent *component)
{
    cSimulation *sim = cSimulation::getActiveSimulation();
    previous = sim ? sim->getContextComponent() : nullptr;
    if (sim)
        sim->setContext(component);
}

cContextSwitcher::~cContextSwitcher()
{
    if (cSimulation *sim = cSimulation::getActiveSimulation())
        sim->setContext(previous);
}

cEnvir *getEnvir()
{
    cSimulation *sim = cSimulation::getActiveSimulation();
    return sim ? sim->getEnvir() : nullptr;
}

namespace internal {
ContextInfo currentContext()
{
    ContextInfo info;
    cSimulation *sim = cSimulation::getActiveSimulation();
    cComponent *component = sim ? sim->getContextComponent() : nullptr;
    if (!component)
        return info;
    info.moduleId = component->getId();
    info.fullPath = component->getFullPath();
    info.className = component->getClassName();
    return info;
}
}  // namespace internal

}  // namespace omnetpp
