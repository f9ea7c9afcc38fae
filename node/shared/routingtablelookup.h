// Reading a service node's semantic routing table without changing it: the
// neighbours a query is forwarded to, and a copy of one routing entry.
// Shared by both service node programs.
#ifndef QUIBRIX_NODE_SHARED_ROUTINGTABLELOOKUP_H
#define QUIBRIX_NODE_SHARED_ROUTINGTABLELOOKUP_H

#include <string>
#include <vector>

#include "types.h"

class discoveryMessage;

namespace discovery {

// All neighbours of the first non-empty map among customers, siblings, peers
// and providers of the query's feature type, in ascending order.
std::vector<URI> routeQuery(const RoutingTable& table, const discoveryMessage *msg);

// A copy of the entry, or an empty one (with a log line) when there is none.
RoutingEntry mustGetRoutingEntry(const RoutingTable& table, const std::string& feature_type);

}  // namespace discovery

#endif
