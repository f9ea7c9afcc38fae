// A component's subscriptions to its signals, in the order they were made,
// in one block: a header, the signal ids packed, then the listeners.
// Emitting scans the ids (a dozen of them fill one cache line) and reads only
// the listeners it finds; a vector of (signal, listener) pairs behind a
// pointer costs one dependent load more and three times the cache lines.
// Most components have one listener for all their signals (the recorder of
// their statistics): their block keeps it once, in the header, so that an
// emit reads a single line of the block, and a service node's eleven
// subscriptions take 64 bytes instead of 144.
#ifndef OMNETPP_INTERNAL_SUBSCRIPTIONLIST_H
#define OMNETPP_INTERNAL_SUBSCRIPTIONLIST_H

#include <cstddef>
#include <cstdint>

#include "omnetpp/clistener.h"

namespace omnetpp {
namespace internal {

class SubscriptionList
{
  private:
    static constexpr std::uint32_t MAX_CAPACITY = (std::uint32_t(1) << 30) - 1;
    int count;
    std::uint32_t capacity : 30;
    // No signal has two subscriptions (may say no when it is so again after
    // an erase): emitting then stops at the first one it finds.
    std::uint32_t eachSignalOnce : 1;
    // Every subscription is `only`'s, and the block has no listener array.
    std::uint32_t oneListener : 1;
    cListener *only = nullptr;

    // The listeners start at a pointer's alignment after the ids.
    static std::size_t idBytes(std::size_t capacity)
    {
        std::size_t bytes = capacity * sizeof(simsignal_t);
        return (bytes + alignof(cListener *) - 1) / alignof(cListener *) * alignof(cListener *);
    }
    static SubscriptionList *allocate(std::uint32_t capacity, bool oneListener);
    simsignal_t *ids() { return reinterpret_cast<simsignal_t *>(this + 1); }
    const simsignal_t *ids() const { return reinterpret_cast<const simsignal_t *>(this + 1); }
    cListener **listeners() { return reinterpret_cast<cListener **>(reinterpret_cast<char *>(ids()) + idBytes(capacity)); }
    cListener *const *listeners() const
    {
        return reinterpret_cast<cListener *const *>(reinterpret_cast<const char *>(ids()) + idBytes(capacity));
    }

  public:
    SubscriptionList(const SubscriptionList&) = delete;
    SubscriptionList& operator=(const SubscriptionList&) = delete;

    // The list (none for an empty one) with the subscription added at its
    // end; the list may have moved.
    static SubscriptionList *append(SubscriptionList *list, simsignal_t signalID, cListener *listener);
    static void release(SubscriptionList *list);

    int size() const { return count; }
    simsignal_t signalAt(int i) const { return ids()[i]; }
    cListener *listenerAt(int i) const { return oneListener ? only : listeners()[i]; }
    bool hasEachSignalOnce() const { return eachSignalOnce; }
    // The position of the first subscription to the signal at or after
    // `from`; -1 when there is none. Emitting asks this for every value.
    int next(simsignal_t signalID, int from) const
    {
        const simsignal_t *id = ids();
        for (int i = from; i < count; ++i)
            if (id[i] == signalID)
                return i;
        return -1;
    }
    // The position of the subscription; -1 when there is none. Searched
    // from the end, so that taking subscriptions out last first finds each
    // at once.
    int find(simsignal_t signalID, const cListener *listener) const;
    void erase(int i);

  private:
    SubscriptionList(std::uint32_t capacity, bool oneListener)
        : count(0), capacity(capacity), eachSignalOnce(1), oneListener(oneListener ? 1 : 0)
    {}
};

}  // namespace internal
}  // namespace omnetpp

#endif
