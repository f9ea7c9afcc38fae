// The gate list of a module, read from its gate declarations directly: a
// look-up by name per gate costs a string comparison per declaration, and
// the network description walks every gate of every module.
#include "webenv/gatelist.h"

#include "omnetpp/cgate.h"
#include "omnetpp/cmodule.h"

namespace omnetpp {
namespace webenv {

namespace {
void addHalf(const cGate::Desc& desc, cGate *halves, std::vector<cGate *>& gates)
{
    if (!halves)
        return;
    int count = desc.isVector() ? desc.size : 1;
    for (int i = 0; i < count; i++)
        gates.push_back(halves + i);
}

std::vector<cGate *> collect(cModule *module, bool withInputs)
{
    std::vector<cGate *> gates;
    for (int i = 0; i < module->getNumGateDescs(); i++) {
        const cGate::Desc& desc = module->getGateDesc(i);
        if (withInputs)
            addHalf(desc, desc.inputGates, gates);
        addHalf(desc, desc.outputGates, gates);
    }
    return gates;
}
}  // namespace

std::vector<cGate *> gatesOf(cModule *module) { return collect(module, true); }
std::vector<cGate *> outputGatesOf(cModule *module) { return collect(module, false); }

}  // namespace webenv
}  // namespace omnetpp
