// The thread-caching allocator takes the memory it hands out from a
// replaceable system allocator, in chunks of 1 MiB or more. This one maps
// whole, aligned huge pages and asks the kernel to back them with huge
// pages, up to a budget: a network that needs far more memory than a
// study's runs did not gain by it, its run took more system time, not less
// (measured at 100,000 service nodes, see bench/README.md).
#include "cmdenv/hugepageheap.h"

#ifdef QUIBRIX_THREAD_CACHING_ALLOCATOR
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <gperftools/malloc_extension.h>
#include <sys/mman.h>
#include <unistd.h>

namespace omnetpp {
namespace cmdenv {

namespace {
constexpr std::size_t HUGE_PAGE = std::size_t(2) << 20;
constexpr std::size_t HEAP_STEP = std::size_t(32) << 20;
constexpr std::size_t HUGE_PAGE_HEAP = std::size_t(64) << 20;

std::size_t roundUp(std::size_t size, std::size_t unit) { return (size + unit - 1) / unit * unit; }

// The allocator finds the span of each of its pages in a page map whose
// every part covers 2 GiB of addresses and is 2 MiB of zeroes when first
// needed. The heap the study's process grew, inherited by the run's
// process, lies below the program break; mapped anywhere else, the run's
// first huge pages need a part of their own: 2 MiB zeroed in some 500
// page faults, in every run. Mapped just above the break, where the
// kernel gives that place, they are mostly in the part the inherited heap
// already has.
class HugePageAllocator : public SysAllocator
{
  public:
    explicit HugePageAllocator(SysAllocator *previous)
        : previous(previous), next(roundUp(reinterpret_cast<std::uintptr_t>(::sbrk(0)), HUGE_PAGE))
    {}

    // Called with the allocator's lock held: must not allocate.
    void *Alloc(std::size_t size, std::size_t *actualSize, std::size_t alignment) override
    {
        if (given >= HUGE_PAGE_HEAP)
            return previous->Alloc(size, actualSize, alignment);
        // Only a caller that takes the actual size uses a whole step.
        std::size_t length = roundUp(actualSize ? std::max(size, HEAP_STEP) : size, HUGE_PAGE);
        std::size_t align = std::max(alignment, HUGE_PAGE);
        void *mapped = ::mmap(reinterpret_cast<void *>(next), length + align, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED)
            return previous->Alloc(size, actualSize, alignment);
        // Of the mapping, the aligned part is kept and the rest given back.
        auto start = reinterpret_cast<std::uintptr_t>(mapped);
        std::uintptr_t aligned = roundUp(start, align);
        std::uintptr_t end = start + length + align;
        if (aligned > start)
            ::munmap(mapped, aligned - start);
        if (end > aligned + length)
            ::munmap(reinterpret_cast<void *>(aligned + length), end - aligned - length);
        ::madvise(reinterpret_cast<void *>(aligned), length, MADV_HUGEPAGE);
        given += length;
        next = aligned + length;
        if (actualSize)
            *actualSize = length;
        return reinterpret_cast<void *>(aligned);
    }

  private:
    SysAllocator *previous;
    std::uintptr_t next;  // where the next mapping is asked for
    std::size_t given = 0;
};
}  // namespace

void growHeapInHugePages()
{
    static HugePageAllocator allocator(MallocExtension::instance()->GetSystemAllocator());
    MallocExtension::instance()->SetSystemAllocator(&allocator);
}

}  // namespace cmdenv
}  // namespace omnetpp

#else

namespace omnetpp {
namespace cmdenv {

void growHeapInHugePages() {}

}  // namespace cmdenv
}  // namespace omnetpp

#endif
