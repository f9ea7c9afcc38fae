// Reading and replacing the generators' state.
#include "parsim/generatorstate.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "omnetpp/cexception.h"
#include "omnetpp/cmemcommbuffer.h"
#include "omnetpp/crng.h"
#include "omnetpp/csimulation.h"
#include "parsim/clibrarygenerator.h"

namespace omnetpp {
namespace parsim {

namespace {
// The kind of state (in the first word, modulo the number of kinds) whose
// size is C_LIBRARY_STATE_BYTES.
constexpr int32_t STATE_KINDS = 5;
constexpr int32_t DEFAULT_KIND = 3;

// setstate() keeps a pointer to the state it is given, so the states
// installed here live as long as the program. `scratch` is what rand()
// draws from for the moment that `installed` is rewritten: setstate()
// writes the position of the state it leaves into that state's first word.
alignas(int32_t) char installed[C_LIBRARY_STATE_BYTES];
alignas(int32_t) char scratch[C_LIBRARY_STATE_BYTES];
bool scratchReady = false;

// Makes `scratch` current and returns the state that was.
char *switchToScratch()
{
    if (scratchReady)
        return clibrary::librarySetstate(scratch);
    scratchReady = true;
    return clibrary::libraryInitstate(1, scratch, C_LIBRARY_STATE_BYTES);
}

std::array<char, C_LIBRARY_STATE_BYTES> captureCLibrary()
{
    char *current = switchToScratch();
    int32_t kindAndPosition;
    std::memcpy(&kindAndPosition, current, sizeof kindAndPosition);
    if (kindAndPosition % STATE_KINDS != DEFAULT_KIND) {
        clibrary::librarySetstate(current);
        throw cRuntimeError("Parsim error: rand() draws from a state of another size than the C library's default (was "
                            "initstate() called?): it cannot be handed to the other processes");
    }
    std::array<char, C_LIBRARY_STATE_BYTES> state;
    std::memcpy(state.data(), current, state.size());
    clibrary::librarySetstate(current);
    return state;
}

void installCLibrary(const char *state)
{
    switchToScratch();
    std::memcpy(installed, state, C_LIBRARY_STATE_BYTES);
    clibrary::librarySetstate(installed);
}
}  // namespace

std::string checkCLibrary()
{
    constexpr int DRAWS = 4;
    std::array<char, C_LIBRARY_STATE_BYTES> start;
    try {
        start = captureCLibrary();
    }
    catch (const cRuntimeError& e) {
        return e.what();
    }
    int viaRand[DRAWS];
    for (int& r : viaRand)
        r = clibrary::libraryRand();
    installCLibrary(start.data());
    bool same = true;
    for (int r : viaRand)
        same = same && r == static_cast<int>(clibrary::libraryRandom());
    installCLibrary(start.data());
    if (same)
        return std::string();
    return "this C library's rand() does not draw from the state that random() keeps, so a parallel run cannot hand "
           "it from process to process and still draw what a run in one process draws; run it with "
           "--parallel-simulation=false";
}

std::vector<char> captureGenerators(const cSimulation& sim)
{
    cMemCommBuffer buffer;
    buffer.pack(sim.getNumRNGs());
    for (int k = 0; k < sim.getNumRNGs(); ++k)
        sim.getRNG(k)->packState(&buffer);
    std::array<char, C_LIBRARY_STATE_BYTES> library = captureCLibrary();
    buffer.pack(library.data(), static_cast<int>(library.size()));
    return std::vector<char>(buffer.getBuffer(), buffer.getBuffer() + buffer.getBufferLength());
}

void installGenerators(cSimulation& sim, const std::vector<char>& state)
{
    cMemCommBuffer buffer;
    buffer.pack(state.data(), static_cast<int>(state.size()));
    int numRngs;
    buffer.unpack(numRngs);
    if (numRngs != sim.getNumRNGs())
        throw cRuntimeError("Parsim error: received the state of %d random number generators, this process has %d", numRngs,
                            sim.getNumRNGs());
    for (int k = 0; k < numRngs; ++k)
        sim.getRNG(k)->unpackState(&buffer);
    std::array<char, C_LIBRARY_STATE_BYTES> library;
    buffer.unpack(library.data(), static_cast<int>(library.size()));
    installCLibrary(library.data());
    clibrary::setStateElsewhere(nullptr);
}

DrawMark markGenerators(const cSimulation& sim)
{
    DrawMark mark;
    for (int k = 0; k < sim.getNumRNGs(); ++k)
        mark.kernelDraws += sim.getRNG(k)->getNumbersDrawn();
    mark.cLibraryCalls = clibrary::calls();
    return mark;
}

void setGeneratorsElsewhere(cSimulation& sim, cRNGStateSource *streams, CLibraryStateSource *cLibrary)
{
    for (int k = 0; k < sim.getNumRNGs(); ++k)
        sim.getRNG(k)->setStateElsewhere(streams);
    clibrary::setStateElsewhere(cLibrary);
}

}  // namespace parsim
}  // namespace omnetpp
