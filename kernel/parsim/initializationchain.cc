// Handing the generators' state on during initialisation.
#include "parsim/initializationchain.h"

#include "omnetpp/cexception.h"
#include "omnetpp/cmodule.h"
#include "parsim/cnullmessageprotocol.h"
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

InitializationChain::InitializationChain(cSimulation& simulation, const Partitioning& partitions, cNullMessageProtocol& sync, int process)
    : sim(simulation), partitioning(partitions), protocol(sync), procId(process)
{
    firstOwner = firstOwnerBelow(sim.getSystemModule(), partitioning);
    holding = procId == firstOwner;
}

void InitializationChain::initializeEverywhere(cComponent *component, int stage, bool& moreStages)
{
    if (stage >= component->callNumInitStages())
        return;
    DrawMark before = markGenerators(sim);
    component->callInitializeStage(stage, moreStages);
    if (markGenerators(sim) != before)
        throw cRuntimeError(component, "drew random numbers in initialize(): in a parallel run every process initialises the "
                                       "compound modules and channels, so they must not draw (only simple modules may); "
                                       "draw in a simple module, or run with --parallel-simulation=false");
}

void InitializationChain::initializeStage(cComponent *component, int stage, bool& moreStages)
{
    if (!component->isModule() || !static_cast<cModule *>(component)->isSimple()) {
        initializeEverywhere(component, stage, moreStages);
        return;
    }
    int owner = partitioning.getPartitionOfId(component->getId());
    if (owner != procId) {
        handOnTo(owner, stage, moreStages);
        return;
    }
    if (!holding) {
        cNullMessageProtocol::InitToken token = protocol.awaitInitToken(stage, false);
        installGenerators(sim, token.generators);
        moreStages = moreStages || token.moreStages;
        holding = true;
    }
    component->callInitializeStage(stage, moreStages);
}

// Modules not built here are another process's: only the first of them
// can be the next to hold the state.
void InitializationChain::reservedIdsReached(int firstId, int stage, bool moreStages)
{
    handOnTo(partitioning.getPartitionOfId(firstId), stage, moreStages);
}

void InitializationChain::handOnTo(int owner, int stage, bool moreStages)
{
    if (!holding)
        return;
    protocol.sendInitToken(owner, {stage, false, moreStages, captureGenerators(sim)});
    holding = false;
}

bool InitializationChain::stageDone(int stage, bool moreStagesHere)
{
    if (firstOwner < 0)
        return moreStagesHere;
    bool more = moreStagesHere;
    if (holding) {
        protocol.announceStageEnd({stage, true, moreStagesHere, captureGenerators(sim)});
    } else {
        cNullMessageProtocol::InitToken token = protocol.awaitInitToken(stage, true);
        installGenerators(sim, token.generators);
        more = token.moreStages;
    }
    holding = procId == firstOwner;
    return more;
}

}  // namespace parsim
}  // namespace omnetpp
