// The listeners that record the statistics of a module: they turn every
// numeric signal value into the results the recording modes ask for. All
// modes of a statistic share one listener, so a value costs one call however
// many modes record it; vector values go straight into the vector file's
// buffers.
//
// A large network has millions of statistics, so a recorder holds only what
// differs between modules: its plan (shared by all modules with the same
// statistic and modes) and what it has accumulated, in the smallest form
// the modes allow; a module whose statistics all record scalars has one
// recorder for all of them. Its owner knows the module, and asks for the
// module's path when the results are written.
#ifndef OMNETPP_ENVIR_STATISTICRECORDER_H
#define OMNETPP_ENVIR_STATISTICRECORDER_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "envir/recorderlist.h"
#include "envir/recordingplan.h"
#include "omnetpp/clistener.h"
#include "results/scalarfilewriter.h"

namespace omnetpp {

class cComponent;
class cSimulation;

namespace envir {

// The statistics of one module that record scalars only (count, sum, min,
// max, mean, last), in declaration order, and where each one's value lies
// in a recorder that records them all. Modules whose statistics have the
// same plans share one.
struct ModuleScalars
{
    enum class Form : unsigned char { Count, Last, Summary };
    struct Item
    {
        const RecordingPlan *plan;
        Form form;
        std::size_t offset;  // of its value among the recorder's values
    };

    // Where a value of one signal goes.
    struct Target
    {
        Form form;
        std::size_t offset;
    };
    struct TargetRange
    {
        std::uint32_t first = 0, end = 0;
    };

    explicit ModuleScalars(const std::vector<const RecordingPlan *>& plans);
    static bool recordsScalarsOnly(const RecordingPlan& plan);

    std::vector<Item> items;
    std::size_t valueBytes = 0;
    std::vector<simsignal_t> signals;  // each once
    // The items again, grouped by signal, and each signal's group by signal
    // id: a value goes straight to its statistics, which for most signals
    // is one count.
    std::vector<Target> targets;
    std::vector<TargetRange> targetsOfSignal;
    // All plans record in one run, from one warm-up end.
    const cSimulation *simulation = nullptr;
    SimTime warmupEnd;
};

class StatisticRecorder : public cListener
{
  public:
    // Adds to `list` the recorder for `plan`'s modes in the smallest form
    // they allow, subscribed to the plan's signal on `component`. `plan`
    // must outlive it. Its owner unsubscribes it before it goes.
    static StatisticRecorder& create(const RecordingPlan& plan, cComponent *component, RecorderList& list);
    // The same for all of a module's statistics at once, when each records
    // scalars only: one listener for the module, its values side by side.
    static StatisticRecorder& create(const ModuleScalars& statistics, cComponent *component, RecorderList& list);

    // `component` is the one the recorder was created for; a no-op when
    // that went away.
    virtual void unsubscribeFrom(cComponent *component) = 0;
    virtual bool hasScalarResults() const = 0;
    // The scalars, statistic and histogram blocks of the modes, with the
    // time average taken up to the current simulation time. `modulePath`
    // is the full path of the recorder's component, quoted for the file.
    virtual void writeScalarResults(results::ScalarFileWriter& out, const results::QuotedField& modulePath) const = 0;
};

}  // namespace envir
}  // namespace omnetpp

#endif
