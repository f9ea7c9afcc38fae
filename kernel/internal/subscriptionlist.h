// A component's subscriptions to its signals, in the order they were made,
// in one block: the count, the signal ids packed, then the listeners.
// Emitting scans the ids (a dozen of them fill one cache line) and reads only
// the listeners it finds; a vector of (signal, listener) pairs behind a
// pointer costs one dependent load more and three times the cache lines.
#ifndef OMNETPP_INTERNAL_SUBSCRIPTIONLIST_H
#define OMNETPP_INTERNAL_SUBSCRIPTIONLIST_H

#include <cstddef>

#include "omnetpp/clistener.h"

namespace omnetpp {
namespace internal {

class SubscriptionList
{
  private:
    int count;
    int capacity;

    // The listeners start at a pointer's alignment after the ids.
    static std::size_t idBytes(int capacity)
    {
        std::size_t bytes = capacity * sizeof(simsignal_t);
        return (bytes + alignof(cListener *) - 1) / alignof(cListener *) * alignof(cListener *);
    }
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
    cListener *listenerAt(int i) const { return listeners()[i]; }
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
    // The position of the subscription; -1 when there is none.
    int find(simsignal_t signalID, const cListener *listener) const;
    void erase(int i);

  private:
    explicit SubscriptionList(int capacity) : count(0), capacity(capacity) {}
};

}  // namespace internal
}  // namespace omnetpp

#endif
