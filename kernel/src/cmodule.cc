// Modules: naming, the submodule tree and gate storage. Gates of one
// declaration live in one array per half, so that a module with a few gate
// vectors costs a few allocations; growing a vector moves its gates and
// re-links their neighbours.
#include "omnetpp/cmodule.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>

#include "omnetpp/cchannel.h"
#include "omnetpp/ccomponenttype.h"
#include "omnetpp/cexception.h"
#include "omnetpp/csimulation.h"
#include "internal/indexedname.h"

namespace omnetpp {

namespace {

// Splits "name$i" into the base name and the half it names ('i', 'o' or 0).
std::string_view splitHalf(const char *gateName, char& suffix)
{
    size_t length = std::strlen(gateName);
    suffix = 0;
    if (length > 2 && gateName[length - 2] == '$' && (gateName[length - 1] == 'i' || gateName[length - 1] == 'o')) {
        suffix = gateName[length - 1];
        return std::string_view(gateName, length - 2);
    }
    return std::string_view(gateName, length);
}

// gate++ connects the gates of a vector from the start, so the connected
// ones form a prefix and the first free one is found by halving. A vector
// connected out of order may hide a free gate below the one found; a pair
// of an inout vector is judged by its input half alone, so that after
// "$o++" and "$i++" grew the halves unevenly, "++" takes the index whose
// input is free and fails there if its output is not.
int firstUnconnected(const cGate *gates, int size, bool inside)
{
    int low = 0, high = size;
    while (low < high) {
        int middle = low + (high - low) / 2;
        const cGate& g = gates[middle];
        if (inside ? g.isConnectedInside() : g.isConnectedOutside())
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}
}  // namespace

cModule::cModule(const char *name) : cComponent(name) {}

cModule::~cModule()
{
    if (Submodules *children = submodules())
        for (auto it = children->inOrder.rbegin(); it != children->inOrder.rend(); ++it)
            delete *it;
    for (int i = 0; i < numGateDescs; ++i) {
        cGate::Desc& desc = gateDescs[i];
        int count = desc.isVector() ? desc.size : 1;
        for (cGate *halves : {desc.inputGates, desc.outputGates}) {
            if (!halves)
                continue;
            if (hasChannels())  // else no gate of this module has one
                for (int k = 0; k < count; ++k)
                    if (halves[k].hasChannel)
                        delete takeChannelOf(&halves[k]);
            cGate::freeArray(halves);
        }
    }
    std::free(gateDescs);
    delete extras;
    if (cSimulation *sim = getSimulation())
        sim->deregisterComponent(this);
}

const char *cModule::getFullName() const
{
    if (!isVector())
        return getName();
    return internal::indexedName(getName(), static_cast<int>(vectorIndex));
}

std::string cModule::getFullPath() const
{
    std::string path;
    path.reserve(64);  // most paths fit: one allocation rather than one per growth
    appendFullPath(path);
    return path;
}

void cModule::appendFullPath(std::string& path) const
{
    if (parentModule) {
        parentModule->appendFullPath(path);
        path += '.';
    }
    path += getName();
    if (isVector())
        internal::appendIndex(path, vectorIndex);
}

const char *cModule::getClassName() const { return getComponentType() ? getComponentType()->getClassName() : cComponent::getClassName(); }

// The tree.

cModule::Extras& cModule::ownExtras()
{
    if (!extras)
        extras = new Extras();
    return *extras;
}

cModule::Submodules& cModule::ownSubmodules()
{
    std::unique_ptr<Submodules>& children = ownExtras().submodules;
    if (!children)
        children = std::make_unique<Submodules>();
    return *children;
}

void cModule::addSubmodule(cModule *module)
{
    Submodules& children = ownSubmodules();
    children.inOrder.push_back(module);
    module->parentModule = this;
    if (!module->isVector()) {
        children.scalars[module->getName()] = module;
        return;
    }
    internal::PagedTable<cModule>& elements = children.vectors[module->getName()];
    elements.grow(std::max(module->getIndex() + 1, module->getVectorSize()));
    elements.set(module->getIndex(), module);
}

int cModule::getSubmoduleVectorSize(const char *name) const
{
    const Submodules *children = submodules();
    if (!children)
        return -1;
    auto found = children->vectors.find(name);
    return found != children->vectors.end() ? found->second.size() : -1;
}

void cModule::reserveSubmoduleIds(const char *name, int vectorSize, int firstId, int count)
{
    Submodules& children = ownSubmodules();
    children.vectors[name].grow(vectorSize);
    std::vector<ReservedIds>& reserved = children.reserved;
    if (!reserved.empty() && reserved.back().firstId + reserved.back().count == firstId)
        reserved.back().count += count;
    else
        reserved.push_back(ReservedIds{firstId, count});
}

// The submodules come in id order but for the few added after them (the
// placeholders a parallel run makes while connecting): those are sorted and
// merged in, which keeps a vector of a million modules linear to reorder.
void cModule::sortSubmodulesById()
{
    Submodules *children = submodules();
    if (!children)
        return;
    auto byId = [](const cModule *a, const cModule *b) { return a->getId() < b->getId(); };
    std::vector<cModule *>& modules = children->inOrder;
    auto unsorted = std::is_sorted_until(modules.begin(), modules.end(), byId);
    std::sort(unsorted, modules.end(), byId);
    std::inplace_merge(modules.begin(), unsorted, modules.end(), byId);
}

cModule *cModule::getSubmodule(const char *name, int index) const
{
    const Submodules *children = submodules();
    if (!children)
        return nullptr;
    if (index < 0) {
        auto found = children->scalars.find(name);
        return found != children->scalars.end() ? found->second : nullptr;
    }
    auto found = children->vectors.find(name);
    if (found == children->vectors.end() || index >= found->second.size())
        return nullptr;
    return found->second.get(index);
}

cModule *cModule::findModuleByPath(const char *path) const
{
    if (!path || !*path)
        return nullptr;
    const cModule *module = this;
    std::string rest = path;
    if (rest[0] != '.' && rest[0] != '^') {
        // absolute from the network module
        cSimulation *sim = getSimulation();
        return sim ? sim->findModuleByPath(path) : nullptr;
    }
    if (rest[0] == '.')
        rest = rest.substr(1);
    size_t start = 0;
    while (module && start <= rest.size()) {
        size_t end = rest.find('.', start);
        std::string part = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (part == "^") {
            module = module->getParentModule();
        } else if (!part.empty()) {
            int index = -1;
            size_t bracket = part.find('[');
            if (bracket != std::string::npos) {
                index = std::atoi(part.c_str() + bracket + 1);
                part = part.substr(0, bracket);
            }
            module = module->getSubmodule(part.c_str(), index);
        }
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return const_cast<cModule *>(module);
}

cModule *cModule::getModuleByPath(const char *path) const
{
    cModule *module = findModuleByPath(path);
    if (!module)
        throw cRuntimeError(this, "no module at path \"%s\"", path ? path : "");
    return module;
}

// Gates.

// The first entry of a gate id not below the given one.
std::vector<cModule::GateChannel>::iterator cModule::channelPlace(int gateId) const
{
    std::vector<GateChannel>& channels = extras->channels;
    return std::lower_bound(channels.begin(), channels.end(), gateId, [](const GateChannel& entry, int id) { return entry.gateId < id; });
}

cChannel *cModule::channelOf(const cGate *gate) const
{
    int id = gate->getId();
    auto found = channelPlace(id);
    return found != extras->channels.end() && found->gateId == id ? found->channel : nullptr;
}

// Connections are mostly made in the order of their gates: the new one
// then goes at the end.
void cModule::setChannelOf(const cGate *gate, cChannel *channel)
{
    int id = gate->getId();
    ownExtras();
    auto place = channelPlace(id);
    if (place != extras->channels.end() && place->gateId == id)
        place->channel = channel;
    else
        extras->channels.insert(place, GateChannel{id, channel});
}

cChannel *cModule::takeChannelOf(const cGate *gate)
{
    auto found = channelPlace(gate->getId());
    cChannel *channel = found->channel;
    extras->channels.erase(found);
    return channel;
}

// Models look gates up by name on every message they send; names of one
// module mostly differ in their length or first letter, which rules a
// declaration out before the whole name is compared.
int cModule::findGateDesc(std::string_view baseName) const
{
    size_t length = baseName.size();
    for (int i = 0; i < numGateDescs; ++i) {
        const std::string& name = gateDescs[i].names->name;
        if (name.size() == length && (length == 0 || name[0] == baseName[0]) && std::memcmp(name.data(), baseName.data(), length) == 0)
            return i;
    }
    return -1;
}

void cModule::initGates(cGate::Desc& desc, int descIndex, int from, int to)
{
    for (cGate *halves : {desc.inputGates, desc.outputGates}) {
        if (!halves)
            continue;
        for (int k = from; k < to; ++k) {
            cGate& g = halves[k];
            g.descIndex = static_cast<uint32_t>(descIndex);
            g.inVector = desc.isVector();
            g.output = halves == desc.outputGates;
            g.vectorIndex = static_cast<uint32_t>(desc.isVector() ? k : 0);
        }
    }
}

cGate *cModule::addGate(const char *baseName, cGate::Type type, bool isVector)
{
    if (findGateDesc(baseName) >= 0)
        throw cRuntimeError(this, "gate \"%s\" already exists", baseName);
    if (numGateDescs >= cGate::MAX_GATE_DECLARATIONS)
        throw cRuntimeError(this, "too many gate declarations");
    if (type != cGate::INPUT && type != cGate::OUTPUT && type != cGate::INOUT)
        throw cRuntimeError(this, "gate \"%s\" has no valid type", baseName);
    auto grown = static_cast<cGate::Desc *>(std::realloc(static_cast<void *>(gateDescs), (numGateDescs + 1) * sizeof(cGate::Desc)));
    if (!grown)
        throw std::bad_alloc();
    gateDescs = grown;
    int descIndex = numGateDescs++;
    cGate::Desc& desc = *new (&gateDescs[descIndex]) cGate::Desc();
    desc.names = cGateName::intern(baseName);
    desc.type = type;
    desc.size = isVector ? 0 : -1;
    if (isVector)
        return nullptr;
    desc.capacity = 1;
    if (type != cGate::OUTPUT)
        desc.inputGates = cGate::allocateArray(this, 1);
    if (type != cGate::INPUT)
        desc.outputGates = cGate::allocateArray(this, 1);
    initGates(desc, descIndex, 0, 1);
    return type == cGate::OUTPUT ? desc.outputGates : desc.inputGates;
}

void cModule::resizeGateArrays(cGate::Desc& desc, int newSize)
{
    int descIndex = static_cast<int>(&desc - gateDescs);
    int oldSize = desc.size;
    if (newSize <= static_cast<int>(desc.capacity)) {
        desc.size = newSize;
        initGates(desc, descIndex, oldSize, newSize);
        return;
    }
    int capacity = static_cast<int>(desc.capacity);
    // Doubling keeps "++" linear over a vector of any size; a vector never
    // needs more than the largest size.
    int newCapacity = std::max(newSize, std::min(2 * capacity, cGate::MAX_VECTOR_SIZE));
    for (cGate **halves : {&desc.inputGates, &desc.outputGates}) {
        bool present = (halves == &desc.inputGates) ? desc.type != cGate::OUTPUT : desc.type != cGate::INPUT;
        if (!present)
            continue;
        cGate *moved = cGate::allocateArray(this, newCapacity);
        for (int k = 0; k < oldSize; ++k) {
            cGate& from = (*halves)[k];
            cGate& to = moved[k];
            to.nextGate = from.nextGate;
            to.prevGate = from.prevGate;
            to.connectionId = from.connectionId;
            to.descIndex = from.descIndex;
            to.hasChannel = from.hasChannel;
            to.inVector = from.inVector;
            to.output = from.output;
            to.vectorIndex = from.vectorIndex;
            to.relinkAfterMove();
        }
        cGate::freeArray(*halves);
        *halves = moved;
    }
    desc.capacity = static_cast<uint32_t>(newCapacity);
    desc.size = newSize;
    initGates(desc, descIndex, oldSize, newSize);
}

const cGate::Desc *cModule::findGateDeclaration(const char *baseName) const
{
    int i = findGateDesc(baseName);
    return i < 0 ? nullptr : &gateDescs[i];
}

void cModule::setGateSize(const char *baseName, int size)
{
    int i = findGateDesc(baseName);
    if (i < 0)
        throw cRuntimeError(this, "no gate vector \"%s\"", baseName);
    resizeGateVector(gateDescs[i], baseName, size);
}

void cModule::resizeGateVector(cGate::Desc& desc, const char *baseName, int size)
{
    if (!desc.isVector())
        throw cRuntimeError(this, "gate \"%s\" is not a vector, its size cannot be set", baseName);
    if (size < 0)
        throw cRuntimeError(this, "negative size %d for gate vector \"%s\"", size, baseName);
    if (size > cGate::MAX_VECTOR_SIZE)
        throw cRuntimeError(this, "size %d of gate vector \"%s\" is more than the %d gates a vector may have", size, baseName,
                            cGate::MAX_VECTOR_SIZE);
    if (size < desc.size) {
        for (cGate *halves : {desc.inputGates, desc.outputGates})
            if (halves)
                for (int k = size; k < desc.size; ++k)
                    if (halves[k].nextGate || halves[k].prevGate)
                        throw cRuntimeError(this, "cannot shrink gate vector \"%s\" below a connected gate", baseName);
        desc.size = size;
        return;
    }
    resizeGateArrays(desc, size);
}

int cModule::gateSize(const char *baseName) const
{
    char suffix;
    int i = findGateDesc(splitHalf(baseName, suffix));
    if (i < 0)
        throw cRuntimeError(this, "no gate named \"%s\"", baseName);
    const cGate::Desc& desc = gateDescs[i];
    return desc.isVector() ? desc.size : 1;
}

bool cModule::isGateVector(const char *baseName) const
{
    char suffix;
    int i = findGateDesc(splitHalf(baseName, suffix));
    if (i < 0)
        throw cRuntimeError(this, "no gate named \"%s\"", baseName);
    return gateDescs[i].isVector();
}

cGate::Type cModule::gateType(const char *baseName) const
{
    char suffix;
    int i = findGateDesc(splitHalf(baseName, suffix));
    if (i < 0)
        throw cRuntimeError(this, "no gate named \"%s\"", baseName);
    if (suffix)
        return suffix == 'i' ? cGate::INPUT : cGate::OUTPUT;
    return gateDescs[i].type;
}

std::vector<std::string> cModule::getGateNames() const
{
    std::vector<std::string> names;
    for (int i = 0; i < numGateDescs; ++i)
        names.push_back(gateDescs[i].names->name);
    return names;
}

cGate *cModule::lookupGate(const char *gateName, int index) const
{
    char suffix;
    std::string_view base = splitHalf(gateName, suffix);
    int i = findGateDesc(base);
    if (i < 0)
        return nullptr;
    const cGate::Desc& desc = gateDescs[i];
    cGate *halves;
    if (desc.type == cGate::INOUT) {
        if (!suffix)
            return nullptr;  // an inout gate is addressed by one of its halves
        halves = suffix == 'i' ? desc.inputGates : desc.outputGates;
    } else {
        if (suffix)
            return nullptr;
        halves = desc.type == cGate::INPUT ? desc.inputGates : desc.outputGates;
    }
    if (desc.isVector())
        return index >= 0 && index < desc.size ? halves + index : nullptr;
    return index < 0 ? halves : nullptr;
}

int cModule::findGate(const char *gateName, int index) const
{
    cGate *found = lookupGate(gateName, index);
    return found ? found->getId() : -1;
}

bool cModule::hasGate(const char *gateName, int index) const
{
    char suffix;
    std::string_view base = splitHalf(gateName, suffix);
    int i = findGateDesc(base);
    if (i < 0)
        return false;
    const cGate::Desc& desc = gateDescs[i];
    if (suffix && desc.type != cGate::INOUT)
        return false;
    return index < 0 || (desc.isVector() && index < desc.size);
}

void cModule::noSuchGate(const char *gateName, int index) const
{
    char suffix;
    std::string_view base = splitHalf(gateName, suffix);
    int i = findGateDesc(base);
    if (i < 0)
        throw cRuntimeError(this, "no gate named \"%s\"", gateName);
    const cGate::Desc& desc = gateDescs[i];
    if (desc.type == cGate::INOUT && !suffix)
        throw cRuntimeError(this, "gate \"%s\" is an inout gate: name one of its halves, \"%s$i\" or \"%s$o\"", gateName, gateName,
                            gateName);
    if (desc.type != cGate::INOUT && suffix)
        throw cRuntimeError(this, "gate \"%s\" is not an inout gate and has no halves", std::string(base).c_str());
    if (desc.isVector() && index < 0)
        throw cRuntimeError(this, "gate \"%s\" is a vector, an index is needed", gateName);
    if (!desc.isVector())
        throw cRuntimeError(this, "gate \"%s\" is not a vector, it takes no index (got %d)", gateName, index);
    throw cRuntimeError(this, "gate index %d out of range for gate vector \"%s\" of size %d", index, gateName, desc.size);
}

cGate *cModule::gate(const char *gateName, int index)
{
    cGate *found = lookupGate(gateName, index);
    if (!found)
        noSuchGate(gateName, index);
    return found;
}

const cGate *cModule::gate(const char *gateName, int index) const { return const_cast<cModule *>(this)->gate(gateName, index); }

cGate *cModule::gate(int id)
{
    if (id < 0)
        throw cRuntimeError(this, "invalid gate id %d", id);
    int descIndex, index;
    bool output;
    bool vectorId = id >= (1 << cGate::VECTOR_ID_SHIFT);
    if (vectorId) {
        descIndex = (id >> cGate::VECTOR_ID_SHIFT) - 1;
        output = (id & cGate::VECTOR_OUTPUT_BIT) != 0;
        index = id & (cGate::VECTOR_OUTPUT_BIT - 1);
    } else {
        descIndex = id >> 1;
        output = (id & 1) != 0;
        index = 0;
    }
    if (descIndex >= numGateDescs)
        throw cRuntimeError(this, "invalid gate id %d", id);
    const cGate::Desc& desc = gateDescs[descIndex];
    cGate *halves = output ? desc.outputGates : desc.inputGates;
    bool validIndex = desc.isVector() ? (vectorId && index < desc.size) : !vectorId;
    if (!halves || !validIndex)
        throw cRuntimeError(this, "invalid gate id %d", id);
    return halves + index;
}

const cGate *cModule::gate(int id) const { return const_cast<cModule *>(this)->gate(id); }

cGate *cModule::gateHalf(const char *baseName, cGate::Type type, int index)
{
    std::string name = baseName;
    if (gateType(baseName) == cGate::INOUT)
        name += type == cGate::INPUT ? "$i" : "$o";
    return gate(name.c_str(), index);
}

cGate *cModule::getOrCreateFirstUnconnectedGate(const char *baseName, char suffix, bool inside, bool expand)
{
    int i = findGateDesc(baseName);
    if (i < 0)
        throw cRuntimeError(this, "no gate named \"%s\"", baseName);
    if (!gateDescs[i].isVector())
        throw cRuntimeError(this, "gate \"%s\" is not a vector, \"++\" cannot be used with it", baseName);
    bool output = gateDescs[i].type == cGate::OUTPUT || suffix == 'o';
    int index = firstUnconnected(output ? gateDescs[i].outputGates : gateDescs[i].inputGates, gateDescs[i].size, inside);
    if (index == gateDescs[i].size) {
        if (!expand)
            return nullptr;
        resizeGateVector(gateDescs[i], baseName, index + 1);
    }
    return output ? &gateDescs[i].outputGates[index] : &gateDescs[i].inputGates[index];
}

void cModule::getOrCreateFirstUnconnectedGatePair(const char *baseName, bool inside, bool expand, cGate *& inputGate, cGate *& outputGate)
{
    int i = findGateDesc(baseName);
    if (i < 0)
        throw cRuntimeError(this, "no gate named \"%s\"", baseName);
    if (gateDescs[i].type != cGate::INOUT || !gateDescs[i].isVector())
        throw cRuntimeError(this, "gate \"%s\" is not an inout gate vector", baseName);
    inputGate = outputGate = nullptr;
    int index = firstUnconnected(gateDescs[i].inputGates, gateDescs[i].size, inside);
    if (index == gateDescs[i].size) {
        if (!expand)
            return;
        resizeGateVector(gateDescs[i], baseName, index + 1);
    }
    inputGate = &gateDescs[i].inputGates[index];
    outputGate = &gateDescs[i].outputGates[index];
}

void cModule::setDisplayString(const char *text) { displayString.set(text); }

void cModule::callFinishRecursively()
{
    for (int i = 0; i < getNumSubmodules(); ++i)
        getSubmoduleAt(i)->callFinishRecursively();
    for (int i = 0; i < numGateDescs; ++i) {
        const cGate::Desc& desc = gateDescs[i];
        int count = desc.isVector() ? desc.size : 1;
        for (cGate *halves : {desc.inputGates, desc.outputGates})
            if (halves)
                for (int k = 0; k < count; ++k)
                    if (cChannel *channel = halves[k].getChannel())
                        channel->callFinish();
    }
    callFinish();
}

}  // namespace omnetpp
