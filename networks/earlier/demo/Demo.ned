// The earlier program's demonstration network: a service layer of three
// levels (a root, two middle nodes, four leaves) with provider/customer
// links down the tree, sibling links between the children of one provider
// and a peer link between the two subtrees.
//
// Every earlier registration announces "waterValve", whatever type the
// entity drew, so every node with an entity has one to offer. Notifications
// travel in all four directions while their hop count is below the depth.
// The entity of index 11, at the root, asks for "waterValve" 10 s into the
// run with a hop limit of 10. The root does not answer from its own table:
// the query follows its routing entry to both middle nodes. cse[2] has an
// entity of its own and answers; cse[1] has none, so it forwards along its
// own routing entry to its two leaves, which answer. The entity counts 3.
package earlier.demo;

import earlier.CSE;
import model.AE;
import model.AccessLink;
import model.Link;

network EarlierDemo
{
    parameters:
        int numEntities = 12;
    submodules:
        cse[7]: CSE;
        ae[numEntities]: AE;
    connections:
        // cse[0] is the root; cse[1..2] are its customers; each has two leaves
        for m=1..2 {
            cse[0].customer++ <--> Link <--> cse[m].provider++;
        }
        for l=3..6 {
            cse[1 + int((l - 3) / 2)].customer++ <--> Link <--> cse[l].provider++;
        }
        cse[1].sibling++ <--> Link <--> cse[2].sibling++;
        cse[3].sibling++ <--> Link <--> cse[4].sibling++;
        cse[5].sibling++ <--> Link <--> cse[6].sibling++;
        cse[4].peer++ <--> Link <--> cse[5].peer++;

        // the asking entity at the root, one entity at cse[2], none at
        // cse[1], the others spread over the leaves
        ae[11].cse <--> AccessLink <--> cse[0].ae++;
        ae[0].cse <--> AccessLink <--> cse[2].ae++;
        for i=1..numEntities-2 {
            ae[i].cse <--> AccessLink <--> cse[3 + (i - 1) % 4].ae++;
        }
}
