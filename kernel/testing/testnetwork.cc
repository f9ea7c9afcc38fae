// The C++ network builder of the test kit.
#include "testing/testnetwork.h"

namespace omnetpp {
namespace testing {

TestNetwork::TestNetwork(const char *networkName, int numRngs, int seedSet) : sim(new cSimulation(&environment))
{
    cSimulation::setActiveSimulation(sim.get());
    cMessage::resetMessageCounters();
    sim->setupRNGs(numRngs, seedSet);
    auto net = new cModule(networkName);
    sim->registerComponent(net);
    sim->setSystemModule(net);
    sim->moduleCreated(net);
}

TestNetwork::~TestNetwork()
{
    sim->deleteNetwork();
    sim.reset();
    cSimulation::setActiveSimulation(nullptr);
}

void TestNetwork::registerModule(cModule *module, cModule *parent, const char *name, int index, int vectorSize)
{
    module->setName(name);
    if (index >= 0)
        module->setIndex(index, vectorSize < 0 ? index + 1 : vectorSize);
    parent->addSubmodule(module);
    sim->registerComponent(module);
    sim->moduleCreated(module);
}

void TestNetwork::addPar(cComponent *component, const char *name, cPar::Type type, const char *unit, std::function<void(cPar&)> assign)
{
    std::vector<PendingPar>& pars = pendingPars[component];
    cPar::Decl& decl = decls.emplace_back();
    decl.name = name;
    decl.type = type;
    decl.unit = unit ? unit : "";
    decl.index = static_cast<int>(pars.size());
    pars.push_back(PendingPar{&decl, std::move(assign)});
}

void TestNetwork::setPar(cComponent *component, const char *name, intpar_t value, const char *unit)
{
    addPar(component, name, cPar::INT, unit, [value](cPar& p) { p.setIntValue(value); });
}

void TestNetwork::setPar(cComponent *component, const char *name, double value, const char *unit)
{
    addPar(component, name, cPar::DOUBLE, unit, [value](cPar& p) { p.setDoubleValue(value); });
}

void TestNetwork::setPar(cComponent *component, const char *name, bool value)
{
    addPar(component, name, cPar::BOOL, nullptr, [value](cPar& p) { p.setBoolValue(value); });
}

void TestNetwork::setPar(cComponent *component, const char *name, const char *value)
{
    std::string text = value;
    addPar(component, name, cPar::STRING, nullptr, [text](cPar& p) { p.setStringValue(text); });
}

void TestNetwork::connect(cGate *from, cGate *to, SimTime delay)
{
    if (delay.isZero()) {
        from->connectTo(to);
        return;
    }
    auto channel = new cDelayChannel("channel");
    sim->registerComponent(channel);
    setPar(channel, "delay", delay.dbl(), "s");
    setPar(channel, "disabled", false);
    from->connectTo(to, channel);
}

void TestNetwork::connectBoth(cGate *aHalf, cGate *bHalf, SimTime delay)
{
    cGate *aOut = aHalf->getType() == cGate::OUTPUT ? aHalf : aHalf->getOtherHalf();
    cGate *bOut = bHalf->getType() == cGate::OUTPUT ? bHalf : bHalf->getOtherHalf();
    connect(aOut, bOut->getOtherHalf(), delay);
    connect(bOut, aOut->getOtherHalf(), delay);
}

void TestNetwork::materializeParams()
{
    for (auto& entry : pendingPars) {
        cComponent *component = entry.first;
        component->allocateParams(static_cast<int>(entry.second.size()));
        for (size_t i = 0; i < entry.second.size(); ++i) {
            cPar& par = component->par(static_cast<int>(i));
            par.init(entry.second[i].decl, component);
            entry.second[i].assign(par);
        }
    }
    pendingPars.clear();
}

void TestNetwork::initialize()
{
    materializeParams();
    sim->callInitialize();
}

std::string TestNetwork::run(std::optional<SimTime> limit)
{
    if (sim->getState() == cSimulation::SIM_NETWORKBUILT)
        initialize();
    if (limit)
        sim->scheduleEndOfSimulation(*limit);
    return sim->run();
}

void TestNetwork::finish() { sim->callFinish(); }

}  // namespace testing
}  // namespace omnetpp
