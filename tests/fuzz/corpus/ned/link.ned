// The links of the service layer: between service nodes, and from an
// application entity to its service node.
package model;

channel Link extends ned.DelayChannel
{
    parameters:
        delay = default(10ms);
}

channel AccessLink extends ned.DelayChannel
{
    parameters:
        delay = default(1ms);
}
