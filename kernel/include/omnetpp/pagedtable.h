// Pointers by index, kept in pages: a page that nothing was ever stored in
// takes no memory. Each process of a parallel run numbers every module and
// channel of the whole network as a run in one process does, but builds only
// its own share; its tables by id (the components, a module vector's
// elements) so cost what the process built, not the whole network.
#ifndef OMNETPP_PAGEDTABLE_H
#define OMNETPP_PAGEDTABLE_H

#include <algorithm>
#include <memory>
#include <vector>

namespace omnetpp {
namespace internal {

template<typename T>
class PagedTable
{
  public:
    static constexpr int PAGE_BITS = 10;
    static constexpr int PAGE_SIZE = 1 << PAGE_BITS;

    int size() const { return count; }
    bool empty() const { return count == 0; }

    // index in [0, size()); null where nothing was stored
    T *get(int index) const
    {
        T *const *page = pages[index >> PAGE_BITS].get();
        return page ? page[index & (PAGE_SIZE - 1)] : nullptr;
    }

    // index in [0, size())
    void set(int index, T *value)
    {
        std::unique_ptr<T *[]>& page = pages[index >> PAGE_BITS];
        if (!page) {
            if (!value)
                return;
            // A table within one page (most of a network's module vectors)
            // gets a page of the slots it has, not a whole page.
            int slots = index >> PAGE_BITS == 0 ? std::min(count, PAGE_SIZE) : PAGE_SIZE;
            page.reset(new T *[slots]());
            if (index >> PAGE_BITS == 0)
                firstPageSlots = slots;
        }
        page[index & (PAGE_SIZE - 1)] = value;
    }

    // To newCount slots, if fewer; the new slots are null.
    void grow(int newCount)
    {
        if (newCount <= count)
            return;
        pages.resize((newCount + PAGE_SIZE - 1) >> PAGE_BITS);
        count = newCount;
        if (!pages[0] || firstPageSlots >= std::min(count, PAGE_SIZE))
            return;
        // The first page grows as a vector would, up to a whole page.
        int slots = std::min(std::max(count, 2 * firstPageSlots), PAGE_SIZE);
        std::unique_ptr<T *[]> grown(new T *[slots]());
        std::copy(pages[0].get(), pages[0].get() + firstPageSlots, grown.get());
        pages[0] = std::move(grown);
        firstPageSlots = slots;
    }

    void push_back(T *value)
    {
        grow(count + 1);
        set(count - 1, value);
    }

    void clear()
    {
        pages.clear();
        count = 0;
        firstPageSlots = 0;
    }

  private:
    std::vector<std::unique_ptr<T *[]>> pages;
    int count = 0;
    int firstPageSlots = 0;  // of pages[0], when it exists: min(count, PAGE_SIZE) or more
};

}  // namespace internal
}  // namespace omnetpp

#endif
