#include "queryhandling.h"

#include "utils.h"

using namespace omnetpp;

namespace discovery {

void handleQuery(cSimpleModule& node, ProcessedQueries& buffer, SimTime ttl, const discoveryMessage *query,
                 const QuerySteps& steps)
{
    if (steps.seen()) {
        node.bubble("Dropping seen query");
        return;
    }
    rememberQuery(buffer, query, ttl);
    if (steps.lookup() == NOT_FOUND) {
        steps.forward();
        return;
    }
    EV_INFO << "DB Lookup Successful" << "\n";
    steps.answerFound();
}

}  // namespace discovery
