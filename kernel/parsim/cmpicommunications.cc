// Frames travel as MPI messages of one tag, so MPI's ordering between two
// processes keeps them in the order they were sent. Sends do not block:
// two processes that send to each other at once must not wait for each other.
// Every wait polls MPI the way pollUntil does, not in MPI's own waits, so
// that a waiting process leaves its core to the others.
#include "parsim/cmpicommunications.h"

#include <cstdlib>
#include <stdexcept>

#include "parsim/pollingwait.h"

namespace omnetpp {
namespace parsim {

namespace {
constexpr int FRAME_TAG = 1;

void waitFor(MPI_Request& request)
{
    pollUntil([&] {
        int done = 0;
        MPI_Test(&request, &done, MPI_STATUS_IGNORE);
        return done != 0;
    });
}

void startMpiOnce()
{
    int started = 0;
    MPI_Initialized(&started);
    if (started)
        return;
    MPI_Init(nullptr, nullptr);
    std::atexit([] {
        int finalized = 0;
        MPI_Finalized(&finalized);
        if (!finalized)
            MPI_Finalize();
    });
}
}  // namespace

cMPICommunications::cMPICommunications()
{
    startMpiOnce();
    MPI_Comm_size(MPI_COMM_WORLD, &numPartitions);
    MPI_Comm_rank(MPI_COMM_WORLD, &procId);
}

cMPICommunications::~cMPICommunications()
{
    for (Outgoing& pending : outgoing)
        waitFor(pending.request);
}

void cMPICommunications::releaseSent()
{
    for (auto it = outgoing.begin(); it != outgoing.end();) {
        int done = 0;
        MPI_Test(&it->request, &done, MPI_STATUS_IGNORE);
        it = done ? outgoing.erase(it) : std::next(it);
    }
}

void cMPICommunications::send(int destination, std::vector<char> frame)
{
    outgoing.push_back(Outgoing{std::move(frame), MPI_REQUEST_NULL});
    Outgoing& pending = outgoing.back();
    MPI_Isend(pending.frame.data(), static_cast<int>(pending.frame.size()), MPI_BYTE, destination, FRAME_TAG, MPI_COMM_WORLD,
              &pending.request);
    if (outgoing.size() > 64)
        releaseSent();
}

bool cMPICommunications::receive(bool blocking, int& source, std::vector<char>& frame)
{
    MPI_Status status;
    // Each probe also lets MPI move the queued sends on.
    auto arrived = [&] {
        int found = 0;
        MPI_Iprobe(MPI_ANY_SOURCE, FRAME_TAG, MPI_COMM_WORLD, &found, &status);
        return found != 0;
    };
    if (blocking)
        pollUntil(arrived);
    else if (!arrived())
        return false;
    int length = 0;
    MPI_Get_count(&status, MPI_BYTE, &length);
    frame.resize(length);
    source = status.MPI_SOURCE;
    MPI_Recv(frame.data(), length, MPI_BYTE, source, FRAME_TAG, MPI_COMM_WORLD, MPI_STATUS_IGNORE);
    if (!outgoing.empty())
        releaseSent();
    return true;
}

GatheredBytes cMPICommunications::gatherToFirst(const std::vector<char>& bytes)
{
    int length = static_cast<int>(bytes.size());
    std::vector<int> lengths(procId == 0 ? numPartitions : 0);
    MPI_Request request;
    MPI_Igather(&length, 1, MPI_INT, lengths.data(), 1, MPI_INT, 0, MPI_COMM_WORLD, &request);
    waitFor(request);
    GatheredBytes gathered;
    std::vector<int> offsets(lengths.size());
    size_t total = 0;
    for (size_t i = 0; i < lengths.size(); ++i) {
        offsets[i] = static_cast<int>(total);
        gathered.starts.push_back(total);
        total += lengths[i];
    }
    if (procId == 0)
        gathered.starts.push_back(total);
    gathered.bytes.resize(total);
    MPI_Igatherv(bytes.data(), length, MPI_BYTE, gathered.bytes.data(), lengths.data(), offsets.data(), MPI_BYTE, 0, MPI_COMM_WORLD,
                 &request);
    waitFor(request);
    return gathered;
}

std::vector<char> cMPICommunications::broadcastFromFirst(const std::vector<char>& bytes)
{
    int length = static_cast<int>(bytes.size());
    MPI_Request request;
    MPI_Ibcast(&length, 1, MPI_INT, 0, MPI_COMM_WORLD, &request);
    waitFor(request);
    std::vector<char> first = procId == 0 ? bytes : std::vector<char>(length);
    MPI_Ibcast(first.data(), length, MPI_BYTE, 0, MPI_COMM_WORLD, &request);
    waitFor(request);
    return first;
}

int cMPICommunications::firstFailed(bool failedHere)
{
    int mine = failedHere ? procId : numPartitions;
    int lowest = numPartitions;
    MPI_Request request;
    MPI_Iallreduce(&mine, &lowest, 1, MPI_INT, MPI_MIN, MPI_COMM_WORLD, &request);
    waitFor(request);
    return lowest < numPartitions ? lowest : -1;
}

}  // namespace parsim
}  // namespace omnetpp
