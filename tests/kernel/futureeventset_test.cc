// The ordering contract of the future event set, run against every
// implementation: time first, then priority (lower first), then insertion
// order; taking an event out works wherever it sits, whether the event set
// keeps track of its place (cancellable events) or has to search for it
// (messages in transit).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <memory>
#include <ostream>
#include <random>
#include <vector>

#include "omnetpp/cevent.h"
#include "omnetpp/ceventheap.h"
#include "omnetpp/cexception.h"

using namespace omnetpp;

namespace {

class TaggedEvent : public cEvent
{
  public:
    int tag;
    bool cancellable = true;
    TaggedEvent(int t, SimTime time, short priority = 0) : tag(t)
    {
        setArrivalTime(time);
        setSchedulingPriority(priority);
    }
    void execute() override {}
    bool isCancellable() const override { return cancellable; }
};

// One implementation of the event set under test, named in test listings.
struct Implementation
{
    const char *name;
    std::function<std::unique_ptr<cFutureEventSet>()> make;
};

void PrintTo(const Implementation& implementation, std::ostream *os) { *os << implementation.name; }

class FutureEventSetTest : public ::testing::TestWithParam<Implementation>
{
  protected:
    std::unique_ptr<cFutureEventSet> fes = GetParam().make();
    std::vector<std::unique_ptr<TaggedEvent>> events;

    TaggedEvent *add(int tag, double time, short priority = 0, bool cancellable = true)
    {
        events.push_back(std::make_unique<TaggedEvent>(tag, SimTime(time), priority));
        events.back()->cancellable = cancellable;
        fes->insert(events.back().get());
        return events.back().get();
    }
    std::vector<int> drain()
    {
        std::vector<int> order;
        while (cEvent *e = fes->removeFirst())
            order.push_back(static_cast<TaggedEvent *>(e)->tag);
        return order;
    }
};

TEST_P(FutureEventSetTest, OrdersByTimeThenPriorityThenInsertion)
{
    add(1, 2.0);
    add(2, 1.0, 5);
    add(3, 1.0, -1);
    add(4, 1.0, 5);
    add(5, 0.0);
    add(6, 1.0, 0);
    EXPECT_EQ(drain(), (std::vector<int>{5, 3, 6, 2, 4, 1}));
    EXPECT_TRUE(fes->isEmpty());
}

// Priority and insertion number share one word of the event: every
// priority keeps its value and its place, the extremes included, and ties
// go by insertion however far apart the priorities are.
TEST_P(FutureEventSetTest, PrioritiesOverTheirWholeRangeOrderAndKeepTheirValues)
{
    const std::vector<short> priorities{SHRT_MAX, 0, SHRT_MIN, -1, 1, SHRT_MIN + 1, SHRT_MAX - 1, SHRT_MIN, SHRT_MAX, -1};
    for (size_t i = 0; i < priorities.size(); ++i)
        add(static_cast<int>(i), 1.0, priorities[i]);
    add(100, 0.5, SHRT_MAX);  // an earlier time beats any priority
    for (size_t i = 0; i < priorities.size(); ++i)
        EXPECT_EQ(events[i]->getSchedulingPriority(), priorities[i]) << i;
    const std::vector<int> expected{100, 2, 7, 5, 3, 9, 1, 4, 6, 0, 8};
    EXPECT_EQ(drain(), expected);
    auto tagged = [&](int tag) { return tag == 100 ? events.back().get() : events[tag].get(); };
    for (size_t k = 1; k < expected.size(); ++k) {
        EXPECT_TRUE(tagged(expected[k - 1])->shouldPrecede(tagged(expected[k]))) << expected[k - 1] << " before " << expected[k];
        EXPECT_FALSE(tagged(expected[k])->shouldPrecede(tagged(expected[k - 1]))) << expected[k] << " after " << expected[k - 1];
    }
    // A copy takes the priority, not the place in line; changing it afterwards keeps it apart from the original.
    TaggedEvent copy(*events[2]);
    EXPECT_EQ(copy.getSchedulingPriority(), SHRT_MIN);
    copy.setSchedulingPriority(SHRT_MAX);
    EXPECT_EQ(copy.getSchedulingPriority(), SHRT_MAX);
    EXPECT_EQ(events[2]->getSchedulingPriority(), SHRT_MIN);
}

// Zero-delay events inserted while an event of the same time runs go after
// everything already scheduled for that time.
TEST_P(FutureEventSetTest, EventsForTheCurrentTimeRunAfterThoseAlreadyScheduled)
{
    add(1, 1.0);
    add(2, 1.0);
    add(3, 1.0, 1);
    ASSERT_EQ(static_cast<TaggedEvent *>(fes->removeFirst())->tag, 1);
    add(4, 1.0);      // sent with zero delay while event 1 runs
    add(5, 1.0, -1);  // a higher priority still goes first
    EXPECT_EQ(drain(), (std::vector<int>{5, 2, 4, 3}));
}

TEST_P(FutureEventSetTest, RemovingTheZeroDelayEventFirstInLine)
{
    add(1, 1.0);
    add(2, 2.0);
    ASSERT_EQ(static_cast<TaggedEvent *>(fes->removeFirst())->tag, 1);
    TaggedEvent *now = add(3, 1.0);  // zero delay: the next to run
    TaggedEvent *next = add(4, 1.0);
    EXPECT_EQ(fes->peekFirst(), now);
    EXPECT_EQ(fes->remove(now), now);
    EXPECT_FALSE(now->isScheduled());
    EXPECT_EQ(fes->peekFirst(), next);
    EXPECT_EQ(drain(), (std::vector<int>{4, 2}));
}

TEST_P(FutureEventSetTest, RemovingEventsAnywhereKeepsTheOrder)
{
    std::vector<TaggedEvent *> added;
    for (int i = 0; i < 50; ++i)
        added.push_back(add(i, (i * 7) % 13, static_cast<short>(i % 3), i % 5 < 3));
    ASSERT_EQ(static_cast<TaggedEvent *>(fes->removeFirst())->tag, 0);
    add(100, 0.0);  // lands next to the current time
    for (int i = 1; i < 50; i += 4) {
        EXPECT_EQ(fes->remove(added[i]), added[i]);
        EXPECT_FALSE(added[i]->isScheduled());
    }
    EXPECT_EQ(fes->remove(added[1]), nullptr);  // not scheduled any more
    std::vector<int> order = drain();
    ASSERT_EQ(order.size(), 50u - 1 - 13 + 1);
    for (size_t k = 1; k < order.size(); ++k) {
        auto tagEvent = [&](int tag) -> TaggedEvent * {
            for (auto& e : events)
                if (e->tag == tag)
                    return e.get();
            return nullptr;
        };
        TaggedEvent *a = tagEvent(order[k - 1]);
        TaggedEvent *b = tagEvent(order[k]);
        EXPECT_TRUE(a->shouldPrecede(b)) << order[k - 1] << " before " << order[k];
    }
}

TEST_P(FutureEventSetTest, MatchesASortedReferenceOnRandomLoads)
{
    std::mt19937 random(42);
    std::vector<TaggedEvent *> reference;
    for (int i = 0; i < 2000; ++i)
        reference.push_back(add(i, static_cast<double>(random() % 50), static_cast<short>(random() % 3 - 1), random() % 2 == 0));
    std::stable_sort(reference.begin(), reference.end(), [](TaggedEvent *a, TaggedEvent *b) { return a->shouldPrecede(b); });
    std::vector<int> expected;
    for (TaggedEvent *e : reference)
        expected.push_back(e->tag);
    EXPECT_EQ(fes->getLength(), 2000);
    EXPECT_EQ(drain(), expected);
}

// Sets of many thousands of events, as large networks have: taken out from
// anywhere, half drained, grown again past their earlier size, listed and
// drained, they keep the order of a sorted reference.
TEST_P(FutureEventSetTest, ManyThousandsOfEventsGrowShrinkAndGrowAgainInOrder)
{
    std::mt19937 random(7);
    std::vector<TaggedEvent *> scheduled;
    int nextTag = 0;
    auto addRandom = [&](int count, int from) {
        for (int i = 0; i < count; ++i)
            scheduled.push_back(
                add(nextTag++, from + static_cast<double>(random() % 500), static_cast<short>(random() % 5 - 2), random() % 2 == 0));
    };
    auto sorted = [](std::vector<TaggedEvent *> events) {
        std::sort(events.begin(), events.end(), [](TaggedEvent *a, TaggedEvent *b) { return a->shouldPrecede(b); });
        std::vector<int> tags;
        for (TaggedEvent *e : events)
            tags.push_back(e->tag);
        return tags;
    };
    addRandom(20000, 0);
    // every third event out, cancellable (its place known) or not (searched for)
    std::vector<TaggedEvent *> kept;
    for (size_t i = 0; i < scheduled.size(); ++i) {
        if (i % 3 == 0 && (scheduled[i]->isCancellable() || i % 30 == 0)) {
            ASSERT_EQ(fes->remove(scheduled[i]), scheduled[i]) << i;
            EXPECT_FALSE(scheduled[i]->isScheduled());
        } else {
            kept.push_back(scheduled[i]);
        }
    }
    scheduled = kept;
    ASSERT_EQ(fes->getLength(), static_cast<int>(scheduled.size()));
    std::vector<int> expected = sorted(scheduled);
    std::vector<int> firstHalf;
    for (size_t k = 0; k < expected.size() / 2; ++k)
        firstHalf.push_back(static_cast<TaggedEvent *>(fes->removeFirst())->tag);
    EXPECT_EQ(firstHalf, std::vector<int>(expected.begin(), expected.begin() + expected.size() / 2));
    scheduled.clear();
    for (size_t i = 0; i < static_cast<size_t>(fes->getLength()); ++i)
        scheduled.push_back(static_cast<TaggedEvent *>(fes->get(static_cast<int>(i))));
    int now = static_cast<int>(events[firstHalf.back()]->getArrivalTime().dbl());
    addRandom(30000, now);
    std::vector<int> listed;
    for (int i = 0; i < fes->getLength(); ++i)
        listed.push_back(static_cast<TaggedEvent *>(fes->get(i))->tag);
    std::vector<int> all = sorted(scheduled);
    std::vector<int> listedSorted = listed;
    std::sort(listedSorted.begin(), listedSorted.end());
    std::vector<int> allSorted = all;
    std::sort(allSorted.begin(), allSorted.end());
    EXPECT_EQ(listedSorted, allSorted) << "listing gives every scheduled event once";
    EXPECT_EQ(drain(), all);
}

TEST_P(FutureEventSetTest, InsertingAScheduledEventIsAnError)
{
    TaggedEvent *e = add(1, 1.0);
    EXPECT_THROW(fes->insert(e), cRuntimeError);
    fes->clear();
    EXPECT_FALSE(e->isScheduled());
    EXPECT_TRUE(fes->isEmpty());
}

INSTANTIATE_TEST_SUITE_P(AllImplementations, FutureEventSetTest,
                         ::testing::Values(Implementation{"cEventHeap",
                                                          [] { return std::unique_ptr<cFutureEventSet>(new cEventHeap()); }}));

}  // namespace
