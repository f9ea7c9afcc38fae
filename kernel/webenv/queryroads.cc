// The roads of the discovery queries.
#include "webenv/queryroads.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "omnetpp/ccomponent.h"
#include "omnetpp/cgate.h"
#include "omnetpp/cmessage.h"
#include "omnetpp/cmodule.h"
#include "omnetpp/csimulation.h"
#include "webenv/jsonwriter.h"

namespace omnetpp {
namespace webenv {

namespace {
const char *const REQUEST = "Q";
const char *const COPY = "QUERY";
const char *const ANSWER = "Rsp";
// What a node shows when it answers, finds a record, has none, or drops a copy it has seen.
const char *const OUTCOMES[] = {"Success", "Semantic record found", "No result", "Dropping seen query"};
const char *const KIND_NAMES[] = {"request", "copy", "answer", "outcome"};

std::string pathOf(const cSimulation& simulation, int id)
{
    const cModule *module = simulation.getModule(id);
    return module ? module->getFullPath() : std::string();
}

void writeFrom(const cSimulation& simulation, const std::vector<int>& from, JsonWriter& out)
{
    out.key("from").beginArray();
    for (int id : from)
        out.value(pathOf(simulation, id));
    out.endArray();
}
}  // namespace

void QueryRoads::sent(const cSimulation& simulation, const cMessage& message)
{
    const char *name = message.getName();
    if (!name)
        return;
    Kind kind;
    if (std::strcmp(name, REQUEST) == 0)
        kind = Kind::Request;
    else if (std::strcmp(name, COPY) == 0)
        kind = Kind::Copy;
    else if (std::strcmp(name, ANSWER) == 0)
        kind = Kind::Answer;
    else
        return;
    const cModule *sender = message.getSenderModule();
    const cGate *gate = message.getSenderGate();
    const cGate *end = gate ? gate->getPathEndGate() : nullptr;
    if (!sender || !end)
        return;
    int from = sender->getId();
    if (kind == Kind::Request && !queries.empty() && queries.back().onlyRequests)
        queries.back().from.push_back(from);
    else if (kind == Kind::Request || (kind == Kind::Copy && queries.empty()))
        begin(simulation, from);
    if (!queries.empty())
        add(simulation, Step{kind, 0, from, end->getOwnerModule()->getId(), 0, SimTime()});
}

void QueryRoads::bubble(const cSimulation& simulation, const cComponent& component, const char *text)
{
    if (queries.empty() || !text || !component.isModule())
        return;
    auto outcome = std::find_if(std::begin(OUTCOMES), std::end(OUTCOMES), [text](const char *o) { return std::strcmp(o, text) == 0; });
    if (outcome == std::end(OUTCOMES))
        return;
    int module = static_cast<const cModule&>(component).getId();
    add(simulation, Step{Kind::Outcome, static_cast<uint8_t>(outcome - std::begin(OUTCOMES)), module, module, 0, SimTime()});
}

void QueryRoads::begin(const cSimulation& simulation, int from)
{
    queries.push_back(Query{{from}, simulation.getEventNumber(), simulation.getSimTime(), {}, 0, true});
    if (queries.size() > limits.queries) {
        stepsKept -= queries.front().steps.size();
        queries.pop_front();
        dropped++;
    }
}

void QueryRoads::add(const cSimulation& simulation, Step step)
{
    Query& query = queries.back();
    query.onlyRequests = query.onlyRequests && step.kind == Kind::Request;
    if (query.steps.size() >= limits.stepsPerQuery) {
        query.droppedSteps++;
        return;
    }
    step.eventNumber = simulation.getEventNumber();
    step.time = simulation.getSimTime();
    query.steps.push_back(step);
    stepsKept++;
    // The oldest queries go first, the one growing last.
    while (stepsKept > limits.steps && queries.size() > 1) {
        stepsKept -= queries.front().steps.size();
        queries.pop_front();
        dropped++;
    }
}

void QueryRoads::clear()
{
    queries.clear();
    dropped = 0;
    stepsKept = 0;
}

const QueryRoads::Query *QueryRoads::find(size_t index) const
{
    return index >= dropped && index - dropped < queries.size() ? &queries[index - dropped] : nullptr;
}

std::string QueryRoads::describeList(const cSimulation& simulation) const
{
    JsonWriter out;
    out.beginObject().key("queries").beginArray();
    for (size_t i = 0; i < queries.size(); i++) {
        const Query& query = queries[i];
        out.beginObject().field("index", static_cast<int64_t>(dropped + i)).field("t", query.time.str()).field("n", query.eventNumber);
        writeFrom(simulation, query.from, out);
        out.field("steps", static_cast<int64_t>(query.steps.size())).endObject();
    }
    out.endArray().field("dropped", static_cast<int64_t>(dropped));
    return out.endObject().str();
}

std::optional<std::string> QueryRoads::describe(const cSimulation& simulation, size_t index) const
{
    const Query *query = find(index);
    if (!query)
        return std::nullopt;
    JsonWriter out;
    out.beginObject().field("index", static_cast<int64_t>(index)).field("t", query->time.str()).field("n", query->eventNumber);
    writeFrom(simulation, query->from, out);
    out.key("steps").beginArray();
    for (const Step& step : query->steps) {
        out.beginObject().field("kind", KIND_NAMES[static_cast<int>(step.kind)]);
        out.field("from", pathOf(simulation, step.from)).field("to", pathOf(simulation, step.to));
        out.field("t", step.time.str()).field("n", step.eventNumber);
        if (step.kind == Kind::Outcome)
            out.field("text", OUTCOMES[step.outcome]);
        out.endObject();
    }
    out.endArray().field("droppedSteps", static_cast<int64_t>(query->droppedSteps));
    return out.endObject().str();
}

}  // namespace webenv
}  // namespace omnetpp
