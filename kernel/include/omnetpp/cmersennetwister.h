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
    int next = STATE_SIZE;

    void regenerate();

  public:
    // Seeded with the generator's customary default, 5489, until initialized.
    cMersenneTwister();

    void initialize(int seedSet, int rngId, int numRngs) override;
    void seed(uint32_t seed) override;
    void packState(cCommBuffer *buffer) const override;
    void unpackState(cCommBuffer *buffer) override;

    uint32_t intRand() override;
    uint32_t intRandMax() override;
    uint32_t intRand(uint32_t n) override;
    double doubleRand() override;
    double doubleRandNonz() override;
    double doubleRandIncl1() override;
};

}  // namespace omnetpp

#endif
