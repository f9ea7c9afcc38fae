// The interface of a random number stream. Models draw through it, never from
// a generator class directly, so that the generator can be exchanged and each
// stream seeded from the configuration.
#ifndef OMNETPP_CRNG_H
#define OMNETPP_CRNG_H

#include <cstdint>

namespace omnetpp {

class cCommBuffer;

// Where a stream's state is while another process holds it (the processes
// of a parallel run pass the generators' state on while they initialise
// their modules in the order of a run in one process).
class cRNGStateSource
{
  public:
    virtual ~cRNGStateSource() = default;
    // Puts the state here (unpackState), waiting for it as long as needed.
    virtual void fetchState() = 0;
};

class cRNG
{
  protected:
    unsigned long numDrawn = 0;

  public:
    virtual ~cRNG() = default;

    // Seeds stream rngId of numRngs for the given seed set; every pair of
    // seed set and stream gets its own seed, the same in every run.
    virtual void initialize(int seedSet, int rngId, int numRngs) = 0;
    virtual void seed(uint32_t seed) = 0;

    unsigned long getNumbersDrawn() const { return numDrawn; }
    // The whole state, draw count included: the processes of a parallel run
    // hand it on so that they draw what one process would have drawn.
    virtual void packState(cCommBuffer *buffer) const = 0;
    virtual void unpackState(cCommBuffer *buffer) = 0;
    // The state is elsewhere until it is unpacked again: the next draw asks
    // the source for it first. Without a source, draws go on from the
    // state the stream has.
    virtual void setStateElsewhere(cRNGStateSource *source) = 0;

    // A raw draw, uniform in [0, intRandMax()].
    virtual uint32_t intRand() = 0;
    virtual uint32_t intRandMax() = 0;
    // Uniform in [0, n-1], without modulo bias; n = 0 is an error.
    virtual uint32_t intRand(uint32_t n) = 0;
    // Uniform in [0, 1), (0, 1) and [0, 1].
    virtual double doubleRand() = 0;
    virtual double doubleRandNonz() = 0;
    virtual double doubleRandIncl1() = 0;
};

}  // namespace omnetpp

#endif
