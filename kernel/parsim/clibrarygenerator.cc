// The program's stand-ins for the C library's generator functions.
#include "parsim/clibrarygenerator.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace omnetpp {
namespace parsim {
namespace clibrary {

namespace {
unsigned long numCalls = 0;
CLibraryStateSource *elsewhere = nullptr;

// The next definition after the program's: the library's.
template<typename Function>
Function *libraryFunction(const char *name)
{
    void *found = dlsym(RTLD_NEXT, name);
    if (!found) {
        std::fprintf(stderr, "<!> Error: the C library's %s() cannot be found behind the program's\n", name);
        std::abort();
    }
    return reinterpret_cast<Function *>(found);
}

struct Library
{
    int (*rand)() = libraryFunction<int()>("rand");
    long (*random)() = libraryFunction<long()>("random");
    void (*srand)(unsigned) = libraryFunction<void(unsigned)>("srand");
    void (*srandom)(unsigned) = libraryFunction<void(unsigned)>("srandom");
    char *(*initstate)(unsigned, char *, size_t) = libraryFunction<char *(unsigned, char *, size_t)>("initstate");
    char *(*setstate)(char *) = libraryFunction<char *(char *)>("setstate");
};

const Library& library()
{
    static const Library functions;
    return functions;
}

void beforeCall() noexcept
{
    ++numCalls;
    if (CLibraryStateSource *source = std::exchange(elsewhere, nullptr))
        source->fetchCLibraryState();
}
}  // namespace

unsigned long calls() { return numCalls; }

void setStateElsewhere(CLibraryStateSource *source) { elsewhere = source; }

// A shared library's call reaches the stand-in only when the program's
// definition is the one every lookup finds first.
std::string whyNotWatched()
{
    const std::pair<const char *, void *> standIns[] = {
        {"rand", reinterpret_cast<void *>(&::rand)},           {"random", reinterpret_cast<void *>(&::random)},
        {"srand", reinterpret_cast<void *>(&::srand)},         {"srandom", reinterpret_cast<void *>(&::srandom)},
        {"initstate", reinterpret_cast<void *>(&::initstate)}, {"setstate", reinterpret_cast<void *>(&::setstate)},
    };
    for (const auto& [name, standIn] : standIns)
        if (dlsym(RTLD_DEFAULT, name) != standIn)
            return std::string("calls of shared libraries to ") + name + "() do not pass through the program's";
    return std::string();
}

int libraryRand() { return library().rand(); }
long libraryRandom() { return library().random(); }
char *libraryInitstate(unsigned seed, char *state, size_t size) { return library().initstate(seed, state, size); }
char *librarySetstate(char *state) { return library().setstate(state); }

}  // namespace clibrary
}  // namespace parsim
}  // namespace omnetpp

using omnetpp::parsim::clibrary::beforeCall;
using omnetpp::parsim::clibrary::library;

extern "C" {
int rand() noexcept
{
    beforeCall();
    return library().rand();
}

long random() noexcept
{
    beforeCall();
    return library().random();
}

void srand(unsigned seed) noexcept
{
    beforeCall();
    library().srand(seed);
}

void srandom(unsigned seed) noexcept
{
    beforeCall();
    library().srandom(seed);
}

char *initstate(unsigned seed, char *state, size_t size) noexcept
{
    beforeCall();
    return library().initstate(seed, state, size);
}

char *setstate(char *state) noexcept
{
    beforeCall();
    return library().setstate(state);
}
}
