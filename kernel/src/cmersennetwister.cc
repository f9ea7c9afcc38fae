// MT19937 with the reference constants, and the mapping of its 32-bit words
// onto ranges and the unit interval.
#include "omnetpp/cmersennetwister.h"

#include <utility>

#include "omnetpp/ccommbuffer.h"
#include "omnetpp/cexception.h"

namespace omnetpp {

namespace {
constexpr int SHIFT_SIZE = 397;
constexpr uint32_t MATRIX_A = 0x9908b0dfu;
constexpr uint32_t UPPER_BIT = 0x80000000u;
constexpr uint32_t LOWER_BITS = 0x7fffffffu;
constexpr uint32_t DEFAULT_SEED = 5489;
}  // namespace

cMersenneTwister::cMersenneTwister() { seed(DEFAULT_SEED); }

void cMersenneTwister::initialize(int seedSet, int rngId, int numRngs)
{
    if (seedSet < 0 || rngId < 0 || rngId >= numRngs)
        throw cRuntimeError("cMersenneTwister: cannot seed stream %d of %d for seed set %d", rngId, numRngs, seedSet);
    // Numbering the streams of all seed sets in a row gives each pair its own
    // seed; the generator's seeding spreads neighbouring seeds apart itself.
    int64_t index = static_cast<int64_t>(seedSet) * numRngs + rngId;
    if (index > UINT32_MAX)
        throw cRuntimeError("cMersenneTwister: seed set %d with %d streams exceeds the 32-bit seed range", seedSet, numRngs);
    seed(static_cast<uint32_t>(index));
}

void cMersenneTwister::seed(uint32_t seed)
{
    state[0] = seed;
    for (int i = 1; i < STATE_SIZE; i++)
        state[i] = 1812433253u * (state[i - 1] ^ (state[i - 1] >> 30)) + static_cast<uint32_t>(i);
    next = STATE_SIZE;
    numDrawn = 0;
}

void cMersenneTwister::packState(cCommBuffer *buffer) const
{
    buffer->pack(state, STATE_SIZE);
    buffer->pack(elsewhere ? parkedNext : next);
    buffer->pack(numDrawn);
}

void cMersenneTwister::unpackState(cCommBuffer *buffer)
{
    buffer->unpack(state, STATE_SIZE);
    buffer->unpack(next);
    buffer->unpack(numDrawn);
    elsewhere = nullptr;
    if (next < 0 || next > STATE_SIZE)
        throw cRuntimeError("cMersenneTwister: received a state with position %d of %d", next, STATE_SIZE);
}

void cMersenneTwister::regenerate()
{
    // In place: past the wrap the recurrence reads words already renewed,
    // exactly as the reference does.
    for (int i = 0; i < STATE_SIZE; i++) {
        uint32_t y = (state[i] & UPPER_BIT) | (state[(i + 1) % STATE_SIZE] & LOWER_BITS);
        state[i] = state[(i + SHIFT_SIZE) % STATE_SIZE] ^ (y >> 1) ^ ((y & 1) ? MATRIX_A : 0);
    }
    next = 0;
}

void cMersenneTwister::setStateElsewhere(cRNGStateSource *source)
{
    if (elsewhere)
        next = parkedNext;
    elsewhere = source;
    if (source) {
        parkedNext = next;
        next = ELSEWHERE;
    }
}

void cMersenneTwister::refill()
{
    if (cRNGStateSource *source = std::exchange(elsewhere, nullptr)) {
        next = parkedNext;
        source->fetchState();
        if (next < STATE_SIZE)
            return;
    }
    regenerate();
}

uint32_t cMersenneTwister::intRand()
{
    if (next >= STATE_SIZE)
        refill();
    uint32_t y = state[next++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9d2c5680u;
    y ^= (y << 15) & 0xefc60000u;
    y ^= y >> 18;
    numDrawn++;
    return y;
}

uint32_t cMersenneTwister::intRandMax() { return UINT32_MAX; }

uint32_t cMersenneTwister::intRand(uint32_t n)
{
    if (n == 0)
        throw cRuntimeError("cMersenneTwister: intRand(0) asks for a number from an empty range");
    // Draw within the smallest power of two that covers n and reject the
    // excess: every value stays equally likely, and fewer than half the
    // draws are rejected.
    uint32_t mask = n - 1;
    for (int shift = 1; shift < 32; shift *= 2)
        mask |= mask >> shift;
    uint32_t r;
    do {
        r = intRand() & mask;
    } while (r >= n);
    return r;
}

double cMersenneTwister::doubleRand() { return intRand() / 4294967296.0; }

double cMersenneTwister::doubleRandNonz() { return (intRand() + 1.0) / 4294967297.0; }

double cMersenneTwister::doubleRandIncl1() { return intRand() / 4294967295.0; }

}  // namespace omnetpp
