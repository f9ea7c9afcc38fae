// The configurations and runs the page can choose from.
#include "webenv/runchoices.h"

#include <algorithm>

#include "config/configuration.h"
#include "webenv/jsonwriter.h"
#include "webenv/runmaker.h"

namespace omnetpp {
namespace webenv {

std::string describeRunChoices(const config::Configuration& configuration, const std::string& currentConfig, int currentRun)
{
    JsonWriter out;
    out.beginObject().key("configs").beginArray();
    for (const config::ConfigSummary& summary : configuration.configs())
        out.beginObject()
            .field("name", summary.name)
            .field("description", summary.description)
            .field("runCount", summary.runCount)
            .endObject();
    out.endArray().key("current").beginObject().field("config", currentConfig).field("run", currentRun).endObject();
    return out.endObject().str();
}

std::string describeRuns(const config::Configuration& configuration, const std::string& configName, int from, int count)
{
    if (!configuration.hasConfig(configName))
        throw RunChoiceError("there is no configuration " + configName);
    std::vector<config::RunInfo> runs = configuration.runs(configName);
    JsonWriter out;
    out.beginObject().field("config", configName).field("runCount", static_cast<int64_t>(runs.size())).field("from", from);
    out.key("runs").beginArray();
    size_t first = static_cast<size_t>(std::max(from, 0));
    size_t end = std::min(runs.size(), first + static_cast<size_t>(std::max(count, 0)));
    for (size_t i = first; i < end; i++)
        out.beginObject().field("run", runs[i].runNumber).field("variables", runs[i].describe()).endObject();
    return out.endArray().endObject().str();
}

}  // namespace webenv
}  // namespace omnetpp
