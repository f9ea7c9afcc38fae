// A four-way heap with the ordering keys stored inline, plus a FIFO for the
// most common case, events for the current time at default priority
// (zero-delay sends), which then cost O(1) instead of O(log n). Four
// children per node halve the depth, and with it the cache misses of
// large event sets: the children of a node share one or two cache lines.
// Only cancellable events learn their slot when entries move: writing it
// into every moved event would touch an event object, mostly one long out
// of the cache, at every level of every sift. Taking out another event
// searches the heap, which only deleting a message in transit does.
#ifndef OMNETPP_CEVENTHEAP_H
#define OMNETPP_CEVENTHEAP_H

#include <cstdint>
#include <vector>

#include "cfutureeventset.h"
#include "simtime.h"

namespace omnetpp {

class cEventHeap final : public cFutureEventSet
{
  private:
    struct Entry
    {
        int64_t time;
        uint64_t order;  // biased priority in the top 16 bits, insertion number, lowest bit: tracked
        cEvent *event;
        bool operator<(const Entry& other) const { return time < other.time || (time == other.time && order < other.order); }
    };

    std::vector<Entry> heap;     // heap[0] is the first event
    std::vector<cEvent *> fifo;  // events at currentTime with priority 0, in insertion order
    size_t fifoHead = 0;
    int64_t currentTime = 0;  // time of the event taken out last
    uint64_t insertCount = 0;

    static uint64_t orderKey(short priority, uint64_t insertOrder, bool tracked);
    static bool isTracked(const Entry& entry) { return entry.order & 1; }
    void siftUp(size_t i);
    void siftDown(size_t i);
    void place(size_t i, const Entry& entry);
    bool fifoHasEvents() const { return fifoHead < fifo.size(); }
    cEvent *removeFromHeap(size_t i);
    cEvent *removeFromFifo(cEvent *event);

  public:
    void insert(cEvent *event) override;
    cEvent *peekFirst() const override;
    cEvent *removeFirst() override;
    cEvent *remove(cEvent *event) override;
    bool isEmpty() const override { return heap.empty() && !fifoHasEvents(); }
    int getLength() const override { return static_cast<int>(heap.size() + fifo.size() - fifoHead); }
    cEvent *get(int i) const override;
    void clear() override;
};

}  // namespace omnetpp

#endif
