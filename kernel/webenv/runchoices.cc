// The configurations and runs the page can choose from.
#include "webenv/runchoices.h"

#include <algorithm>

#include "config/configuration.h"
#include "webenv/jsonwriter.h"

namespace omnetpp {
namespace webenv {

std::string describeRunChoices(const config::Configuration& configuration, const std::string& currentConfig, int currentRun,
                               size_t runsListed)
{
    JsonWriter out;
    out.beginObject().key("configs").beginArray();
    for (const config::ConfigSummary& summary : configuration.configs()) {
        out.beginObject().field("name", summary.name).field("description", summary.description).field("runCount", summary.runCount);
        out.key("runs").beginArray();
        std::vector<config::RunInfo> runs = configuration.runs(summary.name);
        for (size_t i = 0; i < std::min(runs.size(), runsListed); i++)
            out.beginObject().field("run", runs[i].runNumber).field("variables", runs[i].describe()).endObject();
        out.endArray().endObject();
    }
    out.endArray().key("current").beginObject().field("config", currentConfig).field("run", currentRun).endObject();
    return out.endObject().str();
}

}  // namespace webenv
}  // namespace omnetpp
