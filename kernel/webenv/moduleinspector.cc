// The module inspector's data.
#include "webenv/moduleinspector.h"

#include "omnetpp/cchannel.h"
#include "omnetpp/cgate.h"
#include "omnetpp/cmodule.h"
#include "omnetpp/cpar.h"
#include "omnetpp/cwatch.h"
#include "webenv/gatelist.h"
#include "webenv/jsonwriter.h"
#include "webenv/parameterlist.h"

namespace omnetpp {
namespace webenv {

namespace {
void writeGates(cModule *module, JsonWriter& out)
{
    out.key("gates").beginArray();
    for (cGate *gate : gatesOf(module)) {
        cGate *other = gate->getType() == cGate::OUTPUT ? gate->getNextGate() : gate->getPreviousGate();
        out.beginObject().field("name", gate->getFullName()).key("connectedTo");
        if (other)
            out.value(other->getFullPath());
        else
            out.null();
        // The connection that leaves the gate: its channel's type, or null
        // for a plain connection.
        if (gate->getNextGate()) {
            out.key("channel");
            if (cChannel *channel = gate->getChannel())
                out.value(channel->getNedTypeName());
            else
                out.null();
        }
        out.endObject();
    }
    out.endArray();
}

// Watches belong to the module that created them.
void writeWatches(cModule *module, JsonWriter& out)
{
    out.key("watches").beginArray();
    for (int i = 0; i < module->getNumOwnedObjects(); i++) {
        auto *watch = dynamic_cast<cWatchBase *>(module->getOwnedObject(i));
        if (watch)
            out.beginObject().field("name", watch->getName()).field("value", watch->str()).endObject();
    }
    out.endArray();
}
}  // namespace

std::string inspectModule(cModule *module)
{
    JsonWriter out;
    out.beginObject().field("id", module->getId()).field("path", module->getFullPath()).field("className", module->getClassName());
    writeParameters(module, out);
    writeGates(module, out);
    writeWatches(module, out);
    out.endObject();
    return out.str();
}

}  // namespace webenv
}  // namespace omnetpp
