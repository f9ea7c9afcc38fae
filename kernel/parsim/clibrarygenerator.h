// The C library's generator (rand(), random() and the functions that seed
// it or switch its state) is one for the whole program. The program's
// definitions of those functions stand in front of the library's, which do
// the work: they count the calls, and while another process holds the
// state (a parallel run's initialisation) the first call fetches it, so
// that no call ever works on a state that is not the current one.
#ifndef OMNETPP_PARSIM_CLIBRARYGENERATOR_H
#define OMNETPP_PARSIM_CLIBRARYGENERATOR_H

#include <cstddef>
#include <string>

namespace omnetpp {
namespace parsim {

// Told before a call to the generator while its state is elsewhere.
class CLibraryStateSource
{
  public:
    virtual ~CLibraryStateSource() = default;
    // Installs the state. The library's functions are declared not to
    // throw, so this must not either: a failure is kept for the caller.
    virtual void fetchCLibraryState() noexcept = 0;
};

namespace clibrary {

// How many calls to the generator's functions the program has made.
unsigned long calls();
// Until the next call to the generator's functions; nullptr: the state is here.
void setStateElsewhere(CLibraryStateSource *source);
// Empty when every call in the program, those of shared libraries included,
// comes through the stand-ins; else why not.
std::string whyNotWatched();

// The library's own functions, for the code that hands the state on.
int libraryRand();
long libraryRandom();
char *libraryInitstate(unsigned seed, char *state, size_t size);
char *librarySetstate(char *state);

}  // namespace clibrary
}  // namespace parsim
}  // namespace omnetpp

#endif
