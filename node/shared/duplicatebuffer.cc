#include "duplicatebuffer.h"

#include "discoveryMessage.h"

using namespace omnetpp;

namespace discovery {

namespace {

queryKey keyOf(const discoveryMessage *msg) { return {msg->getURI_init(), msg->getQueryID()}; }

}  // namespace

bool seenQuery(ProcessedQueries& buffer, const discoveryMessage *msg, SimTime now)
{
    int64_t second = now.inUnit(SIMTIME_S);
    for (auto it = buffer.begin(); it != buffer.end();)
        it = it->second < second ? buffer.erase(it) : std::next(it);
    return buffer.count(keyOf(msg)) > 0;
}

void rememberQuery(ProcessedQueries& buffer, const discoveryMessage *msg, SimTime ttl)
{
    buffer[keyOf(msg)] = ttl.inUnit(SIMTIME_S) + msg->getArrivalTime().inUnit(SIMTIME_S);
}

}  // namespace discovery
