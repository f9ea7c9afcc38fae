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

    static std::size_t idBytes(int capacity);
    simsignal_t *ids() { return reinterpret_cast<simsignal_t *>(this + 1); }
    const simsignal_t *ids() const { return reinterpret_cast<const simsignal_t *>(this + 1); }
    cListener **listeners();
    cListener *const *listeners() const;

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
    // The position of the subscription; -1 when there is none.
    int find(simsignal_t signalID, const cListener *listener) const;
    void erase(int i);

  private:
    explicit SubscriptionList(int capacity) : count(0), capacity(capacity) {}
};

}  // namespace internal
}  // namespace omnetpp

#endif
