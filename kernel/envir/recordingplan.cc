// Result names and attributes of a statistic, made once for all its modules.
#include "envir/recordingplan.h"

#include "omnetpp/ccomponent.h"

namespace omnetpp {
namespace envir {

RecordingPlan::RecordingPlan(const cSimulation& simulation, ResultFiles& files, const StatisticDeclaration& statistic, RecordingModes modes,
                             SimTime warmupEnd)
    : simulation(simulation), files(files), statistic(statistic), modes(std::move(modes)), warmupEnd(warmupEnd),
      signal(cComponent::registerSignal(statistic.source.c_str()))
{
    auto result = [this](const char *mode) { return Result{this->statistic.name + ":" + mode, attributesFor(mode)}; };
    for (results::ScalarRecordingMode mode : this->modes.scalars)
        scalars.push_back(result(results::recordingModeName(mode)));
    if (this->modes.stats)
        stats = result("stats");
    if (this->modes.histogram)
        histogram = result("histogram");
    if (this->modes.timeAverage)
        timeAverage = result("timeavg");
}

results::Attributes RecordingPlan::attributesFor(const char *mode) const
{
    results::Attributes attributes;
    attributes["recordingmode"] = mode;
    attributes["source"] = statistic.source;
    attributes["title"] = (statistic.title.empty() ? statistic.name : statistic.title) + ", " + mode;
    if (!statistic.unit.empty())
        attributes["unit"] = statistic.unit;
    return attributes;
}

}  // namespace envir
}  // namespace omnetpp
