// Which process each simple module of a parallel run lives in (its
// partition-id), and what follows from it: the modules of other processes
// are built as placeholders, and the delays of the links between partitions
// give the lookahead of each pair. A link between
// partitions without a positive delay is rejected at the line that made it.
#ifndef OMNETPP_PARSIM_PARTITIONING_H
#define OMNETPP_PARSIM_PARTITIONING_H

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "ned/builder/connectionobserver.h"
#include "ned/builder/moduleplacement.h"
#include "omnetpp/simtime.h"
#include "parsim/partitionidentries.h"

namespace omnetpp {

class cModule;

namespace config {
class RunConfiguration;
}

namespace parsim {

class Partitioning : public ned::ConnectionObserver, public ned::ModulePlacement
{
  private:
    PartitionIdEntries partitionIds;
    int numPartitions;
    int procId;
    std::vector<int> partitionById;  // by module id; -1 not yet looked up
    // Zero-delay connections that start or end at a compound module's gate:
    // only their whole path tells whether they cross partitions.
    std::unordered_map<const cGate *, ned::SourceLoc> openEnded;
    // lookahead[from][to]: the smallest delay of a link between the two; -1 for none.
    std::vector<std::vector<SimTime>> lookahead;

    void checkPathsFrom(cModule *module);
    int checkedPartition(std::optional<long long> configured, const std::string& fullPath) const;

  public:
    Partitioning(const config::RunConfiguration& run, int numPartitions, int procId);

    // The partition of a simple module; a ConfigError when it has none or
    // one outside the run's processes.
    int partitionOf(cModule *module);
    int partitionOf(int moduleId, const std::string& fullPath);
    bool isElsewhere(int id, const std::string& fullPath) override { return partitionOf(id, fullPath) != procId; }
    std::vector<ElementRun> placeVector(int firstId, const std::string& parentPath, const std::string& name, int size) override;
    cModule *createPlaceholder(const char *className) override;
    // The partition of a simple module looked up before.
    int getPartitionOfId(int moduleId) const { return partitionById[moduleId]; }
    void connected(cGate *from, cGate *to, cChannel *channel, const ned::SourceLoc& where) override;
    // After building: silences the placeholders' logs and finds the
    // lookaheads (and the remaining links without delay).
    void networkBuilt(cModule *network);
    // The smallest delay of the links from one partition to another; -1 for none.
    SimTime getLookahead(int from, int to) const { return lookahead[from][to]; }
};

}  // namespace parsim
}  // namespace omnetpp

#endif
