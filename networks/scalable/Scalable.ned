// A service layer whose size is set by parameters: `roots` top-level nodes,
// linked as peers in a ring, each the root of a tree of the given fanout and
// depth; the children of one provider are linked as siblings in a row; every
// leaf has `entitiesPerLeaf` entities. Nodes are numbered level by level:
// the top level first, and the children of node k are
// cse[roots + k*fanout .. roots + k*fanout + fanout-1].
package scalable;

import model.AE;
import model.CSE;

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
    submodules:
        cse[nodes]: CSE;
        ae[leaves * entitiesPerLeaf]: AE;
    connections:
        for k=roots..nodes-1 {
            cse[int((k - roots) / fanout)].customer++ <--> cse[k].provider++;
        }
        for k=roots..nodes-2 {
            cse[k].sibling++ <--> cse[k + 1].sibling++ if (k - roots) % fanout != fanout - 1;
        }
        for r=0..roots-1 {
            cse[r].peer++ <--> cse[(r + 1) % roots].peer++ if roots > 2 || (roots == 2 && r == 0);
        }
        for i=0..leaves*entitiesPerLeaf-1 {
            ae[i].cse <--> cse[firstLeaf + int(i / entitiesPerLeaf)].ae++;
        }
}
