// The network description for the page.
#include "webenv/networkdescription.h"

#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include "omnetpp/cdisplaystring.h"
#include "omnetpp/cgate.h"
#include "omnetpp/cmodule.h"
#include "webenv/gatelist.h"
#include "webenv/jsonwriter.h"
#include "webenv/layeredlayout.h"
#include "webenv/linkstyle.h"
#include "webenv/tagnumber.h"

namespace omnetpp {
namespace webenv {

namespace {

struct Link
{
    int from;  // indices into the module list
    int to;
    std::string fromGate;
    std::string toGate;
    std::optional<LinkLine> line;
    int lower;  // the end that hangs under the other; -1 for neither
};

std::optional<Point> givenPosition(cModule *module)
{
    if (!module->hasDisplayString())
        return std::nullopt;
    cDisplayString& display = module->getDisplayString();
    std::optional<double> x = tagNumber(display, "p", 0);
    std::optional<double> y = tagNumber(display, "p", 1);
    if (!x || !y)
        return std::nullopt;
    return Point{*x, *y};
}

std::string gateLabel(const cGate *gate)
{
    std::string label = gate->getBaseName();
    return gate->isVector() ? label + "[" + std::to_string(gate->getIndex()) + "]" : label;
}

class NetworkCollector
{
  public:
    explicit NetworkCollector(cModule *network) : network(network)
    {
        for (int i = 0; i < network->getNumSubmodules(); i++) {
            modules.push_back(network->getSubmoduleAt(i));
            indexOf[modules.back()] = i;
        }
        for (int i = 0; i < static_cast<int>(modules.size()); i++)
            collectLinksOf(i);
    }

    std::string json() const
    {
        std::vector<std::optional<Point>> given;
        for (cModule *module : modules)
            given.push_back(givenPosition(module));
        std::vector<Point> points = layeredLayout(given, layers);
        JsonWriter out;
        out.beginObject().field("network", network->getFullPath()).field("id", network->getId()).key("parent");
        if (network->getParentModule())
            out.value(network->getParentModule()->getId());
        else
            out.null();
        out.key("modules").beginArray();
        for (size_t i = 0; i < modules.size(); i++) {
            cModule *m = modules[i];
            out.beginObject().field("id", m->getId()).field("name", m->getFullName()).field("path", m->getFullPath());
            out.field("className", m->getClassName()).field("x", points[i].x).field("y", points[i].y);
            out.field("placed", given[i].has_value()).field("submodules", m->getNumSubmodules()).endObject();
        }
        out.endArray().key("links").beginArray();
        for (const Link& link : links) {
            out.beginObject().field("from", modules[link.from]->getId()).field("to", modules[link.to]->getId());
            out.field("fromGate", link.fromGate).field("toGate", link.toGate);
            if (link.line) {
                out.key("line").beginObject();
                if (!link.line->colour.empty())
                    out.field("colour", link.line->colour);
                if (link.line->width)
                    out.field("width", *link.line->width);
                out.field("style", link.line->style).endObject();
            }
            if (link.lower >= 0)
                out.field("lower", modules[link.lower]->getId());
            out.endObject();
        }
        out.endArray().endObject();
        return out.str();
    }

  private:
    void collectLinksOf(int from)
    {
        for (cGate *gate : outputGatesOf(modules[from])) {
            cGate *end = gate->getPathEndGate();
            const cModule *far = end == gate ? nullptr : drawnModuleOf(network, end->getOwnerModule());
            if (!far || far == modules[from])
                continue;
            addLink(from, indexOf.at(far), gate, end);
        }
    }

    // The two directions of a two-way connection make one line.
    void addLink(int from, int to, const cGate *gate, const cGate *end)
    {
        std::string fromGate = gateLabel(gate), toGate = gateLabel(end);
        auto key = from < to ? std::make_tuple(from, fromGate, to, toGate) : std::make_tuple(to, toGate, from, fromGate);
        if (!seen.insert(key).second)
            return;
        std::optional<LinkLine> line = lineOf(gate);
        FarEnd seenFromGate = farEndOf(gate), seenFromEnd = farEndOf(end);
        int lower = seenFromGate == FarEnd::Above   ? from
                    : seenFromGate == FarEnd::Below ? to
                    : seenFromEnd == FarEnd::Above  ? to
                    : seenFromEnd == FarEnd::Below  ? from
                                                    : -1;
        links.push_back({from, to, fromGate, toGate, line ? line : lineOf(end), lower});
        // The layers follow the gate the link is listed from only: a link
        // listed from a compound module's own gate (which has no display
        // string) leaves them alone, whatever the gate at its far end says.
        if (seenFromGate == FarEnd::Above)
            layers.push_back({to, from});
        else if (seenFromGate == FarEnd::Below)
            layers.push_back({from, to});
    }

    cModule *network;
    std::vector<cModule *> modules;
    std::map<const cModule *, int> indexOf;
    std::vector<Link> links;
    std::vector<LayerEdge> layers;
    std::set<std::tuple<int, std::string, int, std::string>> seen;
};

}  // namespace

const cModule *drawnModuleOf(const cModule *network, const cModule *module)
{
    while (module && module->getParentModule() != network)
        module = module->getParentModule();
    return module;
}

std::string describeNetwork(cModule *network) { return NetworkCollector(network).json(); }

}  // namespace webenv
}  // namespace omnetpp
