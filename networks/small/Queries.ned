// Small service layers for the roads of one query: the entity of index 17
// asks at cse[0]; the waterValve registers where each network says.
package small;

import model.AE;
import model.AccessLink;
import model.CSE;
import model.Link;

// The entities of a query road: q[17] asks, through the gate "asker"; wv
// holds the waterValve, through the gate "holder" unless it is parked on the
// padding's isolated node; the other entities are parked there too.
module Entities
{
    parameters:
        bool parkWaterValve = default(false);
        @display("i=block/group");
    gates:
        inout asker;
        inout holder;
    submodules:
        pad: Padding;
        wv: AE;
        q[18]: AE;
    connections allowunconnected:
        for i=0..16 {
            q[i].cse <--> AccessLink <--> pad.extra++;
        }
        q[17].cse <--> asker;
        wv.cse <--> holder if !parkWaterValve;
        wv.cse <--> AccessLink <--> pad.extra++ if parkWaterValve;
}

// cse[0] knows its sibling cse[1] holds a waterValve: the query follows
// the routing entry, no multicast.
network RoutingEntry
{
    submodules:
        e: Entities;
        cse[2]: CSE;
    connections:
        e.asker <--> AccessLink <--> cse[0].ae++;
        e.holder <--> AccessLink <--> cse[1].ae++;
        cse[0].sibling++ <--> Link <--> cse[1].sibling++;
}

// The leaf cse[0] knows nothing: fallback sends the query up to its
// provider, which answers; with no customer to send to, the leaf's own
// fallback counts as unsuccessful and it answers NOT_FOUND too.
network FallbackUp
{
    submodules:
        e: Entities;
        cse[2]: CSE;
    connections:
        e.asker <--> AccessLink <--> cse[0].ae++;
        e.holder <--> AccessLink <--> cse[1].ae++;
        cse[0].provider++ <--> Link <--> cse[1].customer++;
}

// A chain upwards with the waterValve two hops up: the answer travels back
// over both hops, unless the hop count runs out on the way up.
network HopCount
{
    submodules:
        e: Entities;
        cse[3]: CSE;
    connections:
        e.asker <--> AccessLink <--> cse[0].ae++;
        e.holder <--> AccessLink <--> cse[2].ae++;
        for i=0..1 {
            cse[i].provider++ <--> Link <--> cse[i + 1].customer++;
        }
}

// Three siblings, each linked to both others: cse[2] gets the query from
// cse[0] and again from cse[1], and drops the second copy.
network DuplicateDrop
{
    submodules:
        e: Entities {
            parkWaterValve = true;
        }
        cse[3]: CSE;
    connections allowunconnected:
        e.asker <--> AccessLink <--> cse[0].ae++;
        cse[0].sibling++ <--> Link <--> cse[1].sibling++;
        cse[0].sibling++ <--> Link <--> cse[2].sibling++;
        cse[1].sibling++ <--> Link <--> cse[2].sibling++;
}
