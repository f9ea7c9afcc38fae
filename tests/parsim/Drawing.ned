// Modules that draw random numbers while they are initialised, for the
// fixture program.

import ned.DelayChannel;

simple Drawer
{
    gates:
        input in;
        output out;
}

// Drawers in a row over links with a delay; the configuration puts
// neighbours in different processes.
network Drawing
{
    submodules:
        d[7]: Drawer;
    connections allowunconnected:
        for i=0..5 {
            d[i].out --> DelayChannel { delay = 1ms; } --> d[i + 1].in;
        }
}

module Group
{
    parameters:
        @class(DrawingCompound);
        bool fromRand = default(false);
    submodules:
        d[2]: Drawer;
    connections allowunconnected:
}

// A compound module that draws in its initialize().
network CompoundDrawing
{
    submodules:
        g: Group;
}

// Drawers with few links: a process builds its own and those linked to
// them; the others' are ids it has not built, which the initialisation
// must pass in order.
network DrawingApart
{
    submodules:
        d[7]: Drawer;
    connections allowunconnected:
        d[0].out --> d[1].in;
        d[4].out --> d[5].in;
        d[5].out --> DelayChannel { delay = 1ms; } --> d[6].in;
}

simple Picker
{
    parameters:
        string draws = default("nothing");
        int stage = default(0);
}

// Modules that draw in different ways, and modules that draw nothing, in
// runs over three processes (see the configuration).
network Picking
{
    submodules:
        p[13]: Picker;
    connections allowunconnected:
}

simple Rewirer
{
    gates:
        input in;
        output out;
        input extraIn;
        output extraOut;
}

// Each module but the last links itself to the next one while it is
// initialised: a later stage must reach every channel of the network as it
// is then, as a run in one process does.
network Rewiring
{
    submodules:
        r[3]: Rewirer;
    connections allowunconnected:
        for i=0..1 {
            r[i].out --> DelayChannel { delay = 1ms; } --> r[i + 1].in;
        }
}
