// A description with a syntax error on line 5, for the error report.
simple Ticker
{
    parameters:
        int count = 3
}

network Ticks
{
    submodules:
        t: Ticker;
}
