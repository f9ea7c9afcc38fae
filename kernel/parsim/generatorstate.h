// The state of every generator a model draws from during initialisation: the
// simulation's random streams and the C library's rand(). In a parallel run
// the process that initialises the next modules receives it from the one
// that initialised the modules before them, so that together they draw the
// numbers one process would have drawn, in the same order.
//
// rand() keeps its state inside the C library. On libraries where rand()
// draws from the state random() keeps, that state can be read and replaced
// through setstate(); checkCLibrary() makes sure at start-up that this one
// does, and a parallel run is refused where it does not.
#ifndef OMNETPP_PARSIM_GENERATORSTATE_H
#define OMNETPP_PARSIM_GENERATORSTATE_H

#include <array>
#include <string>
#include <vector>

namespace omnetpp {

class cSimulation;

namespace parsim {

// The C library's default state: 31 words of additive feedback and the word
// that tells its kind and position.
constexpr size_t C_LIBRARY_STATE_BYTES = 128;

// Enough of the generators' state to tell whether anything drew from them.
struct DrawMark
{
    unsigned long kernelDraws = 0;
    std::array<char, C_LIBRARY_STATE_BYTES> cLibrary{};
    bool operator==(const DrawMark& other) const { return kernelDraws == other.kernelDraws && cLibrary == other.cLibrary; }
    bool operator!=(const DrawMark& other) const { return !(*this == other); }
};

// Empty when rand() can be handed on here; else why it cannot.
std::string checkCLibrary();

std::vector<char> captureGenerators(const cSimulation& sim);
// Throws cRuntimeError when the bytes are not a state of this run's generators.
void installGenerators(cSimulation& sim, const std::vector<char>& state);
DrawMark markGenerators(const cSimulation& sim);

}  // namespace parsim
}  // namespace omnetpp

#endif
