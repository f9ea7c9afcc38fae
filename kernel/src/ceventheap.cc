// The event heap and its FIFO of zero-delay events (the header says why).
// Only cancellable events are told their slot when entries move; the rest
// are marked untracked and found by a search in the rare case they are
// taken out.
#include "omnetpp/ceventheap.h"

#include <limits>

#include "omnetpp/cevent.h"
#include "omnetpp/cexception.h"

namespace omnetpp {

namespace {
// Where an event sits when its slot is not an index into the heap.
constexpr int IN_FIFO = std::numeric_limits<int>::max();
constexpr int IN_HEAP_UNTRACKED = std::numeric_limits<int>::max() - 1;
constexpr uint64_t PRIORITY_SHIFT = 48;
constexpr uint64_t INSERT_BITS = 47;
constexpr size_t ARITY = 4;

size_t parentOf(size_t i) { return (i - 1) / ARITY; }

// The first four cache lines: a message with the model's fields takes three
// to five, and it need not start at a line.
void prefetchEvent(const cEvent *event)
{
    for (int line = 0; line < 4; ++line)
        __builtin_prefetch(reinterpret_cast<const char *>(event) + 64 * line);
}
}  // namespace

// Insertion numbers are unique, so the tracking bit below them never decides the order.
uint64_t cEventHeap::orderKey(short priority, uint64_t insertOrder, bool tracked)
{
    uint64_t biased = static_cast<uint64_t>(static_cast<int>(priority) + 32768);
    uint64_t insertion = insertOrder & ((uint64_t(1) << INSERT_BITS) - 1);
    return (biased << PRIORITY_SHIFT) | (insertion << 1) | (tracked ? 1 : 0);
}

void cEventHeap::place(size_t i, const Entry& entry)
{
    heap[i] = entry;
    if (isTracked(entry))
        entry.event->heapIndex = static_cast<int>(i);
}

void cEventHeap::siftUp(size_t i)
{
    Entry entry = heap[i];
    while (i > 0) {
        size_t parent = parentOf(i);
        if (!(entry < heap[parent]))
            break;
        place(i, heap[parent]);
        i = parent;
    }
    place(i, entry);
}

void cEventHeap::siftDown(size_t i)
{
    Entry entry = heap[i];
    size_t n = heap.size();
    for (;;) {
        size_t first = ARITY * i + 1;
        if (first >= n)
            break;
        size_t child = first;
        for (size_t k = first + 1; k < first + ARITY && k < n; ++k)
            if (heap[k] < heap[child])
                child = k;
        if (!(heap[child] < entry))
            break;
        place(i, heap[child]);
        i = child;
    }
    place(i, entry);
}

void cEventHeap::insert(cEvent *event)
{
    if (event->isScheduled())
        throw cRuntimeError("Event (%s)%s is already scheduled", event->getClassName(), event->getName());
    event->setInsertOrder(insertCount++);
    int64_t time = event->getArrivalTime().raw();
    if (time == currentTime && event->getSchedulingPriority() == 0) {
        if (fifoHead == fifo.size()) {
            fifo.clear();
            fifoHead = 0;
        } else if (fifoHead > 4096 && 2 * fifoHead > fifo.size()) {
            // a FIFO that never drains must not grow without bound
            fifo.erase(fifo.begin(), fifo.begin() + fifoHead);
            fifoHead = 0;
        }
        fifo.push_back(event);
        event->heapIndex = IN_FIFO;
        return;
    }
    bool tracked = event->isCancellable();
    if (!tracked)
        event->heapIndex = IN_HEAP_UNTRACKED;
    heap.push_back(Entry{time, orderKey(event->getSchedulingPriority(), event->getInsertOrder(), tracked), event});
    siftUp(heap.size() - 1);
}

cEvent *cEventHeap::peekFirst() const
{
    if (!fifoHasEvents())
        return heap.empty() ? nullptr : heap[0].event;
    cEvent *fromFifo = fifo[fifoHead];
    if (heap.empty())
        return fromFifo;
    cEvent *fromHeap = heap[0].event;
    return fromHeap->shouldPrecede(fromFifo) ? fromHeap : fromFifo;
}

cEvent *cEventHeap::removeFirst()
{
    cEvent *first = peekFirst();
    if (!first)
        return nullptr;
    if (first->heapIndex == IN_FIFO) {
        ++fifoHead;
        first->heapIndex = -1;
    } else {
        removeFromHeap(0);
    }
    currentTime = first->getArrivalTime().raw();
    // While this event runs, start loading the next one and its module, and
    // the events that may follow it (the heap's next first is one of the
    // children of its first), so that their modules can be loaded in turn.
    if (fifoHasEvents())
        prefetchEvent(fifo[fifoHead]);
    if (!heap.empty()) {
        prefetchEvent(heap[0].event);
        heap[0].event->prefetchTarget();
        for (size_t k = 1; k <= ARITY && k < heap.size(); ++k)
            __builtin_prefetch(heap[k].event);
    }
    return first;
}

cEvent *cEventHeap::removeFromHeap(size_t i)
{
    cEvent *event = heap[i].event;
    Entry last = heap.back();
    heap.pop_back();
    if (i < heap.size()) {
        place(i, last);
        if (i > 0 && last < heap[parentOf(i)])
            siftUp(i);
        else
            siftDown(i);
    }
    event->heapIndex = -1;
    return event;
}

cEvent *cEventHeap::removeFromFifo(cEvent *event)
{
    for (size_t i = fifoHead; i < fifo.size(); ++i) {
        if (fifo[i] == event) {
            fifo.erase(fifo.begin() + i);
            event->heapIndex = -1;
            return event;
        }
    }
    return nullptr;
}

cEvent *cEventHeap::remove(cEvent *event)
{
    if (!event->isScheduled())
        return nullptr;
    if (event->heapIndex == IN_FIFO)
        return removeFromFifo(event);
    if (event->heapIndex == IN_HEAP_UNTRACKED) {
        for (size_t i = 0; i < heap.size(); ++i)
            if (heap[i].event == event)
                return removeFromHeap(i);
        return nullptr;
    }
    size_t i = static_cast<size_t>(event->heapIndex);
    if (i >= heap.size() || heap[i].event != event)
        return nullptr;
    return removeFromHeap(i);
}

cEvent *cEventHeap::get(int i) const
{
    if (i < 0)
        return nullptr;
    size_t index = static_cast<size_t>(i);
    if (index < heap.size())
        return heap[index].event;
    index -= heap.size();
    index += fifoHead;
    return index < fifo.size() ? fifo[index] : nullptr;
}

void cEventHeap::clear()
{
    for (const Entry& entry : heap)
        entry.event->heapIndex = -1;
    for (size_t i = fifoHead; i < fifo.size(); ++i)
        fifo[i]->heapIndex = -1;
    heap.clear();
    fifo.clear();
    fifoHead = 0;
}

}  // namespace omnetpp
