// Which neighbour map of a routing entry counts an arriving notification:
// the direction it travelled tells how its sender relates to the receiver.
// Shared by both service node programs.
#ifndef QUIBRIX_NODE_SHARED_NEIGHBOURCOUNTS_H
#define QUIBRIX_NODE_SHARED_NEIGHBOURCOUNTS_H

#include <map>

#include "types.h"

namespace discovery {

// CSECustomer for UP, CSEProvider for DOWN, CSESibling, CSEPeer; none for
// any other direction.
std::map<int, int> *neighbourCounts(RoutingEntry& entry, int direction);

}  // namespace discovery

#endif
