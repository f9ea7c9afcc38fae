// Replacing a remote module by its placeholder. The gate arrays stay where
// they are, so the gates of other modules that lead to them stay valid;
// only the owner stored before each array changes.
#include "parsim/cplaceholdermodule.h"

#include "omnetpp/cexception.h"
#include "omnetpp/cmessage.h"
#include "omnetpp/csimulation.h"

namespace omnetpp {

void cPlaceholderModule::handleMessage(cMessage *msg)
{
    throw cRuntimeError(this, "Parsim error: placeholder of a module of another process received (%s)%s", msg->getClassName(),
                        msg->getName());
}

cPlaceholderModule *cPlaceholderModule::replace(cModule *parent, int position)
{
    cContextSwitcher noContext(nullptr);
    Submodules& siblings = *parent->submodules;
    cModule *remote = siblings.inOrder[position];
    auto *placeholder = new cPlaceholderModule();
    placeholder->className = remote->getClassName();
    placeholder->setName(remote->getName());
    placeholder->setIndex(remote->vectorIndex, remote->vectorSize);
    placeholder->setComponentType(remote->getComponentType());
    placeholder->setRNGMap(remote->rngMap, remote->rngMapSize);
    placeholder->setLogLevel(remote->getLogLevel());
    placeholder->setRemote();
    placeholder->initialized = remote->initialized;

    std::swap(placeholder->numGateDescs, remote->numGateDescs);
    std::swap(placeholder->gateDescs, remote->gateDescs);
    std::swap(placeholder->channels, remote->channels);
    std::swap(placeholder->displayString, remote->displayString);
    for (int i = 0; i < placeholder->numGateDescs; ++i)
        for (cGate *halves : {placeholder->gateDescs[i].inputGates, placeholder->gateDescs[i].outputGates})
            if (halves)
                reinterpret_cast<cModule **>(halves)[-1] = placeholder;

    placeholder->parentModule = parent;
    siblings.inOrder[position] = placeholder;
    if (remote->isVector())
        siblings.vectors[remote->getName()][remote->getIndex()] = placeholder;
    else
        siblings.scalars[remote->getName()] = placeholder;
    int id = remote->getId();
    cSimulation *sim = remote->getSimulation();
    // No message keeps a pointer to a remote module (what it sends is
    // dropped, what is sent to it leaves at once), so the pointers messages
    // keep stay as good as they were.
    bool modulesDeleted = sim->modulesDeleted;
    delete remote;
    sim->modulesDeleted = modulesDeleted;
    placeholder->componentId = id;
    sim->components[id] = placeholder;
    return placeholder;
}

}  // namespace omnetpp
