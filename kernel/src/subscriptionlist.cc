// The subscription list's block (the header says why one block).
#include "internal/subscriptionlist.h"

#include <new>
#include <stdexcept>

namespace omnetpp {
namespace internal {

SubscriptionList *SubscriptionList::allocate(std::uint32_t capacity, bool oneListener)
{
    std::size_t bytes = sizeof(SubscriptionList) + idBytes(capacity) + (oneListener ? 0 : capacity * sizeof(cListener *));
    return new (::operator new(bytes)) SubscriptionList(capacity, oneListener);
}

SubscriptionList *SubscriptionList::append(SubscriptionList *list, simsignal_t signalID, cListener *listener)
{
    if (list && list->oneListener && list->count == 0)
        list->only = listener;
    bool full = list && static_cast<std::uint32_t>(list->count) == list->capacity;
    bool becomesMany = list && list->oneListener && list->only != listener;
    if (!list || full || becomesMany) {
        // Grown by half: millions of components hold a few subscriptions
        // each, and doubling would leave up to half of each block unused.
        std::uint32_t capacity = !list ? 1 : full ? list->capacity + list->capacity / 2 + 1 : list->capacity;
        if (capacity > MAX_CAPACITY)
            throw std::length_error("more subscriptions on one component than a subscription list holds");
        bool oneListener = !list || (list->oneListener && !becomesMany);
        SubscriptionList *grown = allocate(capacity, oneListener);
        if (list) {
            for (int i = 0; i < list->count; ++i) {
                grown->ids()[i] = list->ids()[i];
                if (!oneListener)
                    grown->listeners()[i] = list->listenerAt(i);
            }
            grown->count = list->count;
            grown->eachSignalOnce = list->eachSignalOnce;
        }
        grown->only = oneListener ? listener : nullptr;
        release(list);
        list = grown;
    }
    // One listener has each signal once: subscribing twice is refused.
    if (!list->oneListener && list->next(signalID, 0) >= 0)
        list->eachSignalOnce = 0;
    list->ids()[list->count] = signalID;
    if (!list->oneListener)
        list->listeners()[list->count] = listener;
    ++list->count;
    return list;
}

void SubscriptionList::release(SubscriptionList *list)
{
    if (list) {
        list->~SubscriptionList();
        ::operator delete(list);
    }
}

int SubscriptionList::find(simsignal_t signalID, const cListener *listener) const
{
    if (oneListener && listener != only)
        return -1;
    for (int i = count - 1; i >= 0; --i)
        if (ids()[i] == signalID && listenerAt(i) == listener)
            return i;
    return -1;
}

void SubscriptionList::erase(int i)
{
    for (int k = i + 1; k < count; ++k) {
        ids()[k - 1] = ids()[k];
        if (!oneListener)
            listeners()[k - 1] = listeners()[k];
    }
    if (--count == 0)
        eachSignalOnce = 1;
}

}  // namespace internal
}  // namespace omnetpp
