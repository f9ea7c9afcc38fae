// Every gate of a module in declaration order, the two halves of an inout
// gate apart, vector gates by index: what both the drawing and the module
// inspector walk.
#ifndef OMNETPP_WEBENV_GATELIST_H
#define OMNETPP_WEBENV_GATELIST_H

#include <vector>

namespace omnetpp {

class cGate;
class cModule;

namespace webenv {

std::vector<cGate *> gatesOf(cModule *module);
std::vector<cGate *> outputGatesOf(cModule *module);

}  // namespace webenv
}  // namespace omnetpp

#endif
