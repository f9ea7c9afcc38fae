// This process's part of a parallel run, as configured by
// parallel-simulation, parsim-communications-class,
// parsim-synchronization-class and the modules' partition-id.
#ifndef OMNETPP_PARSIM_PARALLELRUN_H
#define OMNETPP_PARSIM_PARALLELRUN_H

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/runconfiguration.h"
#include "parsim/cnullmessageprotocol.h"
#include "parsim/cparsimcommunications.h"
#include "parsim/partitioning.h"
#include "parsim/scalarfilemerge.h"
#include "results/runheader.h"

namespace omnetpp {

class cModule;
class cSimulation;

namespace parsim {

// A process's own result file, and the name of the run's merge.
struct ResultFileNames
{
    std::string own;
    std::string merged;
};

class ParallelRun
{
  private:
    std::unique_ptr<cParsimCommunications> communications;
    Partitioning partitioning;
    cNullMessageProtocol protocol;

    std::vector<std::string> notes;

    ParallelRun(const config::RunConfiguration& run, std::unique_ptr<cParsimCommunications> communications);
    void applyOptions(const config::RunConfiguration& run);

  public:
    // None when the run is not parallel; a ConfigError when it cannot be.
    static std::unique_ptr<ParallelRun> createIfRequested(const config::RunConfiguration& run);
    // For a parallel run, process 0's stamp (date and process id), which
    // every process takes, so that their result files name one run; none
    // when the run is not parallel or cannot be (createIfRequested says why).
    static std::optional<config::RunStamp> sharedStamp(const config::RunConfiguration& run);

    int getProcId() const { return communications->getProcId(); }
    // What the run's environment shows at the start: the parsim options set
    // that have no effect in this kernel, and why.
    const std::vector<std::string>& optionNotes() const { return notes; }
    int getNumPartitions() const { return communications->getNumPartitions(); }
    ned::ConnectionObserver *connectionObserver() { return &partitioning; }
    ned::ModulePlacement *modulePlacement() { return &partitioning; }
    // Checks the links between processes and starts the protocol; before initialisation.
    void networkBuilt(cSimulation& sim);
    // Building failed here with an error the run's environment reports:
    // the other processes, which may wait for this one, stop too.
    void setUpFailed();
    // Initialises this process's modules, drawing what a run in one process
    // draws for them (see InitializationChain).
    void initializeNetwork(cSimulation& sim);
    cNullMessageProtocol& synchronization() { return protocol; }
    // Every process calls it once it has called finish() and written its
    // result files, or failed at it: no process waits for the scalar files
    // of one that failed. Throws cRemoteErrorException when another did.
    void agreeOnFinish(bool succeeded);
    // Every process calls it once its own result files (if any) are
    // written: process 0 writes their merges under the configured names,
    // the scalars one process would have written for the whole network and
    // the vectors (with the merge's index; the run's header is the merged
    // scalars'). When a process cannot, every process ends with its error
    // (the others with cRemoteErrorException).
    void mergeResultFiles(const ScalarFilePart& ownScalars, const MergedScalarFile& scalars, const ResultFileNames& vectors,
                          cModule *network);
};

}  // namespace parsim
}  // namespace omnetpp

#endif
