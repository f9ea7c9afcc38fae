// Partition ids, remote modules and lookaheads.
#include "parsim/partitioning.h"

#include <algorithm>

#include "omnetpp/cchannel.h"
#include "omnetpp/cgate.h"
#include "omnetpp/cmodule.h"
#include "config/configerror.h"
#include "ned/nederror.h"
#include "parsim/cplaceholdermodule.h"

namespace omnetpp {
namespace parsim {

namespace {
// Decides which process each simple module belongs to and works out how far the processes may run
// ahead of each other. Ids are settled while the network is built, by placeVector for whole
// vectors and by partitionOf for single modules, and are kept by module id. Meanwhile connected
// refuses direct links between partitions without a delay, and remembers delay-less pieces that
// touch a compound module. Once the network stands, networkBuilt follows each complete path, adds
// up its delays and keeps the smallest per pair of partitions as the lookahead. A missing channel,
// or one without a delay parameter, counts as zero delay.
SimTime delayOf(const cChannel *channel)
{
    if (!channel || !channel->hasPar("delay"))
        return SimTime();
    return channel->par("delay");
}

std::string linkText(const cGate *from, const cGate *to) { return from->getFullPath() + " --> " + to->getFullPath(); }

// Shared by the check of a single connection and that of a whole path; for a path, from and to are
// its two ends and not the piece without a delay.
std::string crossingError(const cGate *from, const cGate *to, int fromPartition, int toPartition)
{
    return "the connection " + linkText(from, to) + " links partition " + std::to_string(fromPartition) + " to partition " +
           std::to_string(toPartition) +
           " without a positive delay: a link between partitions needs a delay, which is what lets the processes run "
           "ahead of each other (the lookahead); give it a channel with a delay, or put both modules in one partition "
           "(an entity and its service node must always share a partition)";
}
}  // namespace

// A lookahead of raw value -1 means that no link from the one partition to the other has been
// found; real entries are positive. The first index is the sending partition, the second the
// receiving one.
Partitioning::Partitioning(const config::RunConfiguration& runConfiguration, int partitions, int process)
    : partitionIds(runConfiguration), numPartitions(partitions), procId(process),
      lookahead(partitions, std::vector<SimTime>(partitions, SimTime::fromRaw(-1)))
{}

// The full path is built only when the id has not been decided yet.
int Partitioning::partitionOf(cModule *module)
{
    int id = module->getId();
    if (id < static_cast<int>(partitionById.size()) && partitionById[id] >= 0)
        return partitionById[id];
    return partitionOf(id, module->getFullPath());
}

int Partitioning::partitionOf(int id, const std::string& fullPath)
{
    if (id >= static_cast<int>(partitionById.size()))
        partitionById.resize(id + 1, -1);
    // The reference is taken after the resize, which could move the elements. If the look-up
    // throws, the entry stays at -1, that is, undecided.
    int& partition = partitionById[id];
    if (partition < 0)
        partition = checkedPartition(partitionIds.partitionIdOf(fullPath), fullPath);
    return partition;
}

int Partitioning::checkedPartition(std::optional<long long> configured, const std::string& fullPath) const
{
    config::SourceLocation configuration{"configuration", 0};
    if (!configured)
        throw config::ConfigError(configuration, "module " + fullPath +
                                                     " has no partition-id: in a parallel run every simple module needs one, "
                                                     "e.g. **.partition-id = 0");
    // Compared as long long before the cast below, so a large configured number cannot shrink into
    // a valid one. With 4 processes, 0 to 3 pass.
    if (*configured < 0 || *configured >= numPartitions)
        throw config::ConfigError(configuration, "partition-id " + std::to_string(*configured) + " of module " + fullPath +
                                                     " is outside the run's " + std::to_string(numPartitions) + " processes (0.." +
                                                     std::to_string(numPartitions - 1) + ")");
    return static_cast<int>(*configured);
}

// A run of elements that one entry answers for is decided at once, without
// the elements' paths; the others element by element.
std::vector<ned::ModulePlacement::ElementRun> Partitioning::placeVector(int firstId, const std::string& parentPath, const std::string& name,
                                                                        int size)
{
    // Makes room for the whole vector first, because the code below writes by index without
    // checking the size.
    if (firstId + size > static_cast<int>(partitionById.size()))
        partitionById.resize(firstId + size, -1);
    std::vector<PartitionIdEntries::IndexRun> runs = partitionIds.vectorRuns(parentPath, name, size);
    std::vector<ElementRun> placed;
    // Records the partition and opens a new run only when an element changes between this process
    // and elsewhere. In process 1, partitions 0, 2, 1, 1 give two runs: from 0 elsewhere, from 2
    // here; 0 and 2 need no separation.
    auto place = [&](int index, int partition) {
        partitionById[firstId + index] = partition;
        bool elsewhere = partition != procId;
        if (placed.empty() || placed.back().elsewhere != elsewhere)
            placed.push_back(ElementRun{index, elsewhere});
    };
    auto pathOf = [&](int index) { return parentPath + "." + name + "[" + std::to_string(index) + "]"; };
    for (std::size_t r = 0; r < runs.size(); ++r) {
        int first = static_cast<int>(runs[r].first);
        // A run ends where the next one starts, the last at the size of the vector.
        int end = r + 1 < runs.size() ? static_cast<int>(runs[r + 1].first) : size;
        if (!runs[r].value) {
            for (int i = first; i < end; ++i)
                place(i, partitionOf(firstId + i, pathOf(i)));
            continue;
        }
        // One check does for the run, as its elements share the value; an error names the first of
        // them.
        int partition = checkedPartition(runs[r].value, pathOf(first));
        place(first, partition);
        // Only the first element goes through place: the rest have the same partition and cannot
        // start another run, so filling in their ids is enough.
        std::fill(partitionById.begin() + firstId + first, partitionById.begin() + firstId + end, partition);
    }
    return placed;
}

void Partitioning::connected(cGate *from, cGate *to, cChannel *channel, const ned::SourceLoc& where)
{
    bool positive = delayOf(channel) > SimTime();
    cModule *source = from->getOwnerModule();
    cModule *target = to->getOwnerModule();
    // With a compound module at either end this is just a piece of a path, and another piece may
    // bring the delay. The source line is remembered under the gate the piece leaves from, for
    // checkPathsFrom to name if the sum is still zero.
    if (!source->isSimple() || !target->isSimple()) {
        if (!positive)
            openEnded.emplace(from, where);
        return;
    }
    int fromPartition = partitionOf(source);
    int toPartition = partitionOf(target);
    if (fromPartition != toPartition && !positive)
        throw ned::NedError(where, crossingError(from, to, fromPartition, toPartition));
}

// Every path from a simple module's output gate to the simple module at its
// end; its delay is the sum of the channels on the way.
void Partitioning::checkPathsFrom(cModule *module)
{
    int fromPartition = partitionOf(module);
    for (int i = 0; i < module->getNumGateDescs(); ++i) {
        const cGate::Desc& desc = module->getGateDesc(i);
        if (!desc.outputGates)
            continue;
        // A gate that is no vector counts as one, whatever its size field holds.
        int count = desc.isVector() ? desc.size : 1;
        for (int k = 0; k < count; ++k) {
            cGate *start = &desc.outputGates[k];
            SimTime delay;
            const ned::SourceLoc *zeroDelayLine = nullptr;
            cGate *gate = start;
            // gate trails next by one step, so that after the loop it is the last gate of the
            // path. Each channel belongs to the gate it leaves from, as do the remembered lines.
            for (cGate *next = gate->getNextGate(); next; gate = next, next = gate->getNextGate()) {
                delay += delayOf(gate->getChannel());
                auto recorded = openEnded.find(gate);
                if (recorded != openEnded.end() && !zeroDelayLine)
                    zeroDelayLine = &recorded->second;
            }
            // Skips gates that are not connected and paths that end at a compound module, where no
            // simple module receives anything.
            if (gate == start || !gate->getOwnerModule()->isSimple())
                continue;
            int toPartition = partitionOf(gate->getOwnerModule());
            // A link between two other processes is theirs to check (and
            // its channels are not built here).
            if (toPartition == fromPartition || (module->isRemote() && gate->getOwnerModule()->isRemote()))
                continue;
            // It is the sum that counts: pieces of 0 and 2 ms pass. On failure the first
            // remembered piece without delay gives the line, if there is one.
            if (delay <= SimTime()) {
                std::string text = crossingError(start, gate, fromPartition, toPartition);
                throw zeroDelayLine ? ned::NedError(*zeroDelayLine, text) : ned::NedError(text);
            }
            // A negative entry is still unset and takes the first delay. After that only a smaller
            // one replaces it: 5 ms, then 3 ms, leaves 3 ms, since the lookahead has to hold for
            // every link between the two.
            SimTime& smallest = lookahead[fromPartition][toPartition];
            if (smallest < SimTime() || delay < smallest)
                smallest = delay;
        }
    }
}

// Stands in for a module of another process; it is marked remote before anything else sees it, and
// the caller receives the bare pointer.
cModule *Partitioning::createPlaceholder(const char *className)
{
    auto *placeholder = new cPlaceholderModule(className);
    placeholder->setRemote();
    return placeholder;
}

void Partitioning::networkBuilt(cModule *network)
{
    // An explicit stack instead of recursion; submodules are pushed last to first, so that the
    // first is popped next.
    std::vector<cModule *> stack{network};
    while (!stack.empty()) {
        cModule *module = stack.back();
        stack.pop_back();
        for (int i = module->getNumSubmodules() - 1; i >= 0; --i)
            stack.push_back(module->getSubmoduleAt(i));  // so that errors name the first module first
        if (!module->isSimple())
            continue;
        // Remote modules are followed too: their paths into this process give the lookahead of
        // what arrives here.
        checkPathsFrom(module);
        if (module->isRemote())
            module->setLogLevel(LOGLEVEL_OFF);
    }
    // The remembered lines serve only the errors of this walk.
    openEnded.clear();
}

}  // namespace parsim
}  // namespace omnetpp
