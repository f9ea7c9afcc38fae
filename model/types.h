// Value types that the entity, both service nodes and the messages share:
// node identifiers, the duplicate-buffer key, the semantic routing table and
// the gate mapping. Every container is an ordered map, because the nodes pick
// "the first" neighbour of a map and rely on that being its smallest key.
#ifndef QUIBRIX_MODEL_TYPES_H
#define QUIBRIX_MODEL_TYPES_H

#include <map>
#include <string>
#include <utility>

// A node's module id.
typedef int URI;

// (URI_init, queryID) of a discovery query.
typedef std::pair<int, int> queryKey;

// What one node knows about one feature type.
struct RoutingEntryStruct
{
    std::map<int, int> database;     // entities registered here -> 1
    std::map<int, int> CSECustomer;  // neighbour -> sum of announced deltas
    std::map<int, int> CSEProvider;
    std::map<int, int> CSESibling;
    std::map<int, int> CSEPeer;
    std::map<int, int> CSEBucket;
};
typedef RoutingEntryStruct RoutingEntry;

// Feature type -> routing entry; std::string orders byte-wise.
typedef std::map<std::string, RoutingEntry> RoutingTable;

// Neighbour -> (gate vector base name, index) its messages arrive on.
typedef std::map<URI, std::pair<std::string, int>> GateMapping;

#endif
