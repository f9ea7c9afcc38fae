// Networks of the fixture program.
simple Ticker
{
    parameters:
        double interval @unit(s) = default(1s);
        int count = default(3);
        int step = default(1);
        @signal[value](type=long);
        @statistic[value](source=value; record=count,sum,max,last,vector);
}

// Fails at `at`, or, with inFinish, in finish(); crashes at `at` when
// told a signal to raise.
simple Failer
{
    parameters:
        double at @unit(s);
        bool inFinish = default(false);
        int signal = default(0);
}

network Ticks
{
    parameters:
        int n = default(2);
    submodules:
        t[n]: Ticker;
}

simple Ender
{
    parameters:
        double at @unit(s);
}

network Ending
{
    submodules:
        t: Ticker;
        e: Ender;
}

network Failing
{
    submodules:
        t: Ticker;
        f: Failer;
}

// Takes wall-clock time: naps of `napLength` milliseconds, one per event.
simple Sleeper
{
    parameters:
        int naps;
        int napLength = default(10);
        @signal[nap](type=long);
        @statistic[nap](record=vector);
}

network Sleepy
{
    submodules:
        s: Sleeper;
}

// Sizes past what the kernel represents, refused at once with their line.
network HugeVector
{
    submodules:
        t[2000000000]: Ticker;
}

// Records its draws from the process-wide std::rand() and from the run's
// first generator: what a run draws shows what state it started with.
simple Drawer
{
    gates:
        input in;
        output out;
}

network Draws
{
    submodules:
        d: Drawer;
    connections allowunconnected:
}
