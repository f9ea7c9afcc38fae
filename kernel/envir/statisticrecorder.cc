// Recording one statistic from its signal.
#include "envir/statisticrecorder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>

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
void writeScalars(const RecordingPlan& plan, const Accumulator& accumulator, results::ScalarFileWriter& out,
                  const results::QuotedField& modulePath)
{
    for (std::size_t i = 0; i < plan.scalars.size(); ++i)
        out.recordScalar(modulePath, plan.scalars[i].name, accumulator.valueOf(plan.modes.scalars[i]), plan.scalars[i].attributes);
}

// The recorder of one statistic, which listens to its plan's signal.
class OneStatisticRecorder : public StatisticRecorder
{
  public:
    void unsubscribeFrom(cComponent *component) override
    {
        // A recorder listens to one signal of one component; once that is
        // gone, it no longer counts as subscribed and the pointer is not used.
        if (getSubscribeCount() > 0)
            component->unsubscribe(plan.signal, this);
    }
    bool hasScalarResults() const override { return plan.modes.recordsScalarFileResults(); }

    void receiveSignal(cComponent *, simsignal_t, bool value, cObject *) override { receive(value ? 1 : 0); }
    void receiveSignal(cComponent *, simsignal_t, long value, cObject *) override { receive(static_cast<double>(value)); }
    void receiveSignal(cComponent *, simsignal_t, unsigned long value, cObject *) override { receive(static_cast<double>(value)); }
    void receiveSignal(cComponent *, simsignal_t, double value, cObject *) override { receive(value); }
    void receiveSignal(cComponent *, simsignal_t, const SimTime& value, cObject *) override { receive(value.dbl()); }

  protected:
    explicit OneStatisticRecorder(const RecordingPlan& plan) : plan(plan) {}
    virtual void collect(double value) = 0;

    const RecordingPlan& plan;

  private:
    void receive(double value)
    {
        if (plan.simulation.getSimTime() >= plan.warmupEnd)
            collect(value);
    }
};

// A statistic recorded in scalar modes only, in a module that also records
// other kinds of results.
template<class Accumulator>
class ScalarRecorder final : public OneStatisticRecorder
{
  public:
    explicit ScalarRecorder(const RecordingPlan& plan) : OneStatisticRecorder(plan) {}

    void writeScalarResults(results::ScalarFileWriter& out, const results::QuotedField& modulePath) const override
    {
        writeScalars(plan, accumulator, out, modulePath);
    }

  private:
    void collect(double value) override { accumulator.collect(value); }

    Accumulator accumulator;
};

// Any modes: statistic and histogram blocks, time average, vector.
class FullRecorder final : public OneStatisticRecorder
{
  public:
    FullRecorder(const RecordingPlan& plan, cComponent *component)
        : OneStatisticRecorder(plan), module(component), summarizes(!plan.modes.scalars.empty() || plan.modes.stats)
    {
        if (plan.modes.histogram)
            histogram = std::make_unique<results::Histogram>();
        if (plan.modes.timeAverage)
            timeAverage = std::make_unique<results::TimeAverage>();
    }

    void writeScalarResults(results::ScalarFileWriter& out, const results::QuotedField& modulePath) const override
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

// All statistics of a module, each recording scalars only: most modules.
// The values follow the object, at the offsets their layout gives.
class ModuleScalarsRecorder final : public StatisticRecorder
{
  public:
    explicit ModuleScalarsRecorder(const ModuleScalars& statistics) : statistics(statistics)
    {
        for (const ModuleScalars::Item& item : statistics.items) {
            switch (item.form) {
                case ModuleScalars::Form::Count: new (valueAt(item)) CountOnly(); break;
                case ModuleScalars::Form::Last: new (valueAt(item)) LastOnly(); break;
                case ModuleScalars::Form::Summary: new (valueAt(item)) Summary(); break;
            }
        }
    }

    void unsubscribeFrom(cComponent *component) override
    {
        // Last first: the component finds each at the end of its list.
        if (getSubscribeCount() > 0)
            for (auto signal = statistics.signals.rbegin(); signal != statistics.signals.rend(); ++signal)
                component->unsubscribe(*signal, this);
    }
    bool hasScalarResults() const override { return true; }

    void writeScalarResults(results::ScalarFileWriter& out, const results::QuotedField& modulePath) const override
    {
        for (const ModuleScalars::Item& item : statistics.items) {
            switch (item.form) {
                case ModuleScalars::Form::Count: writeScalars(*item.plan, valueAt<CountOnly>(item), out, modulePath); break;
                case ModuleScalars::Form::Last: writeScalars(*item.plan, valueAt<LastOnly>(item), out, modulePath); break;
                case ModuleScalars::Form::Summary: writeScalars(*item.plan, valueAt<Summary>(item), out, modulePath); break;
            }
        }
    }

    void receiveSignal(cComponent *, simsignal_t signal, bool value, cObject *) override { receive(signal, value ? 1 : 0); }
    void receiveSignal(cComponent *, simsignal_t signal, long value, cObject *) override { receive(signal, static_cast<double>(value)); }
    void receiveSignal(cComponent *, simsignal_t signal, unsigned long value, cObject *) override
    {
        receive(signal, static_cast<double>(value));
    }
    void receiveSignal(cComponent *, simsignal_t signal, double value, cObject *) override { receive(signal, value); }
    void receiveSignal(cComponent *, simsignal_t signal, const SimTime& value, cObject *) override { receive(signal, value.dbl()); }

  private:
    void *valueAt(std::size_t offset) { return reinterpret_cast<std::byte *>(this + 1) + offset; }
    void *valueAt(const ModuleScalars::Item& item) { return valueAt(item.offset); }
    template<class Accumulator>
    const Accumulator& valueAt(const ModuleScalars::Item& item) const
    {
        return *std::launder(reinterpret_cast<const Accumulator *>(reinterpret_cast<const std::byte *>(this + 1) + item.offset));
    }

    void receive(simsignal_t signal, double value)
    {
        if (statistics.simulation->getSimTime() < statistics.warmupEnd)
            return;
        // Subscribed to its own signals only, each of which has a range.
        const ModuleScalars::TargetRange range = statistics.targetsOfSignal[signal];
        for (std::uint32_t k = range.first; k < range.end; ++k) {
            const ModuleScalars::Target& target = statistics.targets[k];
            void *place = valueAt(target.offset);
            switch (target.form) {
                case ModuleScalars::Form::Count: std::launder(static_cast<CountOnly *>(place))->collect(value); break;
                case ModuleScalars::Form::Last: std::launder(static_cast<LastOnly *>(place))->collect(value); break;
                case ModuleScalars::Form::Summary: std::launder(static_cast<Summary *>(place))->collect(value); break;
            }
        }
    }

    const ModuleScalars& statistics;
};

static_assert(std::is_trivially_destructible_v<CountOnly> && std::is_trivially_destructible_v<LastOnly> &&
                  std::is_trivially_destructible_v<Summary>,
              "a module's values are not destroyed one by one");

ModuleScalars::Form formOf(const RecordingModes& modes)
{
    if (onlyMode<results::ScalarRecordingMode::Count>(modes))
        return ModuleScalars::Form::Count;
    if (onlyMode<results::ScalarRecordingMode::Last>(modes))
        return ModuleScalars::Form::Last;
    return ModuleScalars::Form::Summary;
}

std::size_t sizeOf(ModuleScalars::Form form)
{
    switch (form) {
        case ModuleScalars::Form::Count: return sizeof(CountOnly);
        case ModuleScalars::Form::Last: return sizeof(LastOnly);
        case ModuleScalars::Form::Summary: break;
    }
    return sizeof(Summary);
}

}  // namespace

ModuleScalars::ModuleScalars(const std::vector<const RecordingPlan *>& plans)
{
    for (const RecordingPlan *plan : plans) {
        Form form = formOf(plan->modes);
        items.push_back({plan, form, valueBytes});
        valueBytes += sizeOf(form);  // all sizes are multiples of 8
        if (std::find(signals.begin(), signals.end(), plan->signal) == signals.end())
            signals.push_back(plan->signal);
    }
    for (simsignal_t signal : signals) {
        if (static_cast<std::size_t>(signal) >= targetsOfSignal.size())
            targetsOfSignal.resize(signal + 1);
        targetsOfSignal[signal].first = static_cast<std::uint32_t>(targets.size());
        for (const Item& item : items)
            if (item.plan->signal == signal)
                targets.push_back({item.form, item.offset});
        targetsOfSignal[signal].end = static_cast<std::uint32_t>(targets.size());
    }
    if (!plans.empty()) {
        simulation = &plans.front()->simulation;
        warmupEnd = plans.front()->warmupEnd;
    }
}

bool ModuleScalars::recordsScalarsOnly(const RecordingPlan& plan)
{
    const RecordingModes& modes = plan.modes;
    return !modes.stats && !modes.histogram && !modes.timeAverage && !modes.vector;
}

StatisticRecorder& StatisticRecorder::create(const ModuleScalars& statistics, cComponent *component, RecorderList& list)
{
    StatisticRecorder& recorder = list.add<ModuleScalarsRecorder>(statistics.valueBytes, statistics);
    for (simsignal_t signal : statistics.signals)
        component->subscribe(signal, &recorder);
    return recorder;
}

StatisticRecorder& StatisticRecorder::create(const RecordingPlan& plan, cComponent *component, RecorderList& list)
{
    StatisticRecorder *recorder;
    if (!ModuleScalars::recordsScalarsOnly(plan))
        recorder = &list.add<FullRecorder>(0, plan, component);
    else if (formOf(plan.modes) == ModuleScalars::Form::Count)
        recorder = &list.add<ScalarRecorder<CountOnly>>(0, plan);
    else if (formOf(plan.modes) == ModuleScalars::Form::Last)
        recorder = &list.add<ScalarRecorder<LastOnly>>(0, plan);
    else
        recorder = &list.add<ScalarRecorder<Summary>>(0, plan);
    component->subscribe(plan.signal, recorder);
    return *recorder;
}

}  // namespace envir
}  // namespace omnetpp
