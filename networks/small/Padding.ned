// The feature types of entities are drawn in the order they initialise, from
// a generator that every run starts the same way: the 47th draw is the first
// "waterValve". A network that puts a Padding first takes the first 46 draws
// here, on a node linked to nothing, so that its next entity holds a
// waterValve. The entities come in vectors shorter than 18: the entity of
// index 17 of any vector asks for "waterValve", and these must not.
package small;

import model.AE;
import model.AccessLink;
import model.CSE;

module Padding
{
    parameters:
        @display("i=block/group");
    gates:
        inout extra[];  // more entities to park on the isolated node
    submodules:
        sink: CSE;
        a[16]: AE;
        b[16]: AE;
        c[14]: AE;
    connections:
        for i=0..15 {
            a[i].cse <--> AccessLink <--> sink.ae++;
            b[i].cse <--> AccessLink <--> sink.ae++;
        }
        for i=0..13 {
            c[i].cse <--> AccessLink <--> sink.ae++;
        }
        for i=0..sizeof(extra)-1 {
            extra[i] <--> sink.ae++;
        }
}
