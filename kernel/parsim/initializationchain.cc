// Handing the generators' state on during initialisation.
#include "parsim/initializationchain.h"

#include <vector>

#include "omnetpp/cexception.h"
#include "omnetpp/cmodule.h"
#include "parsim/cnullmessageprotocol.h"
#include "parsim/generatorstate.h"
#include "parsim/partitioning.h"

namespace omnetpp {
namespace parsim {

namespace {
// In initialisation order: each module before its submodules.
cModule *firstSimpleModule(cModule *network)
{
    std::vector<cModule *> stack{network};
    while (!stack.empty()) {
        cModule *module = stack.back();
        stack.pop_back();
        if (module->isSimple())
            return module;
        for (int i = module->getNumSubmodules() - 1; i >= 0; --i)
            stack.push_back(module->getSubmoduleAt(i));
    }
    return nullptr;
}
}  // namespace

InitializationChain::InitializationChain(cSimulation& simulation, const Partitioning& partitions, cNullMessageProtocol& sync, int process)
    : sim(simulation), partitioning(partitions), protocol(sync), procId(process)
{
    cModule *first = firstSimpleModule(sim.getSystemModule());
    firstOwner = first ? partitioning.getPartitionOfId(first->getId()) : -1;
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
        if (holding) {
            protocol.sendInitToken(owner, {stage, false, moreStages, captureGenerators(sim)});
            holding = false;
        }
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
