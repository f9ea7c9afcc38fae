// The random stream of every module: the 32-bit Mersenne Twister (MT19937),
// chosen for its long period and because results stay comparable with runs
// made elsewhere with the same seeds.
#ifndef OMNETPP_CMERSENNETWISTER_H
#define OMNETPP_CMERSENNETWISTER_H

#include <cstdint>

#include "crng.h"

namespace omnetpp {

class cMersenneTwister : public cRNG
{
  private:
    static constexpr int STATE_SIZE = 624;
    uint32_t state[STATE_SIZE];
    // The position of the next word; past the end, the words are renewed
    // first, or (ELSEWHERE) the state is fetched, so that the one check of
    // a draw covers both. The position is parked meanwhile.
    static constexpr int ELSEWHERE = STATE_SIZE + 1;
    int next = STATE_SIZE;
    int parkedNext = STATE_SIZE;
    cRNGStateSource *elsewhere = nullptr;

    void regenerate();
    void refill();

  public:
    // Seeded with the generator's customary default, 5489, until initialized.
    cMersenneTwister();

    void initialize(int seedSet, int rngId, int numRngs) override;
    void seed(uint32_t seed) override;
    void packState(cCommBuffer *buffer) const override;
    void unpackState(cCommBuffer *buffer) override;
    void setStateElsewhere(cRNGStateSource *source) override;

    uint32_t intRand() override;
    uint32_t intRandMax() override;
    uint32_t intRand(uint32_t n) override;
    double doubleRand() override;
    double doubleRandNonz() override;
    double doubleRandIncl1() override;
};

}  // namespace omnetpp

#endif
