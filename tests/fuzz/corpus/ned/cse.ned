// A service node (common services entity) of the IoT service layer. Its
// neighbours are reached over four gate vectors that say how they relate to
// it; the application entities registered at it hang on "ae".
package model;

simple CSE
{
    parameters:
        // Notifications are passed on while their hop count is below this.
        int notification_depth;
        // Upper bounds on the copies one fallback multicast sends:
        int alpha;  // to customers, for queries travelling down or sideways among siblings
        int beta;   // to providers, for queries travelling up
        int gamma;  // to siblings, for queries travelling down, up or sideways
        int delta;  // to customers, for queries travelling up
        // How long a query stays in the duplicate buffer (whole seconds count).
        double queryBufferTTL @unit(s);
        // The hop count a query starts with at the node where it enters the network.
        int maxHops;
        // Read but not used by the node.
        double delayTime @unit(s);
        @display("i=block/routing");
    gates:
        inout provider[];
        inout customer[];
        inout sibling[];
        inout peer[];
        inout ae[];
}
