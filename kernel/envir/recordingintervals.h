// vector-recording-intervals: the stretches of simulation time in which a
// vector records, written "..100s, 200s..400s, 900s.." (either end may be
// left open; a number without unit is in seconds). No intervals: always.
#ifndef OMNETPP_ENVIR_RECORDINGINTERVALS_H
#define OMNETPP_ENVIR_RECORDINGINTERVALS_H

#include <string>
#include <vector>

#include "omnetpp/simtime.h"

namespace omnetpp {
namespace envir {

struct RecordingInterval
{
    SimTime from;  // inclusive
    SimTime to;    // inclusive; open when unbounded
    bool unbounded = true;

    bool operator==(const RecordingInterval& other) const { return from == other.from && to == other.to && unbounded == other.unbounded; }
};

class RecordingIntervals
{
  public:
    // The reader checked the text already; should it still be malformed,
    // throws cRuntimeError naming `where`.
    static RecordingIntervals parse(const std::string& text, const std::string& where);

    bool contains(SimTime t) const;
    bool operator==(const RecordingIntervals& other) const;

  private:
    std::vector<RecordingInterval> intervals;
};

}  // namespace envir
}  // namespace omnetpp

#endif
