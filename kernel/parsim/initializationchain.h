// Initialisation of a parallel run in the order of a run in one process,
// each process initialising only its own simple modules. The modules of a
// stage, in that order, fall into runs of consecutive modules of one
// process; the generators' state goes from the process of a run to the
// process of the next, and the last one sends it to every process at the
// end of the stage, with whether another stage follows; so every process
// continues from the state a run in one process has after initialisation.
//
// Only a draw needs the state: a process initialises its modules without
// waiting, and the first draw from a stream or from the C library's
// generator while the state is elsewhere waits for it. A run of modules
// passed without the state owes the state on: when it arrives for that
// run, it goes straight to the process of the next one. Where calls to the
// C library's generator cannot all be seen before they draw, a process
// instead takes the state before each run of its modules, as a strict chain.
//
// The stages after the first go over what the stage before met, without a
// walk of the network: the components that have more stages and where the
// runs of modules change, in order. A component or connection made or
// removed since makes the stage walk the network again.
//
// Compound modules and channels exist in every process and are initialised
// in every process; a draw there would be drawn by each process instead of
// once, so it is an error naming the component.
#ifndef OMNETPP_PARSIM_INITIALIZATIONCHAIN_H
#define OMNETPP_PARSIM_INITIALIZATIONCHAIN_H

#include <deque>
#include <exception>
#include <vector>

#include "omnetpp/crng.h"
#include "omnetpp/csimulation.h"
#include "parsim/clibrarygenerator.h"
#include "parsim/cnullmessageprotocol.h"

namespace omnetpp {
namespace parsim {

class Partitioning;

class InitializationChain : public cInitializer, private cRNGStateSource, private CLibraryStateSource
{
  private:
    cSimulation& sim;
    const Partitioning& partitioning;
    cNullMessageProtocol& protocol;
    int procId;
    int firstOwner;       // the process of the first simple module; -1 when there is none
    bool drawsSeenFirst;  // every draw asks for the state before it takes a number
    int stage = 0;
    bool holding = false;  // this process has the generators' state of the run in one process
    int lastOwner = -1;    // the process of the last module met in this stage's order
    bool moreStagesSeen = false;
    // Of this process's runs passed without the state, in order: the
    // process the state goes to after each (END_OF_STAGE after the last run).
    std::deque<int> owedTo;
    int modulesSinceLook = 0;
    bool stageEnded = false;
    bool moreAfterStage = false;
    bool everywhere = false;             // a compound module or channel is being initialised
    std::exception_ptr cLibraryFailure;  // of a wait for the state within a call to the C library
    // What the next stage goes over: a component that has more stages, or
    // (component null) where the next modules are another process's.
    struct Step
    {
        cComponent *component;
        int owner;
    };
    std::vector<Step> steps;      // of the stage before
    std::vector<Step> nextSteps;  // met in this stage
    int lastStepOwner = -1;
    unsigned long changesAtStageStart = 0;  // cSimulation::getNetworkChanges()
    bool stepsComplete = false;             // nothing was made or removed in the network while they were met

    void beginStage();
    void initializeEverywhere(cComponent *component, int stage, bool& moreStages);
    void ownerReached(int owner);
    void runMet(int owner);
    void componentMet(cComponent *component);
    void handOn(int to, bool moreStages, const std::vector<char>& generators);
    void tokenArrived(cNullMessageProtocol::InitToken& token);
    void lookForTokens();
    void fetchState() override;
    void fetchCLibraryState() noexcept override;

  public:
    InitializationChain(cSimulation& sim, const Partitioning& partitioning, cNullMessageProtocol& protocol, int procId);
    ~InitializationChain() override;
    InitializationChain(const InitializationChain&) = delete;
    InitializationChain& operator=(const InitializationChain&) = delete;
    void initializeStage(cComponent *component, int stage, bool& moreStages) override;
    void reservedIdsReached(int firstId, int stage, bool moreStages) override;
    bool repeatStage(int stage, bool& moreStages) override;
    bool stageDone(int stage, bool moreStagesHere) override;
};

}  // namespace parsim
}  // namespace omnetpp

#endif
