// A waiting process sees what it waits for soon after it arrives, and does
// not poll without pause while it waits long.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "parsim/pollingwait.h"

using namespace omnetpp;
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::nanoseconds;

namespace {

// The wait as pollUntil makes it, on a clock that moves only by the polls'
// own cost and the pauses: when the awaited frame arrives at `arrival`,
// when the wait sees it and how many polls it took.
struct SimulatedWait
{
    nanoseconds seenAt;
    long polls;
};

SimulatedWait simulateWait(nanoseconds arrival, nanoseconds costOfPoll)
{
    nanoseconds now{0};
    long polls = 0;
    for (;;) {
        ++polls;
        if (now >= arrival)
            return {now, polls};
        now += costOfPoll + parsim::pauseBeforeNextPoll(now);
    }
}

TEST(PollingWait, SeesAFrameSoonAfterItArrivesAndPollsLittleWhileWaitingLong)
{
    const nanoseconds costOfPoll = microseconds(1);
    // Polls while the pause grows from its first step to the longest: each
    // pause adds a share of the wait, so the wait grows geometrically.
    const long pollsWhilePausesGrow = 64;
    const long pollsWithoutPause = parsim::POLL_WITHOUT_PAUSE / costOfPoll + 1;
    const nanoseconds arrivals[] = {nanoseconds(0),    microseconds(3), microseconds(49), microseconds(50),  microseconds(80),
                                    microseconds(700), milliseconds(5), milliseconds(40), milliseconds(2000)};
    for (nanoseconds arrival : arrivals) {
        SCOPED_TRACE("frame arrives after " + std::to_string(arrival.count()) + " ns");
        SimulatedWait wait = simulateWait(arrival, costOfPoll);
        nanoseconds late = wait.seenAt - arrival;
        // a poll's cost, or a share of the wait, never more than the longest pause
        EXPECT_LE(late, costOfPoll + std::min(arrival / parsim::PAUSE_SHARE_OF_WAIT, parsim::LONGEST_PAUSE));
        if (arrival < parsim::POLL_WITHOUT_PAUSE) {
            EXPECT_LE(late, costOfPoll);
        }
        EXPECT_LE(wait.polls, pollsWithoutPause + pollsWhilePausesGrow + arrival / parsim::LONGEST_PAUSE);
    }
}

TEST(PollingWait, PollsUntilThePollSucceedsAndNoMore)
{
    for (int succeedsAt : {1, 2, 5, 200}) {
        int polls = 0;
        parsim::pollUntil([&] { return ++polls == succeedsAt; });
        EXPECT_EQ(polls, succeedsAt);
    }
}

double threadCpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// A loaded machine can only make the thread get less of a core, never more,
// so a wait that spun could pass here, but one that sleeps cannot fail.
TEST(PollingWait, AWaitOfATenthOfASecondLeavesTheCoreMostOfTheTime)
{
    const auto start = std::chrono::steady_clock::now();
    const double cpuBefore = threadCpuSeconds();
    parsim::pollUntil([&] { return std::chrono::steady_clock::now() - start >= milliseconds(100); });
    double cpu = threadCpuSeconds() - cpuBefore;
    EXPECT_LT(cpu, 0.05) << "the wait kept the core for " << cpu << " s of 0.1 s";
}

}  // namespace
