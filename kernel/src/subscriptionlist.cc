// The subscription list's block (the header says why one block).
#include "internal/subscriptionlist.h"

#include <new>

namespace omnetpp {
namespace internal {

SubscriptionList *SubscriptionList::append(SubscriptionList *list, simsignal_t signalID, cListener *listener)
{
    if (!list || list->count == list->capacity) {
        // Grown by half: millions of components hold a few subscriptions
        // each, and doubling would leave up to half of each block unused.
        int capacity = list ? list->capacity + list->capacity / 2 + 1 : 1;
        void *block = ::operator new(sizeof(SubscriptionList) + idBytes(capacity) + capacity * sizeof(cListener *));
        auto grown = new (block) SubscriptionList(capacity);
        for (int i = 0; list && i < list->count; ++i) {
            grown->ids()[i] = list->ids()[i];
            grown->listeners()[i] = list->listeners()[i];
        }
        grown->count = list ? list->count : 0;
        release(list);
        list = grown;
    }
    list->ids()[list->count] = signalID;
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
    for (int i = 0; i < count; ++i)
        if (ids()[i] == signalID && listeners()[i] == listener)
            return i;
    return -1;
}

void SubscriptionList::erase(int i)
{
    for (int k = i + 1; k < count; ++k) {
        ids()[k - 1] = ids()[k];
        listeners()[k - 1] = listeners()[k];
    }
    --count;
}

}  // namespace internal
}  // namespace omnetpp
