// The channel inspector's data.
#include "webenv/channelinspector.h"

#include <charconv>

#include "omnetpp/cchannel.h"
#include "omnetpp/cdisplaystring.h"
#include "omnetpp/cgate.h"
#include "omnetpp/cmodule.h"
#include "webenv/jsonwriter.h"
#include "webenv/parameterlist.h"

namespace omnetpp {
namespace webenv {

namespace {
void writeChannel(cChannel *channel, JsonWriter& out)
{
    out.beginObject().field("name", channel->getFullName()).field("path", channel->getFullPath());
    out.field("className", channel->getClassName()).field("nedType", channel->getNedTypeName());
    writeParameters(channel, out);
    out.endObject();
}

// The connections from `gate` to the end of its path.
void writeWay(const char *key, cGate *gate, JsonWriter& out)
{
    out.key(key).beginArray();
    for (cGate *next = gate->getNextGate(); next; gate = next, next = next->getNextGate()) {
        out.beginObject().field("from", gate->getFullPath()).field("to", next->getFullPath());
        out.field("displayString", gate->getDisplayString().str()).key("channel");
        if (cChannel *channel = gate->getChannel())
            writeChannel(channel, out);
        else
            out.null();
        out.endObject();
    }
    out.endArray();
}

// The far end's other half of a two-way connection, whose way leads back
// to this gate's other half; none for a one-way connection.
cGate *wayBack(cGate *gate)
{
    cGate *end = gate->getPathEndGate();
    if (end == gate || !gate->getOtherHalf() || !end->getOtherHalf())
        return nullptr;
    cGate *back = end->getOtherHalf();
    return back->getPathEndGate() == gate->getOtherHalf() ? back : nullptr;
}
}  // namespace

cGate *connectionGateOf(cModule *module, const std::string& name)
{
    std::string base = name;
    int index = -1;
    if (size_t open = name.find('['); open != std::string::npos) {
        if (name.back() != ']')
            return nullptr;
        const char *first = name.data() + open + 1, *last = name.data() + name.size() - 1;
        auto [end, error] = std::from_chars(first, last, index);
        if (error != std::errc() || end != last || index < 0)
            return nullptr;
        base = name.substr(0, open);
    }
    int id = module->findGate(base.c_str(), index);
    if (id < 0 && base.find('$') == std::string::npos)
        id = module->findGate((base + "$o").c_str(), index);
    return id < 0 ? nullptr : module->gate(id);
}

std::string inspectConnection(cGate *gate)
{
    JsonWriter out;
    out.beginObject().field("gate", gate->getFullPath());
    writeWay("connections", gate, out);
    if (cGate *back = wayBack(gate))
        writeWay("back", back, out);
    out.endObject();
    return out.str();
}

}  // namespace webenv
}  // namespace omnetpp
