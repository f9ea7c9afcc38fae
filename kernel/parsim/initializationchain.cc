// Handing the generators' state on during initialisation.
#include "parsim/initializationchain.h"

#include <optional>
#include <utility>

#include "omnetpp/cexception.h"
#include "omnetpp/cmodule.h"
#include "parsim/generatorstate.h"
#include "parsim/partitioning.h"

namespace omnetpp {
namespace parsim {

namespace {
// The process of the first simple module in initialisation order (each
// module before its submodules, which come in the order of their ids, ids
// reserved for modules not built here among them); -1 when there is none.
int firstOwnerBelow(const cModule *module, const Partitioning& partitioning)
{
    if (module->isSimple())
        return partitioning.getPartitionOfId(module->getId());
    int firstReserved = module->getNumReservedIdRanges() > 0 ? module->getReservedIdRange(0).firstId : -1;
    for (int i = 0; i < module->getNumSubmodules(); ++i) {
        const cModule *sub = module->getSubmoduleAt(i);
        if (firstReserved >= 0 && firstReserved < sub->getId())
            break;
        if (int owner = firstOwnerBelow(sub, partitioning); owner >= 0)
            return owner;
    }
    return firstReserved >= 0 ? partitioning.getPartitionOfId(firstReserved) : -1;
}
}  // namespace

constexpr int END_OF_STAGE = -1;

// How many of its modules a process initialises between two looks for the
// state it owes on: long enough for a look not to cost, short enough for
// the next process not to wait.
constexpr int MODULES_BETWEEN_LOOKS = 64;

InitializationChain::InitializationChain(cSimulation& simulation, const Partitioning& partitions, cNullMessageProtocol& sync, int process)
    : sim(simulation), partitioning(partitions), protocol(sync), procId(process)
{
    firstOwner = firstOwnerBelow(sim.getSystemModule(), partitioning);
    drawsSeenFirst = clibrary::whyNotWatched().empty();
    beginStage();
}

// A chain left by an error leaves no stream waiting for it.
InitializationChain::~InitializationChain() { setGeneratorsElsewhere(sim, nullptr, nullptr); }

void InitializationChain::beginStage()
{
    holding = procId == firstOwner;
    lastOwner = -1;
    lastStepOwner = -1;
    changesAtStageStart = sim.getNetworkChanges();
    moreStagesSeen = false;
    stageEnded = false;
    if (!holding && drawsSeenFirst)
        setGeneratorsElsewhere(sim, this, this);
}

// A draw while the state is elsewhere: the state of the run of modules
// being initialised, after the state owed on for the runs before it.
// Compound modules and channels do not wait: their draw is an error,
// reported after their initialize().
void InitializationChain::fetchState()
{
    if (everywhere)
        return;
    while (!holding) {
        cNullMessageProtocol::InitToken token = protocol.awaitInitToken(stage, false);
        tokenArrived(token);
    }
}

void InitializationChain::fetchCLibraryState() noexcept
{
    try {
        fetchState();
    }
    catch (...) {
        cLibraryFailure = std::current_exception();
    }
}

void InitializationChain::tokenArrived(cNullMessageProtocol::InitToken& token)
{
    bool more = token.moreStages || moreStagesSeen;
    if (owedTo.empty()) {
        installGenerators(sim, token.generators);
        holding = true;
        moreStagesSeen = more;
        return;
    }
    int to = owedTo.front();
    owedTo.pop_front();
    handOn(to, more, token.generators);
    if (to == END_OF_STAGE)
        installGenerators(sim, token.generators);
}

void InitializationChain::handOn(int to, bool moreStages, const std::vector<char>& generators)
{
    if (to != END_OF_STAGE) {
        protocol.sendInitToken(to, {stage, false, moreStages, generators});
        return;
    }
    protocol.announceStageEnd({stage, true, moreStages, generators});
    stageEnded = true;
    moreAfterStage = moreStages;
}

void InitializationChain::lookForTokens()
{
    modulesSinceLook = 0;
    while (!owedTo.empty()) {
        std::optional<cNullMessageProtocol::InitToken> token = protocol.arrivedInitToken(stage);
        if (!token)
            return;
        tokenArrived(*token);
    }
}

// The runs of modules change where the next module's process is another.
void InitializationChain::ownerReached(int owner)
{
    if (owner == lastOwner)
        return;
    if (lastOwner == procId) {
        if (holding) {
            handOn(owner, moreStagesSeen, captureGenerators(sim));
            holding = false;
            if (drawsSeenFirst && owner != END_OF_STAGE)
                setGeneratorsElsewhere(sim, this, this);
        } else {
            owedTo.push_back(owner);
            lookForTokens();
        }
    }
    lastOwner = owner;
    if (owner == procId && !drawsSeenFirst)
        fetchState();
}

void InitializationChain::initializeEverywhere(cComponent *component, int stage, bool& moreStages)
{
    if (stage >= component->callNumInitStages())
        return;
    DrawMark before = markGenerators(sim);
    everywhere = true;
    component->callInitializeStage(stage, moreStages);
    everywhere = false;
    moreStagesSeen = moreStagesSeen || moreStages;
    if (markGenerators(sim) != before)
        throw cRuntimeError(component, "drew random numbers in initialize(): in a parallel run every process initialises the "
                                       "compound modules and channels, so they must not draw (only simple modules may); "
                                       "draw in a simple module, or run with --parallel-simulation=false");
}

void InitializationChain::initializeStage(cComponent *component, int stage, bool& moreStages)
{
    if (!component->isModule() || !static_cast<cModule *>(component)->isSimple()) {
        initializeEverywhere(component, stage, moreStages);
        componentMet(component);
        return;
    }
    int owner = partitioning.getPartitionOfId(component->getId());
    runMet(owner);
    ownerReached(owner);
    if (owner != procId)
        return;
    component->callInitializeStage(stage, moreStages);
    componentMet(component);
    moreStagesSeen = moreStagesSeen || moreStages;
    if (cLibraryFailure)
        std::rethrow_exception(std::exchange(cLibraryFailure, nullptr));
    if (!owedTo.empty() && ++modulesSinceLook >= MODULES_BETWEEN_LOOKS)
        lookForTokens();
}

// Modules not built here are another process's: only the first of them
// can be the next to hold the state.
void InitializationChain::reservedIdsReached(int firstId, int, bool moreStages)
{
    moreStagesSeen = moreStagesSeen || moreStages;
    int owner = partitioning.getPartitionOfId(firstId);
    runMet(owner);
    ownerReached(owner);
}

void InitializationChain::runMet(int owner)
{
    if (owner == lastStepOwner)
        return;
    nextSteps.push_back({nullptr, owner});
    lastStepOwner = owner;
}

void InitializationChain::componentMet(cComponent *component)
{
    if (stage + 1 < component->callNumInitStages())
        nextSteps.push_back({component, -1});
}

bool InitializationChain::repeatStage(int, bool& moreStages)
{
    if (!stepsComplete || sim.getNetworkChanges() != changesAtStageStart)
        return false;
    std::vector<Step> previous = std::move(steps);
    for (const Step& step : previous) {
        if (step.component) {
            initializeStage(step.component, stage, moreStages);
        } else {
            runMet(step.owner);
            ownerReached(step.owner);
        }
    }
    return true;
}

// The state owed on is handed on before the stage's end can come.
bool InitializationChain::stageDone(int, bool moreStagesHere)
{
    if (firstOwner < 0)
        return moreStagesHere;
    moreStagesSeen = moreStagesSeen || moreStagesHere;
    ownerReached(END_OF_STAGE);
    while (!owedTo.empty()) {
        cNullMessageProtocol::InitToken token = protocol.awaitInitToken(stage, false);
        tokenArrived(token);
    }
    if (!stageEnded) {
        cNullMessageProtocol::InitToken token = protocol.awaitInitToken(stage, true);
        installGenerators(sim, token.generators);
        moreAfterStage = token.moreStages;
    }
    stepsComplete = sim.getNetworkChanges() == changesAtStageStart;
    steps = std::move(nextSteps);
    nextSteps.clear();
    ++stage;
    beginStage();
    return moreAfterStage;
}

}  // namespace parsim
}  // namespace omnetpp
