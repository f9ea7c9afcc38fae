// The state of every generator a model draws from during initialisation: the
// simulation's random streams and the C library's rand(). In a parallel run
// the process that initialises the next modules receives it from the one
// that initialised the modules before them, so that together they draw the
// numbers one process would have drawn, in the same order.
//
// rand() keeps its state inside the C library. On libraries where rand()
// draws from the state random() keeps, that state can be read and replaced
// through setstate(); checkCLibrary() makes sure at start-up that this one
// does, and a parallel run is refused where it does not. Every call to it
// passes through the program's stand-ins (clibrarygenerator.h), which
// count the calls and fetch the state before a call while it is elsewhere.
#ifndef OMNETPP_PARSIM_GENERATORSTATE_H
#define OMNETPP_PARSIM_GENERATORSTATE_H

#include <array>
#include <string>
#include <vector>

namespace omnetpp {

class cSimulation;
class cRNGStateSource;

namespace parsim {

class CLibraryStateSource;

// The C library's default state: 31 words of additive feedback and the word
// that tells its kind and position.
constexpr size_t C_LIBRARY_STATE_BYTES = 128;

// Enough to tell whether anything drew from the generators.
struct DrawMark
{
    unsigned long kernelDraws = 0;
    unsigned long cLibraryCalls = 0;
    bool operator==(const DrawMark& other) const { return kernelDraws == other.kernelDraws && cLibraryCalls == other.cLibraryCalls; }
    bool operator!=(const DrawMark& other) const { return !(*this == other); }
};

// Empty when rand() can be handed on here; else why it cannot.
std::string checkCLibrary();

std::vector<char> captureGenerators(const cSimulation& sim);
// Throws cRuntimeError when the bytes are not a state of this run's generators.
void installGenerators(cSimulation& sim, const std::vector<char>& state);
DrawMark markGenerators(const cSimulation& sim);
// Until the state is installed again, the next draw from a stream asks
// `streams` for it and the next call to the C library's generator asks
// `cLibrary`; nullptr for both: draws go on from the state as it is.
void setGeneratorsElsewhere(cSimulation& sim, cRNGStateSource *streams, CLibraryStateSource *cLibrary);

}  // namespace parsim
}  // namespace omnetpp

#endif
