// What every recorder of one statistic with one set of recording modes
// shares: the declaration, the modes, the signal it listens to, the run it
// records in, and the names and attribute lines its results are written
// with. The result recorder keeps one plan per declaration and distinct
// modes, so each of the millions of recorders of a large network holds a
// pointer to it instead of copies of its own.
#ifndef OMNETPP_ENVIR_RECORDINGPLAN_H
#define OMNETPP_ENVIR_RECORDINGPLAN_H

#include <string>
#include <vector>

#include "envir/recordingmodes.h"
#include "envir/resultfiles.h"
#include "envir/statisticdeclaration.h"
#include "omnetpp/clistener.h"
#include "results/attributelines.h"
#include "results/attributes.h"
#include "results/textfields.h"

namespace omnetpp {

class cSimulation;

namespace envir {

struct RecordingPlan
{
    // A result of the scalar file: "<statistic>:<mode>" and its attributes.
    struct Result
    {
        results::QuotedField name;
        results::AttributeLines attributes;
    };

    // Values emitted before `warmupEnd` (warmup-period) are not recorded.
    RecordingPlan(const cSimulation& simulation, ResultFiles& files, const StatisticDeclaration& statistic, RecordingModes modes,
                  SimTime warmupEnd);

    // The attributes of the statistic's result in `mode`.
    results::Attributes attributesFor(const char *mode) const;

    const cSimulation& simulation;
    ResultFiles& files;
    const StatisticDeclaration& statistic;  // kept by the result recorder
    const RecordingModes modes;
    const SimTime warmupEnd;
    const simsignal_t signal;
    // One per modes.scalars, in their order.
    std::vector<Result> scalars;
    Result stats, histogram, timeAverage;
};

}  // namespace envir
}  // namespace omnetpp

#endif
