// Recording one statistic from its signal.
#include "envir/statisticrecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "omnetpp/ccomponent.h"
#include "omnetpp/csimulation.h"
#include "results/histogram.h"
#include "results/summarystatistics.h"
#include "results/timeaverage.h"

namespace omnetpp {
namespace envir {

namespace {

// What the scalar modes read, in three sizes. Like SummaryStatistics, each
// leaves NaN values out: a NaN is "no value".
class CountOnly
{
  public:
    void collect(double value)
    {
        if (!std::isnan(value))
            ++count;
    }
    double valueOf(results::ScalarRecordingMode) const { return static_cast<double>(count); }

  private:
    std::int64_t count = 0;
};

class LastOnly
{
  public:
    void collect(double value)
    {
        if (!std::isnan(value))
            last = value;
    }
    double valueOf(results::ScalarRecordingMode) const { return last; }

  private:
    double last = std::numeric_limits<double>::quiet_NaN();
};

class Summary
{
  public:
    void collect(double value) { statistics.collect(value); }
    double valueOf(results::ScalarRecordingMode mode) const { return results::scalarValue(statistics, mode); }
    const results::SummaryStatistics& summary() const { return statistics; }

  private:
    results::SummaryStatistics statistics;
};

template<class Accumulator>
void writeScalars(const RecordingPlan& plan, const Accumulator& accumulator, results::ScalarFileWriter& out, const std::string& modulePath)
{
    for (std::size_t i = 0; i < plan.scalars.size(); ++i)
        out.recordScalar(modulePath, plan.scalars[i].name, accumulator.valueOf(plan.modes.scalars[i]), plan.scalars[i].attributes);
}

// A statistic recorded in scalar modes only: most of them.
template<class Accumulator>
class ScalarRecorder final : public StatisticRecorder
{
  public:
    explicit ScalarRecorder(const RecordingPlan& plan) : StatisticRecorder(plan) {}

    void writeScalarResults(results::ScalarFileWriter& out, const std::string& modulePath) const override
    {
        writeScalars(plan, accumulator, out, modulePath);
    }

  private:
    void collect(double value) override { accumulator.collect(value); }

    Accumulator accumulator;
};

// Any modes: statistic and histogram blocks, time average, vector.
class FullRecorder final : public StatisticRecorder
{
  public:
    FullRecorder(const RecordingPlan& plan, cComponent *component)
        : StatisticRecorder(plan), module(component), summarizes(!plan.modes.scalars.empty() || plan.modes.stats)
    {
        if (plan.modes.histogram)
            histogram = std::make_unique<results::Histogram>();
        if (plan.modes.timeAverage)
            timeAverage = std::make_unique<results::TimeAverage>();
    }

    void writeScalarResults(results::ScalarFileWriter& out, const std::string& modulePath) const override
    {
        writeScalars(plan, summary, out, modulePath);
        if (plan.modes.stats)
            out.recordStatistic(modulePath, plan.stats.name, summary.summary(), plan.stats.attributes);
        if (histogram)
            out.recordHistogram(modulePath, plan.histogram.name, *histogram, plan.histogram.attributes);
        if (timeAverage) {
            double average = timeAverage->average(plan.simulation.getSimTime().raw());
            out.recordScalar(modulePath, plan.timeAverage.name, average, plan.timeAverage.attributes);
        }
    }

  private:
    void collect(double value) override
    {
        const SimTime now = plan.simulation.getSimTime();
        if (summarizes)
            summary.collect(value);
        if (histogram)
            histogram->collect(value);
        if (timeAverage)
            timeAverage->collect(now.raw(), value);
        if (plan.modes.vector && plan.modes.vectorIntervals.contains(now))
            recordVectorValue(value);
    }

    void recordVectorValue(double value)
    {
        // Registered on the first value, so that a vector nobody fills leaves
        // no trace and a run without vector values leaves no vector file.
        if (!vectorFile) {
            vectorFile = &plan.files.vectors();
            results::Attributes attributes = plan.attributesFor("vector");
            if (!plan.statistic.interpolationMode.empty())
                attributes["interpolationmode"] = plan.statistic.interpolationMode;
            vectorId = vectorFile->registerVector(module->getFullPath(), plan.statistic.name + ":vector", attributes);
        }
        vectorFile->record(vectorId, plan.simulation.getEventNumber(), plan.simulation.getSimTime().raw(), value);
    }

    cComponent *const module;  // lives as long as the network, which outlives the values
    bool summarizes;
    Summary summary;
    std::unique_ptr<results::Histogram> histogram;
    std::unique_ptr<results::TimeAverage> timeAverage;
    results::VectorFileWriter *vectorFile = nullptr;
    int vectorId = -1;
};

template<results::ScalarRecordingMode mode>
bool onlyMode(const RecordingModes& modes)
{
    return std::all_of(modes.scalars.begin(), modes.scalars.end(), [](results::ScalarRecordingMode m) { return m == mode; });
}

}  // namespace

StatisticRecorder& StatisticRecorder::create(const RecordingPlan& plan, cComponent *component, RecorderList& list)
{
    const RecordingModes& modes = plan.modes;
    StatisticRecorder *recorder;
    if (modes.stats || modes.histogram || modes.timeAverage || modes.vector)
        recorder = &list.add<FullRecorder>(plan, component);
    else if (onlyMode<results::ScalarRecordingMode::Count>(modes))
        recorder = &list.add<ScalarRecorder<CountOnly>>(plan);
    else if (onlyMode<results::ScalarRecordingMode::Last>(modes))
        recorder = &list.add<ScalarRecorder<LastOnly>>(plan);
    else
        recorder = &list.add<ScalarRecorder<Summary>>(plan);
    component->subscribe(plan.signal, recorder);
    return *recorder;
}

void StatisticRecorder::unsubscribeFrom(cComponent *component)
{
    // A recorder listens to one signal of one component; once that is gone,
    // it no longer counts as subscribed and the pointer is not used.
    if (getSubscribeCount() > 0)
        component->unsubscribe(plan.signal, this);
}

void StatisticRecorder::receiveSignal(cComponent *, simsignal_t, bool value, cObject *) { receive(value ? 1 : 0); }
void StatisticRecorder::receiveSignal(cComponent *, simsignal_t, long value, cObject *) { receive(static_cast<double>(value)); }
void StatisticRecorder::receiveSignal(cComponent *, simsignal_t, unsigned long value, cObject *) { receive(static_cast<double>(value)); }
void StatisticRecorder::receiveSignal(cComponent *, simsignal_t, double value, cObject *) { receive(value); }
void StatisticRecorder::receiveSignal(cComponent *, simsignal_t, const SimTime& value, cObject *) { receive(value.dbl()); }

void StatisticRecorder::receive(double value)
{
    if (plan.simulation.getSimTime() >= plan.warmupEnd)
        collect(value);
}

}  // namespace envir
}  // namespace omnetpp
