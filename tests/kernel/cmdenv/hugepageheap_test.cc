// The heap of a study's run process: after growHeapInHugePages() the memory
// the allocator takes from the system lies in mappings the kernel backs
// with huge pages ("hg" among the mapping's flags), just above the program
// break, until the budget is spent. Run in a child process, as the
// replaced source of memory stays for the rest of the process.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "cmdenv/hugepageheap.h"

namespace {

// The flags of the mapping that holds `address`, "" when none does.
std::string mappingFlagsOf(const void *address)
{
    std::ifstream maps("/proc/self/smaps");
    auto at = reinterpret_cast<std::uintptr_t>(address);
    bool inside = false;
    std::string line;
    while (std::getline(maps, line)) {
        std::uintptr_t start = 0, end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> start >> dash >> end && dash == '-') {
            inside = start <= at && at < end;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0)
            return line.substr(8) + " ";
    }
    return "";
}

bool onHugePages(const void *address) { return mappingFlagsOf(address).find(" hg ") != std::string::npos; }

TEST(HugePageHeap, TheHeapGrowsInHugePagesUpToItsBudget)
{
#ifndef QUIBRIX_THREAD_CACHING_ALLOCATOR
    GTEST_SKIP() << "built without the thread-caching allocator: the heap grows as the system's allocator grows it";
#endif
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        constexpr std::size_t MEBIBYTE = std::size_t(1) << 20;
        void *before = std::malloc(8 * MEBIBYTE);
        auto programBreak = reinterpret_cast<std::uintptr_t>(::sbrk(0));
        omnetpp::cmdenv::growHeapInHugePages();
        void *first = std::malloc(8 * MEBIBYTE);
        int failures = onHugePages(before) ? 1 : 0;
        failures |= onHugePages(first) ? 0 : 2;
        // Just above the break, beside the heap grown before (within the first step).
        auto firstAt = reinterpret_cast<std::uintptr_t>(first);
        failures |= programBreak <= firstAt && firstAt < programBreak + 34 * MEBIBYTE ? 0 : 8;
        void *volatile spending[12];  // kept, so that the allocations are not left out
        for (void *volatile& block : spending)
            block = std::malloc(8 * MEBIBYTE);
        void *beyond = std::malloc(8 * MEBIBYTE);
        failures |= onHugePages(beyond) ? 4 : 0;
        if (failures)
            std::fprintf(stderr, "break %p; mappings: before %p:%s first %p:%s beyond %p:%s\n", reinterpret_cast<void *>(programBreak),
                         before, mappingFlagsOf(before).c_str(), first, mappingFlagsOf(first).c_str(), beyond,
                         mappingFlagsOf(beyond).c_str());
        ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    int failures = WEXITSTATUS(status);
    EXPECT_FALSE(failures & 1) << "memory taken before was on huge pages";
    EXPECT_FALSE(failures & 2) << "memory taken after is not on huge pages";
    EXPECT_FALSE(failures & 4) << "memory taken beyond the budget is on huge pages";
    EXPECT_FALSE(failures & 8) << "the huge pages are not just above the program break";
}

}  // namespace
