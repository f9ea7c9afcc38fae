// The network description for the page.
#include "webenv/networkdescription.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "omnetpp/ccomponenttype.h"
#include "omnetpp/cdisplaystring.h"
#include "omnetpp/cgate.h"
#include "omnetpp/cmodule.h"
#include "webenv/gatelist.h"
#include "webenv/jsonwriter.h"
#include "webenv/layeredlayout.h"
#include "webenv/linkstyle.h"
#include "webenv/modulelook.h"
#include "webenv/tagnumber.h"

namespace omnetpp {
namespace webenv {

namespace {

// Each name the description uses, written once; columns refer to it by
// its place in the list.
class NameTable
{
  public:
    int of(const std::string& name)
    {
        auto [it, added] = places.try_emplace(name, static_cast<int>(names.size()));
        if (added)
            names.push_back(name);
        return it->second;
    }
    // The same for a name given as a pointer that many modules share (their
    // type's class name, a vector's base name): looked up by the pointer.
    int of(const char *name)
    {
        auto [it, added] = byPointer.try_emplace(name, 0);
        if (added)
            it->second = of(std::string(name));
        return it->second;
    }
    const std::vector<std::string>& list() const { return names; }

  private:
    std::unordered_map<const char *, int> byPointer;
    std::unordered_map<std::string, int> places;
    std::vector<std::string> names;
};

// A gate as the description names it: its base name (in the name table)
// and its index in the vector, -1 for a gate that is not a vector's.
struct GateName
{
    int base;
    int index;
};

struct Link
{
    int from;  // indices into the module list
    int to;
    GateName fromGate;
    GateName toGate;
    int line;   // in the list of line styles; -1 for none
    int lower;  // the end that hangs under the other; -1 for neither
};

// Each line style the links use, written once.
class LineTable
{
  public:
    int of(const std::optional<LinkLine>& line)
    {
        if (!line)
            return -1;
        std::string key = line->colour + ' ' + (line->width ? std::to_string(*line->width) : "") + ' ' + line->style;
        auto [it, added] = places.try_emplace(key, static_cast<int>(lines.size()));
        if (added)
            lines.push_back(*line);
        return it->second;
    }

    void write(JsonWriter& out) const
    {
        out.key("lines").beginArray();
        for (const LinkLine& line : lines) {
            out.beginObject();
            if (!line.colour.empty())
                out.field("colour", line.colour);
            if (line.width)
                out.field("width", *line.width);
            out.field("style", line.style).endObject();
        }
        out.endArray();
    }

  private:
    std::unordered_map<std::string, int> places;
    std::vector<LinkLine> lines;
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

// The module's icon as its display string names it ("i=name,colour,tint"):
// the name and colour in the name table (-1 for none), the tint in percent
// (-1 when the display string leaves it to the page).
struct Icon
{
    int name = -1;
    int colour = -1;
    double tint = -1;
};

// One array of the description, its values made by `valueOf(i)` for each
// i below `count`.
template<typename ValueOf>
void writeArray(JsonWriter& out, const char *name, size_t count, ValueOf valueOf)
{
    out.key(name).beginArray();
    for (size_t i = 0; i < count; i++)
        out.value(valueOf(i));
    out.endArray();
}

// One column of the module or link table: an array as writeArray writes
// it, or where that is far shorter, {"runs": [value, count, value, count,
// ...]}, a value for each run of equal values, as many columns of a large
// network have (its modules come in vectors of one type, none placed).
template<typename ValueOf>
void writeColumn(JsonWriter& out, const char *name, size_t count, ValueOf valueOf)
{
    size_t runs = count > 0 ? 1 : 0;
    for (size_t i = 1; i < count; i++)
        if (!(valueOf(i) == valueOf(i - 1)))
            runs++;
    if (4 * runs > count) {
        writeArray(out, name, count, valueOf);
        return;
    }
    out.key(name).beginObject().key("runs").beginArray();
    for (size_t start = 0, end; start < count; start = end) {
        for (end = start + 1; end < count && valueOf(end) == valueOf(start);)
            end++;
        out.value(valueOf(start)).value(static_cast<int64_t>(end - start));
    }
    out.endArray().endObject();
}

// The places of modules in the module list, by module id: the submodules'
// ids lie in a range not much wider than their number.
class ModulePlaces
{
  public:
    void index(const std::vector<cModule *>& modules)
    {
        if (modules.empty())
            return;
        auto [low, high] = std::minmax_element(modules.begin(), modules.end(),
                                               [](cModule *a, cModule *b) { return a->getId() < b->getId(); });
        lowest = (*low)->getId();
        places.assign((*high)->getId() - lowest + 1, -1);
        for (size_t i = 0; i < modules.size(); i++)
            places[modules[i]->getId() - lowest] = static_cast<int>(i);
    }
    int of(const cModule *module) const { return places[module->getId() - lowest]; }

  private:
    int lowest = 0;
    std::vector<int> places;
};

// Each module look (icon size, shape, overlay icon, range) that some modules have, written once
// with the modules that have it: most networks have none.
class LookTable
{
  public:
    // The look a display string gives, as its place in the table; -1 for none.
    int of(const cDisplayString& display)
    {
        std::optional<ModuleLook> look = moduleLookOf(display);
        if (!look)
            return -1;
        auto [it, added] = places.try_emplace(look->key(), static_cast<int>(looks.size()));
        if (added)
            looks.push_back({*look, {}});
        return it->second;
    }
    void add(int look, int module) { looks[look].second.push_back(module); }

    void write(JsonWriter& out) const
    {
        out.key("looks").beginArray();
        for (const auto& entry : looks) {
            const ModuleLook& look = entry.first;
            const std::vector<int>& members = entry.second;
            out.beginObject();
            if (!look.iconSize.empty())
                out.field("iconSize", look.iconSize);
            if (const std::optional<ModuleShape>& shape = look.shape) {
                out.key("shape").beginObject().field("width", shape->width).field("height", shape->height);
                out.field("shape", shape->shape).field("fill", shape->fill).field("outline", shape->outline);
                out.field("outlineWidth", shape->outlineWidth).endObject();
            }
            if (const std::optional<OverlayIcon>& overlay = look.overlay) {
                out.key("overlay").beginObject().field("name", overlay->name);
                if (!overlay->colour.empty())
                    out.field("colour", overlay->colour);
                if (overlay->tint >= 0)
                    out.field("tint", overlay->tint);
                out.endObject();
            }
            if (const std::optional<ModuleRange>& range = look.range) {
                out.key("range").beginObject().field("radius", range->radius);
                if (!range->fill.empty())
                    out.field("fill", range->fill);
                out.field("outline", range->outline).field("outlineWidth", range->outlineWidth).endObject();
            }
            writeArray(out, "modules", members.size(), [&](size_t i) { return members[i]; });
            out.endObject();
        }
        out.endArray();
    }

  private:
    std::unordered_map<std::string, int> places;
    std::vector<std::pair<ModuleLook, std::vector<int>>> looks;
};

class NetworkCollector
{
  public:
    explicit NetworkCollector(cModule *network) : network(network)
    {
        for (int i = 0; i < network->getNumSubmodules(); i++)
            modules.push_back(network->getSubmoduleAt(i));
        places.index(modules);
        for (int i = 0; i < static_cast<int>(modules.size()); i++)
            collectLinksOf(i);
    }

    std::string json()
    {
        std::vector<std::optional<Point>> given;
        std::vector<int> moduleNames, classNames;
        std::vector<Icon> icons;
        for (size_t i = 0; i < modules.size(); i++) {
            cModule *m = modules[i];
            const DisplayFacts& facts = factsOf(m);
            given.push_back(facts.given);
            icons.push_back(facts.icon);
            if (facts.look >= 0)
                looks.add(facts.look, static_cast<int>(i));
            moduleNames.push_back(names.of(m->getName()));
            classNames.push_back(names.of(m->getClassName()));
        }
        std::vector<Point> points = layeredLayout(given, layers);
        JsonWriter out;
        out.beginObject().field("network", network->getFullPath()).field("id", network->getId()).key("parent");
        if (network->getParentModule())
            out.value(network->getParentModule()->getId());
        else
            out.null();
        size_t n = modules.size();
        out.key("modules").beginObject().field("count", static_cast<int64_t>(n));
        writeColumn(out, "idStep", n, [&](size_t i) { return modules[i]->getId() - (i ? modules[i - 1]->getId() : 0); });
        writeColumn(out, "name", n, [&](size_t i) { return moduleNames[i]; });
        writeColumn(out, "index", n, [&](size_t i) { return modules[i]->isVector() ? modules[i]->getIndex() : -1; });
        writeColumn(out, "className", n, [&](size_t i) { return classNames[i]; });
        writeColumn(out, "x", n, [&](size_t i) { return points[i].x; });
        writeColumn(out, "y", n, [&](size_t i) { return points[i].y; });
        writeColumn(out, "placed", n, [&](size_t i) { return given[i].has_value() ? 1 : 0; });
        writeColumn(out, "submodules", n, [&](size_t i) { return modules[i]->getNumSubmodules(); });
        writeColumn(out, "icon", n, [&](size_t i) { return icons[i].name; });
        writeColumn(out, "iconColour", n, [&](size_t i) { return icons[i].colour; });
        writeColumn(out, "iconTint", n, [&](size_t i) { return icons[i].tint; });
        size_t k = links.size();
        out.endObject().key("links").beginObject().field("count", static_cast<int64_t>(k));
        writeColumn(out, "from", k, [&](size_t i) { return links[i].from; });
        writeColumn(out, "to", k, [&](size_t i) { return links[i].to; });
        writeColumn(out, "fromGate", k, [&](size_t i) { return links[i].fromGate.base; });
        writeColumn(out, "fromIndex", k, [&](size_t i) { return links[i].fromGate.index; });
        writeColumn(out, "toGate", k, [&](size_t i) { return links[i].toGate.base; });
        writeColumn(out, "toIndex", k, [&](size_t i) { return links[i].toGate.index; });
        writeColumn(out, "line", k, [&](size_t i) { return links[i].line; });
        writeColumn(out, "lower", k, [&](size_t i) { return links[i].lower; });
        out.endObject();
        writeArray(out, "names", names.list().size(), [&](size_t i) { return names.list()[i]; });
        lineTable.write(out);
        looks.write(out);
        out.endObject();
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
            addLink(from, places.of(far), gate, end);
        }
    }

    // What a module's display string says of its drawing, read once per
    // text: the modules of one type mostly share theirs.
    struct DisplayFacts
    {
        std::optional<Point> given;
        Icon icon;
        int look = -1;  // in the look table
    };
    const DisplayFacts& factsOf(cModule *module)
    {
        static const DisplayFacts none;
        if (!module->hasDisplayString())
            return none;
        const cDisplayString& display = module->getDisplayString();
        auto [it, added] = displayFacts.try_emplace(display.str());
        if (added)
            it->second = {givenPosition(module), iconOf(display), looks.of(display)};
        return it->second;
    }

    Icon iconOf(const cDisplayString& display)
    {
        Icon icon;
        std::string name = iconNameOf(display), colour = display.getTagArg("i", 1);
        if (!name.empty())
            icon.name = names.of(name);
        if (!colour.empty())
            icon.colour = names.of(colour);
        icon.tint = tagNumber(display, "i", 2).value_or(-1);
        return icon;
    }

    // What a gate's display string says of its links, read once per
    // display string: gates of one declaration share theirs.
    struct GateLook
    {
        int line;  // in the line table; -1 for none
        FarEnd farEnd;
    };
    // A gate's display string is its module type's for the gate's name:
    // few pairs of them make a whole network, so they are looked for in a
    // short list.
    GateLook lookOf(const cGate *gate)
    {
        const cComponentType *type = gate->getOwnerModule()->getComponentType();
        const cGateName *name = gate->getDesc()->names;
        for (const GateKind& kind : gateKinds)
            if (kind.type == type && kind.name == name)
                return kind.look;
        gateKinds.push_back({type, name, {lineTable.of(lineOf(gate)), farEndOf(gate)}});
        return gateKinds.back().look;
    }

    GateName nameOf(const cGate *gate)
    {
        const cGateName *name = gate->getDesc()->names;
        auto known = std::find_if(gateNames.begin(), gateNames.end(), [name](const auto& entry) { return entry.first == name; });
        if (known == gateNames.end())
            known = gateNames.insert(known, {name, names.of(name->name)});
        return {known->second, gate->isVector() ? gate->getIndex() : -1};
    }

    // The two directions of a two-way connection make one line, drawn from
    // the module listed first.
    static bool isReturnOfTwoWay(int from, int to, const cGate *gate, const cGate *end)
    {
        if (from < to || !gate->getOtherHalf() || !end->getOtherHalf())
            return false;
        return end->getOtherHalf()->getPathEndGate() == gate->getOtherHalf();
    }

    void addLink(int from, int to, const cGate *gate, const cGate *end)
    {
        if (isReturnOfTwoWay(from, to, gate, end))
            return;
        const GateLook fromLook = lookOf(gate), endLook = lookOf(end);
        FarEnd seenFromGate = fromLook.farEnd, seenFromEnd = endLook.farEnd;
        int lower = seenFromGate == FarEnd::Above   ? from
                    : seenFromGate == FarEnd::Below ? to
                    : seenFromEnd == FarEnd::Above  ? to
                    : seenFromEnd == FarEnd::Below  ? from
                                                    : -1;
        links.push_back({from, to, nameOf(gate), nameOf(end), fromLook.line >= 0 ? fromLook.line : endLook.line, lower});
        // The layers follow the gate the link is listed from only: a link
        // listed from a compound module's own gate (which has no display
        // string) leaves them alone, whatever the gate at its far end says.
        if (seenFromGate == FarEnd::Above)
            layers.push_back({to, from});
        else if (seenFromGate == FarEnd::Below)
            layers.push_back({from, to});
    }

    struct GateKind
    {
        const cComponentType *type;
        const cGateName *name;
        GateLook look;
    };

    cModule *network;
    std::vector<cModule *> modules;
    ModulePlaces places;
    std::vector<Link> links;
    std::vector<LayerEdge> layers;
    NameTable names;
    LineTable lineTable;
    LookTable looks;
    // By text, which each module's display string holds for the collector's lifetime.
    std::unordered_map<std::string_view, DisplayFacts> displayFacts;
    std::vector<GateKind> gateKinds;
    std::vector<std::pair<const cGateName *, int>> gateNames;  // the gate's base name's place in the name table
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
