// The roads of a run's discovery queries, kept as the run goes, whether a
// page watches it or not (during fast and express runs, and before a page
// connects, no sends or bubbles reach the pages): a query starts when an
// entity sends its request ("Q") to its node; every copy of the query
// ("QUERY") that nodes send on, every answer ("Rsp") on its way back and
// every outcome a node shows as a bubble until the next request belongs
// to it. Requests sent together, before any copy travels, share one road.
// Bounded: the latest queries are kept, each with its first steps.
//   list:  {"queries":[{"index","t","n","from":[paths],"steps"}],"dropped"}
//   query: {"index","t","n","from":[paths],"steps":[{"kind","from","to","t","n","text"}],"droppedSteps"}
// ("kind": request, copy, answer or outcome; "text" for outcomes only).
#ifndef OMNETPP_WEBENV_QUERYROADS_H
#define OMNETPP_WEBENV_QUERYROADS_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "omnetpp/simtime.h"

namespace omnetpp {

class cComponent;
class cMessage;
class cSimulation;

namespace webenv {

class QueryRoads
{
  public:
    struct Limits
    {
        size_t queries = 1000;
        size_t stepsPerQuery = 20000;
        size_t steps = 200000;  // of all queries kept
    };
    QueryRoads() = default;
    explicit QueryRoads(Limits limits) : limits(limits) {}

    // A message has left its module, during the current event of `simulation`.
    void sent(const cSimulation& simulation, const cMessage& message);
    void bubble(const cSimulation& simulation, const cComponent& component, const char *text);
    // The run starts over.
    void clear();

    std::string describeList(const cSimulation& simulation) const;
    // None when query `index` is not kept (any more).
    std::optional<std::string> describe(const cSimulation& simulation, size_t index) const;

  private:
    enum class Kind : uint8_t { Request, Copy, Answer, Outcome };
    struct Step
    {
        Kind kind;
        uint8_t outcome;  // index of its text, for outcomes
        int from, to;     // module ids
        int64_t eventNumber;
        SimTime time;
    };
    struct Query
    {
        std::vector<int> from;
        int64_t eventNumber;
        SimTime time;
        std::vector<Step> steps;
        size_t droppedSteps = 0;
        bool onlyRequests = true;  // no copy, answer or outcome yet: a request sent now joins the query
    };

    void begin(const cSimulation& simulation, int from);
    void add(const cSimulation& simulation, Step step);
    const Query *find(size_t index) const;

    Limits limits;
    std::deque<Query> queries;
    size_t dropped = 0;  // the queries before the first one kept
    size_t stepsKept = 0;
};

}  // namespace webenv
}  // namespace omnetpp

#endif
