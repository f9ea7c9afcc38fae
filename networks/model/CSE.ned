// A service node (common services entity) of the IoT service layer. Its
// neighbours are reached over four gate vectors that say how they relate to
// it; the application entities registered at it hang on "ae".
//
// Each gate vector's display string says how its links are drawn: "ls" the
// line (colour, width, style), "m" the side of the node a link leaves from
// when it has one: a provider above (north), customers and entities below
// (south).
//
// Each signal is emitted with 1 when its event happens; the node records how
// often (a scalar each). Vectors of them are off; switch them on with
// **.cse[*].*.result-recording-modes = all.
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
        @signal[queryReceived](type=long);
        @signal[querySent](type=long);
        @signal[queryDuplicate](type=long);
        @signal[answeredSuccess](type=long);
        @signal[answeredNotFound](type=long);
        @signal[answerRelayed](type=long);
        @signal[notificationReceived](type=long);
        @signal[notificationPassedOn](type=long);
        @signal[notificationStopped](type=long);
        @signal[registration](type=long);
        @signal[cancellation](type=long);
        @statistic[queriesReceived](source=queryReceived; record=count,vector?; title="queries received from neighbours");
        @statistic[queriesForwarded](source=querySent; record=count,vector?; title="query copies sent to neighbours");
        @statistic[queriesDroppedAsDuplicates](source=queryDuplicate; record=count,vector?; title="queries dropped as seen before");
        @statistic[answersSuccess](source=answeredSuccess; record=count,vector?; title="answers SUCCESS given");
        @statistic[answersNotFound](source=answeredNotFound; record=count,vector?; title="answers NOT_FOUND given");
        @statistic[answersRelayed](source=answerRelayed; record=count,vector?; title="answers of other nodes passed back towards the entity");
        @statistic[notificationsReceived](source=notificationReceived; record=count,vector?; title="notifications received from neighbours");
        @statistic[notificationsPassedOn](source=notificationPassedOn; record=count,vector?; title="notifications passed on to neighbours");
        @statistic[notificationsStoppedAtDepth](source=notificationStopped; record=count,vector?; title="notifications not passed on: depth reached");
        @statistic[registrations](source=registration; record=count,vector?; title="registrations of entities");
        @statistic[cancellations](source=cancellation; record=count,vector?; title="cancellations of registrations");
    gates:
        inout provider[] @display("ls=#333344,2.2;m=n");
        inout customer[] @display("ls=#333344,2.2;m=s");
        inout sibling[] @display("ls=#3366cc,1.4,da");
        inout peer[] @display("ls=#22aa22,1.8,d");
        inout ae[] @display("ls=#b4b8c8,1;m=s");
}
