// A service layer whose size is set by parameters: `roots` top-level nodes,
// linked as peers in a ring, each the root of a tree of the given fanout and
// depth; the children of one provider are linked as siblings in a row; every
// leaf has `entitiesPerLeaf` entities. Nodes are numbered level by level:
// the top level first, and the children of node k are
// cse[roots + k*fanout .. roots + k*fanout + fanout-1].
// With a positive `linkDelay`, the links between service nodes carry that
// delay (an entity's link to its node stays without one), so that the
// network can be split over the processes of a parallel run; with 0 they
// are plain connections.
package scalable;

import model.AE;
import model.CSE;
import ned.DelayChannel;

network Scalable
{
    parameters:
        int roots = default(10);
        int fanout = default(10);
        int depth = default(2);
        int entitiesPerLeaf = default(2);
        int leaves = roots * int(fanout ^ depth);
        int nodes = roots * int((fanout ^ (depth + 1) - 1) / (fanout - 1));
        int firstLeaf = nodes - leaves;
        double linkDelay @unit(s) = default(0s);
        // The leaf that ae[17], the entity that queries, hangs on (counted
        // from the first leaf); by default the one the numbering gives it.
        // A study can so ask from elsewhere in the same network.
        int querierLeaf = default(entitiesPerLeaf > 0 ? int(17 / entitiesPerLeaf) : 0);
    submodules:
        cse[nodes]: CSE;
        ae[leaves * entitiesPerLeaf]: AE;
    connections:
        for k=roots..nodes-1 {
            cse[int((k - roots) / fanout)].customer++ <--> cse[k].provider++ if linkDelay == 0s;
            cse[int((k - roots) / fanout)].customer++ <--> DelayChannel { delay = linkDelay; } <--> cse[k].provider++ if linkDelay > 0s;
        }
        for k=roots..nodes-2 {
            cse[k].sibling++ <--> cse[k + 1].sibling++ if (k - roots) % fanout != fanout - 1 && linkDelay == 0s;
            cse[k].sibling++ <--> DelayChannel { delay = linkDelay; } <--> cse[k + 1].sibling++ if (k - roots) % fanout != fanout - 1 && linkDelay > 0s;
        }
        for r=0..roots-1 {
            cse[r].peer++ <--> cse[(r + 1) % roots].peer++ if (roots > 2 || (roots == 2 && r == 0)) && linkDelay == 0s;
            cse[r].peer++ <--> DelayChannel { delay = linkDelay; } <--> cse[(r + 1) % roots].peer++ if (roots > 2 || (roots == 2 && r == 0)) && linkDelay > 0s;
        }
        for i=0..(leaves * entitiesPerLeaf > 17 ? 16 : leaves * entitiesPerLeaf - 1) {
            ae[i].cse <--> cse[firstLeaf + int(i / entitiesPerLeaf)].ae++;
        }
        ae[17].cse <--> cse[firstLeaf + querierLeaf].ae++ if leaves * entitiesPerLeaf > 17;
        for i=18..leaves*entitiesPerLeaf-1 {
            ae[i].cse <--> cse[firstLeaf + int(i / entitiesPerLeaf)].ae++;
        }
}
