// Initialisation of a parallel run in the order of a run in one process,
// each process initialising only its own simple modules. The modules of a
// stage, in that order, fall into runs of consecutive modules of one
// process; the process of a run receives the generators' state from the
// process of the run before, initialises its modules and hands the state on
// to the next. The last one sends it to every process at the end of the
// stage, with whether another stage follows; so every process continues
// from the state a run in one process has after initialisation.
//
// Compound modules and channels exist in every process and are initialised
// in every process; a draw there would be drawn by each process instead of
// once, so it is an error naming the component.
#ifndef OMNETPP_PARSIM_INITIALIZATIONCHAIN_H
#define OMNETPP_PARSIM_INITIALIZATIONCHAIN_H

#include "omnetpp/csimulation.h"

namespace omnetpp {
namespace parsim {

class cNullMessageProtocol;
class Partitioning;

class InitializationChain : public cInitializer
{
  private:
    cSimulation& sim;
    const Partitioning& partitioning;
    cNullMessageProtocol& protocol;
    int procId;
    int firstOwner;  // the process of the first simple module; -1 when there is none
    bool holding;    // this process has the generators' state of the run in one process

    void initializeEverywhere(cComponent *component, int stage, bool& moreStages);
    void handOnTo(int owner, int stage, bool moreStages);

  public:
    InitializationChain(cSimulation& sim, const Partitioning& partitioning, cNullMessageProtocol& protocol, int procId);
    void initializeStage(cComponent *component, int stage, bool& moreStages) override;
    void reservedIdsReached(int firstId, int stage, bool moreStages) override;
    bool stageDone(int stage, bool moreStagesHere) override;
};

}  // namespace parsim
}  // namespace omnetpp

#endif
