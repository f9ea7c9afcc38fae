// Which results a statistic records. The declaration's record= list says
// what it records by default; a mode written "vector?" is recorded only on
// request. The per-statistic option result-recording-modes then adjusts it:
//
//   default       the declared modes without the optional ones
//   all           every declared mode, optional ones included
//   mean, +mean   that mode, declared or not
//   -vector       not that mode
//   (empty), -    nothing
//
// A list of removals only ("-vector") applies to the default modes.
#ifndef OMNETPP_ENVIR_RECORDINGMODES_H
#define OMNETPP_ENVIR_RECORDINGMODES_H

#include <string>
#include <vector>

#include "envir/recordingintervals.h"
#include "results/scalarrecordingmode.h"

namespace omnetpp {
namespace envir {

struct RecordingModes
{
    std::vector<results::ScalarRecordingMode> scalars;  // count, sum, min, max, mean, last
    bool stats = false;                                 // a "statistic" block without bins
    bool histogram = false;                             // a "statistic" block with bins
    bool timeAverage = false;
    bool vector = false;
    RecordingIntervals vectorIntervals;  // when the vector records

    bool recordsScalarFileResults() const { return !scalars.empty() || stats || histogram || timeAverage; }
    bool empty() const { return !recordsScalarFileResults() && !vector; }
    bool operator==(const RecordingModes& other) const;
};

// The mode names to record, in the order they were first named, each once.
std::vector<std::string> selectRecordingModes(const std::vector<std::string>& declared, const std::vector<std::string>& requested);

// Throws cRuntimeError naming `where` for a name that is no recording mode.
RecordingModes parseRecordingModes(const std::vector<std::string>& names, const std::string& where);

}  // namespace envir
}  // namespace omnetpp

#endif
