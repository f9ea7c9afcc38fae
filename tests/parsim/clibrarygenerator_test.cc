// The program's stand-ins for the C library's generator: every call is
// counted, and while the state is elsewhere the call waits for it first,
// so that it works on the state it is given, not on the one it would find.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "parsim/clibrarygenerator.h"

using namespace omnetpp::parsim;

namespace {

constexpr size_t STATE_BYTES = 128;

// Brings a fresh state of the library's default kind, seeded with `seed`.
struct SeededSource : CLibraryStateSource
{
    unsigned seed;
    alignas(int) char state[STATE_BYTES];
    int fetches = 0;
    unsigned long callsAtFetch = 0;
    explicit SeededSource(unsigned s) : seed(s) {}
    void fetchCLibraryState() noexcept override
    {
        ++fetches;
        callsAtFetch = clibrary::calls();
        clibrary::libraryInitstate(seed, state, STATE_BYTES);
    }
};

// The library's first rand() from a fresh state of its default kind.
int firstRandSeeded(unsigned seed)
{
    alignas(int) static char state[STATE_BYTES];
    char *before = clibrary::libraryInitstate(seed, state, STATE_BYTES);
    int first = clibrary::libraryRand();
    clibrary::librarySetstate(before);
    return first;
}

TEST(CLibraryGenerator, EveryCallOfTheProgramAndOfSharedLibrariesPassesThroughTheStandIns) { EXPECT_EQ(clibrary::whyNotWatched(), ""); }

// The source brings a state seeded 7: a draw takes its number from it, a
// reseeding or a new state replaces it (and so must come after it).
TEST(CLibraryGenerator, ACallWhileTheStateIsElsewhereFetchesItFirst)
{
    alignas(int) static char fresh[STATE_BYTES];
    struct Case
    {
        const char *call;
        std::function<long()> callThenDraw;  // through the stand-in, then the library's rand() if the call draws nothing
        unsigned seedOfExpected;
    };
    const Case cases[] = {
        {"rand", [] { return std::rand(); }, 7},
        {"random", [] { return random(); }, 7},
        {"srand",
         [] {
             std::srand(3);
             return clibrary::libraryRand();
         },
         3},
        {"srandom",
         [] {
             srandom(3);
             return clibrary::libraryRand();
         },
         3},
        {"initstate",
         [] {
             initstate(5, fresh, STATE_BYTES);
             return clibrary::libraryRand();
         },
         5},
    };
    alignas(int) static char kept[STATE_BYTES];
    char *before = clibrary::libraryInitstate(1, kept, STATE_BYTES);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        long expected = firstRandSeeded(c.seedOfExpected);
        SeededSource source(7);
        unsigned long callsBefore = clibrary::calls();
        clibrary::setStateElsewhere(&source);
        EXPECT_EQ(c.callThenDraw(), expected);
        EXPECT_EQ(source.fetches, 1);
        EXPECT_EQ(source.callsAtFetch, callsBefore + 1);
        // The state is here now: the next call fetches nothing.
        std::rand();
        EXPECT_EQ(source.fetches, 1);
        EXPECT_EQ(clibrary::calls(), callsBefore + 2);
    }
    clibrary::librarySetstate(before);
}

TEST(CLibraryGenerator, SetstateWhileTheStateIsElsewhereLeavesTheFetchedOne)
{
    alignas(int) static char kept[STATE_BYTES];
    alignas(int) static char chosen[STATE_BYTES];
    char *before = clibrary::libraryInitstate(9, chosen, STATE_BYTES);
    clibrary::libraryInitstate(1, kept, STATE_BYTES);
    int expected = firstRandSeeded(9);

    SeededSource source(7);
    clibrary::setStateElsewhere(&source);
    EXPECT_EQ(setstate(chosen), source.state);
    EXPECT_EQ(source.fetches, 1);
    EXPECT_EQ(clibrary::libraryRand(), expected);
    clibrary::librarySetstate(before);
}

}  // namespace
