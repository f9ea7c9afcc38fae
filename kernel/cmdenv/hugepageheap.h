// A run's process of a parallel study grows its heap in 2 MiB pages where
// the system gives them on request (transparent huge pages in madvise
// mode). The process starts with little memory of its own, and a run of a
// second or less otherwise spends a good part of its time in the page
// faults of first touching its fresh memory, 4 KiB at a time; a run in one
// process for all runs reuses the memory of the runs before it.
#ifndef OMNETPP_CMDENV_HUGEPAGEHEAP_H
#define OMNETPP_CMDENV_HUGEPAGEHEAP_H

namespace omnetpp {
namespace cmdenv {

// From now on the first HUGE_PAGE_HEAP bytes the heap grows by are huge
// pages, taken in steps of HEAP_STEP; beyond that it grows as before.
// Does nothing when the program does not use the thread-caching allocator,
// whose source of memory this replaces.
void growHeapInHugePages();

}  // namespace cmdenv
}  // namespace omnetpp

#endif
