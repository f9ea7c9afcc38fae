// How the processes of a parallel run reach each other: numbered
// partitions that exchange byte frames. Frames from one partition to another
// arrive in the order they were sent.
#ifndef OMNETPP_PARSIM_CPARSIMCOMMUNICATIONS_H
#define OMNETPP_PARSIM_CPARSIMCOMMUNICATIONS_H

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace omnetpp {
namespace parsim {

// The bytes of every partition, one after the other in partition order.
struct GatheredBytes
{
    std::vector<char> bytes;
    std::vector<size_t> starts;  // of each partition's, and the end
    std::string_view part(size_t partition) const
    {
        return std::string_view(bytes.data() + starts[partition], starts[partition + 1] - starts[partition]);
    }
    size_t numParts() const { return starts.empty() ? 0 : starts.size() - 1; }
};

class cParsimCommunications
{
  public:
    virtual ~cParsimCommunications() = default;
    virtual int getNumPartitions() const = 0;
    virtual int getProcId() const = 0;
    // Queues the frame; it is on its way when the call returns.
    virtual void send(int destination, std::vector<char> frame) = 0;
    // The next frame from anyone, if one has arrived (or, blocking, once
    // one arrives); false when none has and not blocking.
    virtual bool receive(bool blocking, int& source, std::vector<char>& frame) = 0;
    // Partition 0 gets every partition's bytes; the others get nothing.
    // Every partition must call it.
    virtual GatheredBytes gatherToFirst(const std::vector<char>& bytes) = 0;
    // Partition 0's bytes, in every partition. Every partition must call it.
    virtual std::vector<char> broadcastFromFirst(const std::vector<char>& bytes) = 0;
    // The lowest partition that says it failed, -1 when none did. Every
    // partition must call it.
    virtual int firstFailed(bool failedHere) = 0;
};

// The class that parsim-communications-class names; throws
// std::invalid_argument when no such class is available in this build.
std::unique_ptr<cParsimCommunications> createCommunications(const std::string& className);

}  // namespace parsim
}  // namespace omnetpp

#endif
