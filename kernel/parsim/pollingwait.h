// How a process of a parallel run waits for the others. MPI's own waits
// (MPI_Probe, MPI_Wait, the blocking collectives) poll without pause, so a
// process with nothing to do keeps its core busy: on a machine with fewer
// free cores than processes, the core that a working process needs. Here a
// waiting process polls without pause only briefly, long enough for an
// answer already on its way, and then sleeps between polls for a share of
// the time it has waited so far, up to a bound. So whatever it waits for
// is seen at most that share of the wait (and at most the bound) after it
// arrived, and a long wait costs one poll per bound.
#ifndef OMNETPP_PARSIM_POLLINGWAIT_H
#define OMNETPP_PARSIM_POLLINGWAIT_H

#include <algorithm>
#include <chrono>
#include <thread>

namespace omnetpp {
namespace parsim {

// A frame that answers this process's own (a probe's reply, a promise in
// return for one) comes within a few microseconds: no sleep for that.
constexpr std::chrono::nanoseconds POLL_WITHOUT_PAUSE = std::chrono::microseconds(50);
// The pause is at most this share of the wait so far...
constexpr int PAUSE_SHARE_OF_WAIT = 8;
// ...and at most this long.
constexpr std::chrono::nanoseconds LONGEST_PAUSE = std::chrono::microseconds(250);

// How long to sleep before the next poll once a wait has lasted `waited`.
constexpr std::chrono::nanoseconds pauseBeforeNextPoll(std::chrono::nanoseconds waited)
{
    if (waited < POLL_WITHOUT_PAUSE)
        return std::chrono::nanoseconds::zero();
    return std::min(waited / PAUSE_SHARE_OF_WAIT, LONGEST_PAUSE);
}

// Calls poll() until it returns true.
template<typename Poll>
void pollUntil(Poll poll)
{
    if (poll())
        return;
    const auto start = std::chrono::steady_clock::now();
    while (!poll()) {
        std::chrono::nanoseconds pause = pauseBeforeNextPoll(std::chrono::steady_clock::now() - start);
        if (pause > std::chrono::nanoseconds::zero())
            std::this_thread::sleep_for(pause);
    }
}

}  // namespace parsim
}  // namespace omnetpp

#endif
