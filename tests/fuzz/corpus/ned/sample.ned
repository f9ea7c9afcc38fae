package p;
import ned.*;
simple Node {
    @class(NodeImpl);
    @statistic[hops](source=hops; record=count,vector(max(x)));
    volatile double delay @unit(s) = default(uniform(1ms, 2ms));
    int k = int(3.7) % 2;
    gates:
        inout port[];
        input in @loose;
}
channel Link extends DelayChannel { delay = 2ms; }
network Net {
    parameters:
        int n = 4;
        string s = "a\tb\"c";
    submodules:
        node[n]: Node { k = index ^ 2 > 3 ? 1 : 0; gates: port[2]; }
    connections allowunconnected:
        for i=0..n-2, if i % 2 == 0 {
            node[i].port[0] <--> Link { delay = 1s + 200ms; } <--> node[i+1].port[1];
        }
        node[0].port$o[1] --> node[1].in if sizeof(node) > 1;
}
