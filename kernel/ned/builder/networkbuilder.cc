// Building a network: modules top-down, connections per compound module.
#include "ned/builder/networkbuilder.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <new>
#include <typeinfo>

#include "omnetpp/cchannel.h"
#include "omnetpp/cexception.h"
#include "omnetpp/cmodule.h"
#include "omnetpp/cobjectfactory.h"
#include "omnetpp/csimplemodule.h"
#include "omnetpp/csimulation.h"
#include "ned/evaluator.h"
#include "ned/nederror.h"
#include "omnetpp/simutil.h"

namespace omnetpp {
namespace ned {

namespace {
cGate::Type gateType(GateType type)
{
    switch (type) {
        case GateType::Input: return cGate::INPUT;
        case GateType::Output: return cGate::OUTPUT;
        case GateType::Inout: return cGate::INOUT;
        case GateType::Unspecified: break;
    }
    return cGate::NONE;
}

// Sizes and indices are evaluated as 64-bit numbers; the kernel takes ints.
// Clamping keeps a huge value huge, so that the range check refuses it
// instead of a wrapped value slipping through.
int clampedToInt(int64_t value)
{
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Kernel errors met while building become errors at the line being built.
template<typename F>
auto located(const SourceLoc& where, F&& action) -> decltype(action())
{
    try {
        return action();
    }
    catch (const cRuntimeError& e) {
        throw NedError(where, e.what());
    }
    catch (const NedError& e) {
        throw e.withLocation(where);
    }
}
}  // namespace

NetworkBuilder::NetworkBuilder(const NedTypeRegistry& typeRegistry, cSimulation& simulation, const ParameterSource *parameterSource)
    : registry(typeRegistry), sim(simulation), source(parameterSource), resources(std::make_shared<NetworkResources>()),
      parameters(parameterSource, *resources)
{}

NetworkBuilder::~NetworkBuilder() = default;

cModule *NetworkBuilder::build(const std::string& networkName)
{
    const NedType& type = registry.getNetwork(networkName);
    if (!type.isNetwork())
        throw NedError(type.decl->loc, "'" + type.qualifiedName + "' is not a network");
    sim.keepUntilNetworkDeleted(resources);
    cContextSwitcher noContext(nullptr);
    cModule *network = createModule(type, nullptr, nullptr, -1, -1);
    buildInside(network, type);
    return network;
}

cModule *NetworkBuilder::instantiate(const NedType& type, const SourceLoc& where)
{
    return located(where, [&]() -> cModule * {
        if (type.kind == TypeKind::Channel)
            throw NedError(where, "'" + type.qualifiedName + "' is a channel type, not a module type");
        if (type.cppClassName.empty())
            return new cModule();
        cObject *object = createOne(type.cppClassName.c_str());
        auto created = dynamic_cast<cModule *>(object);
        if (!created) {
            delete object;
            throw NedError(where, "class " + type.cppClassName + " of module type " + type.qualifiedName + " is not a module class");
        }
        if (type.kind == TypeKind::Simple && !created->isSimple()) {
            delete created;
            throw NedError(where,
                           "class " + type.cppClassName + " of simple module type " + type.qualifiedName + " is not a simple module class");
        }
        return created;
    });
}

// One real module of the type tells its class name (and that the class is a
// simple module class, as it would in its own process).
const NetworkBuilder::PlaceholderKind& NetworkBuilder::placeholderKindOf(const NedType& type, const SourceLoc& where)
{
    auto [kind, added] = placeholderKinds.try_emplace(&type);
    if (added) {
        std::unique_ptr<cModule> real(instantiate(type, where));
        kind->second.className = real->getClassName();
        for (const GateDecl& gate : type.gates)
            kind->second.needsParameters = kind->second.needsParameters || (gate.size && !gate.size->isLiteral());
    }
    return kind->second;
}

namespace {
bool anyReadsSubmoduleParameters(const std::vector<ParamDecl>& params)
{
    return std::any_of(params.begin(), params.end(), [](const ParamDecl& p) { return p.value && readsSubmoduleParameters(*p.value); });
}

bool connectionsReadSubmoduleParameters(const std::vector<ConnectionItem>& items)
{
    auto reads = [](const ExpressionPtr& expr) { return expr && readsSubmoduleParameters(*expr); };
    for (const ConnectionItem& item : items) {
        for (const ConnectionClause& clause : item.clauses)
            if (reads(clause.from) || reads(clause.to) || reads(clause.condition))
                return true;
        for (const GateRef *end : {&item.from, &item.to})
            if (reads(end->moduleIndex) || reads(end->gateIndex))
                return true;
        if ((item.channel && anyReadsSubmoduleParameters(item.channel->params)) || connectionsReadSubmoduleParameters(item.items))
            return true;
    }
    return false;
}

bool typeReadsSubmoduleParameters(const NedType& type)
{
    if (anyReadsSubmoduleParameters(type.params) || connectionsReadSubmoduleParameters(type.connections))
        return true;
    for (const SubmoduleDecl& sub : type.submodules) {
        if (anyReadsSubmoduleParameters(sub.params) || (sub.vectorSize && readsSubmoduleParameters(*sub.vectorSize)) ||
            (sub.condition && readsSubmoduleParameters(*sub.condition)))
            return true;
        for (const GateDecl& gate : sub.gates)
            if (gate.size && readsSubmoduleParameters(*gate.size))
                return true;
    }
    return false;
}
}  // namespace

bool NetworkBuilder::parentReadsSubmoduleParameters(cModule *parent)
{
    const NedType *parentType = parent ? resources->nedTypeOf(parent) : nullptr;
    if (!parentType)
        return false;
    auto [reads, added] = readsSubmodules.try_emplace(parentType);
    if (added)
        reads->second = typeReadsSubmoduleParameters(*parentType);
    return reads->second;
}

// A placeholder goes without parameters unless building reads them: values
// that draw random numbers (drawn in every process, so that the draws of a
// run in one process stay in step), gate sizes computed from them, or a
// compound module that reads its submodules' parameters.
bool NetworkBuilder::needsParameters(const NedType& type, const SubmoduleDecl *decl, cModule *parent, const std::string& fullPath,
                                     cModule *placeholder)
{
    if (placeholderKinds.at(&type).needsParameters)
        return true;
    if (decl && std::any_of(decl->gates.begin(), decl->gates.end(), [](const GateDecl& g) { return g.size && !g.size->isLiteral(); }))
        return true;
    if (parentReadsSubmoduleParameters(parent))
        return true;
    return parameters.wouldDraw(placeholder, type, decl, parent, fullPath);
}

cModule *NetworkBuilder::createModule(const NedType& type, const SubmoduleDecl *decl, cModule *parent, int index, int vectorSize)
{
    const SourceLoc& where = decl ? decl->loc : type.decl->loc;
    std::string name = decl ? decl->name : type.name;
    std::string fullPath = fullPathOf(parent, name, index);
    bool elsewhere = placement && type.kind == TypeKind::Simple && placement->isElsewhere(sim.getLastComponentId() + 1, fullPath);
    cModule *module = elsewhere ? placement->createPlaceholder(placeholderKindOf(type, where).className) : instantiate(type, where);
    placeModule(module, type, decl, parent, index, vectorSize, fullPath, -1);
    return module;
}

// Gives a new module (or placeholder) its name, place in the tree, id (a new
// one, or the one reserved for it), type, display string, streams,
// parameters and gates.
void NetworkBuilder::placeModule(cModule *module, const NedType& type, const SubmoduleDecl *decl, cModule *parent, int index,
                                 int vectorSize, const std::string& fullPath, int reservedId)
{
    const SourceLoc& where = decl ? decl->loc : type.decl->loc;
    module->setName(decl ? decl->name.c_str() : type.name.c_str());
    if (index >= 0)
        module->setIndex(index, vectorSize);
    if (parent)
        parent->addSubmodule(module);
    else
        sim.setSystemModule(module);
    if (reservedId > 0)
        sim.registerComponentAt(module, reservedId);
    else
        sim.registerComponent(module);
    module->setComponentType(resources->componentTypeOf(type, module->getClassName()));
    std::string display = decl ? displayStringOf(decl->properties) : std::string();
    if (display.empty())
        display = displayStringOf(type.properties);
    if (!display.empty())
        module->setDisplayString(display.c_str());
    located(where, [&] {
        sim.moduleCreated(module);
        if (source) {
            std::vector<int> mapping = source->rngMapping(fullPath);
            if (!mapping.empty())
                module->setRNGMap(resources->keepRNGMap(std::move(mapping)));
        }
    });
    if (!module->isRemote() || needsParameters(type, decl, parent, fullPath, module)) {
        parameters.setUp(module, type, decl, module->getParentModule(), fullPath);
        parameters.resolveAll();
    }
    createGates(module, type, decl);
}

namespace {
// How the connections of a compound module use one gate of a submodule
constexpr unsigned BY_INDEX = 1, PAIR_PLUS_PLUS = 2, HALF_PLUS_PLUS = 4;

void collectGateUses(const std::vector<ConnectionItem>& items, const std::string& submodule,
                     std::unordered_map<std::string, unsigned>& uses)
{
    for (const ConnectionItem& item : items) {
        for (const GateRef *end : {&item.from, &item.to}) {
            if (end->module != submodule)
                continue;
            unsigned use = end->plusPlus ? (item.bidirectional ? PAIR_PLUS_PLUS : HALF_PLUS_PLUS) : end->gateIndex ? BY_INDEX : 0;
            uses[end->gate] |= use;
        }
        collectGateUses(item.items, submodule, uses);
    }
}

// Whether "++" on each gate of the submodule gives the number of "++" made
// on it before: true unless a gate vector is connected both by index and
// with "++" (which fills the gaps), or with "++" both as pairs and as halves
// (pairs are judged by their input half).
bool plusPlusIsCounted(const NedType& parentType, const std::string& submodule)
{
    std::unordered_map<std::string, unsigned> uses;
    collectGateUses(parentType.connections, submodule, uses);
    return std::none_of(uses.begin(), uses.end(), [](const auto& use) {
        unsigned u = use.second;
        return ((u & BY_INDEX) && (u & (PAIR_PLUS_PLUS | HALF_PLUS_PLUS))) || ((u & PAIR_PLUS_PLUS) && (u & HALF_PLUS_PLUS));
    });
}
}  // namespace

// A vector of simple modules is sparse in a parallel run when nothing of
// building needs its other processes' elements: their placeholders would
// need no parameters (apart from values that draw, asked per element) and
// their gate++ can be counted.
bool NetworkBuilder::isSparse(const NedType& type, const SubmoduleDecl& decl, cModule *parent)
{
    auto [known, added] = sparseDecls.try_emplace(&decl);
    if (added) {
        const NedType *parentType = resources->nedTypeOf(parent);
        known->second = parentType && !placeholderKindOf(type, decl.loc).needsParameters &&
                        std::none_of(decl.gates.begin(), decl.gates.end(),
                                     [](const GateDecl& g) { return g.size && !g.size->isLiteral(); }) &&
                        !parentReadsSubmoduleParameters(parent) && plusPlusIsCounted(*parentType, decl.name);
    }
    return known->second;
}

// Elements of other processes keep only their ids, unless their values draw
// (or cannot be found: building the placeholder reports that as in a run in
// one process).
void NetworkBuilder::createSparseVector(const NedType& type, const SubmoduleDecl& decl, cModule *parent, int size)
{
    SparseVector& vector = sparseVectors[decl.name] = SparseVector{&type, &decl, sim.getLastComponentId() + 1, size, {}, {}};
    vector.nextIndex.resize(type.gates.size() * 3);
    vector.built.resize(static_cast<size_t>(size));
    if (!scratchPlaceholder)
        scratchPlaceholder.reset(placement->createPlaceholder(placeholderKindOf(type, decl.loc).className));
    bool mayDraw = parameters.mayDraw(type, &decl);
    // The elements' paths differ in their index only
    std::string fullPath = fullPathOf(parent, decl.name, 0);
    size_t indexStart = fullPath.size() - 2;
    std::vector<ModulePlacement::ElementRun> runs = placement->placeVector(
        vector.firstId, fullPath.substr(0, indexStart - decl.name.size() - 2), decl.name, size);
    // Ids are reserved a run of consecutive elements at a time
    int firstReserved = 0, numReserved = 0;
    auto reserve = [&] {
        if (numReserved == 0)
            return;
        sim.reserveComponentIds(numReserved);
        parent->reserveSubmoduleIds(decl.name.c_str(), size, vector.firstId + firstReserved, numReserved);
        numReserved = 0;
    };
    auto keepId = [&](int first, int count) {
        if (numReserved == 0)
            firstReserved = first;
        numReserved += count;
    };
    for (size_t r = 0; r < runs.size(); ++r) {
        int end = r + 1 < runs.size() ? runs[r + 1].first : size;
        if (runs[r].elsewhere && !mayDraw) {
            keepId(runs[r].first, end - runs[r].first);
            continue;
        }
        for (int i = runs[r].first; i < end; ++i) {
            bool keepsId = false;
            if (runs[r].elsewhere) {
                fullPath.resize(indexStart);
                fullPath.append(std::to_string(i)).push_back(']');
                try {
                    keepsId = !parameters.wouldDraw(scratchPlaceholder.get(), type, &decl, parent, fullPath);
                }
                catch (const NedError&) {
                }
            }
            if (!keepsId) {
                reserve();
                createModule(type, &decl, parent, i, size);
                vector.built[static_cast<size_t>(i)] = true;
                continue;
            }
            keepId(i, 1);
        }
    }
    reserve();
}

// The placeholder of an element that kept only its id, when a link of a
// module of this process reaches it.
cModule *NetworkBuilder::buildElement(SparseVector& vector, cModule *parent, int index)
{
    cModule *element = placement->createPlaceholder(placeholderKindOf(*vector.type, vector.decl->loc).className);
    placeModule(element, *vector.type, vector.decl, parent, index, vector.size, fullPathOf(parent, vector.decl->name, index),
                vector.firstId + index);
    vector.built[static_cast<size_t>(index)] = true;
    builtOutOfOrder = true;
    return element;
}

std::string NetworkBuilder::fullPathOf(const cModule *parent, const std::string& name, int index)
{
    std::string fullName = index >= 0 ? name + "[" + std::to_string(index) + "]" : name;
    if (!parent)
        return fullName;
    if (parent != pathOwner) {
        ownerPath = parent->getFullPath();
        pathOwner = parent;
    }
    return ownerPath + "." + fullName;
}

void NetworkBuilder::createGates(cModule *module, const NedType& type, const SubmoduleDecl *decl)
{
    for (const GateDecl& gate : type.gates) {
        located(gate.loc, [&] { module->addGate(gate.name.c_str(), gateType(gate.type), gate.isVector); });
        if (gate.isVector && gate.size) {
            ModuleEvalContext context(module, module, &parameters);
            int64_t size = evaluateInt(*gate.size, context);
            located(gate.loc, [&] { module->setGateSize(gate.name.c_str(), clampedToInt(size)); });
        }
    }
    if (!decl)
        return;
    for (const GateDecl& gate : decl->gates) {
        if (!gate.size)
            continue;
        ModuleEvalContext context(module->getParentModule(), module, &parameters);
        int64_t size = evaluateInt(*gate.size, context);
        located(gate.loc, [&] {
            if (!module->hasGate(gate.name.c_str()))
                throw NedError(gate.loc, module, "no gate vector named '" + gate.name + "'");
            module->setGateSize(gate.name.c_str(), clampedToInt(size));
        });
    }
}

void NetworkBuilder::createSubmodules(cModule *module, const NedType& type)
{
    for (const SubmoduleDecl& sub : type.submodules) {
        const NedType& subType = located(sub.loc, [&]() -> const NedType& { return registry.getType(sub.qualifiedTypeName); });
        ModuleEvalContext context(module, module, &parameters);
        // The condition decides for a whole vector at once, before its size
        if (sub.condition && !evaluateBool(*sub.condition, context))
            continue;
        if (!sub.isVector()) {
            createModule(subType, &sub, module, -1, -1);
            continue;
        }
        int64_t size = evaluateInt(*sub.vectorSize, context);
        if (size < 0)
            throw NedError(sub.loc, module, "negative size " + std::to_string(size) + " for submodule vector " + sub.name);
        if (size > MAX_SUBMODULE_VECTOR_SIZE)
            throw NedError(sub.loc, module,
                           "size " + std::to_string(size) + " of submodule vector " + sub.name + " is more than the " +
                               std::to_string(MAX_SUBMODULE_VECTOR_SIZE) + " modules a vector may have");
        try {
            if (placement && subType.kind == TypeKind::Simple && isSparse(subType, sub, module))
                createSparseVector(subType, sub, module, static_cast<int>(size));
            else
                for (int64_t i = 0; i < size; ++i)
                    createModule(subType, &sub, module, static_cast<int>(i), static_cast<int>(size));
        }
        catch (const std::bad_alloc&) {
            throw NedError(sub.loc, module,
                           "out of memory while creating the " + std::to_string(size) + " modules of submodule vector " + sub.name);
        }
    }
}

void NetworkBuilder::buildInside(cModule *module, const NedType& type)
{
    createSubmodules(module, type);
    connectionMemo = ExpressionMemo();
    connectAll(module, type, type.connections, nullptr);
    sparseVectors.clear();
    sparseEnds.clear();
    if (builtOutOfOrder) {
        module->sortSubmodulesById();
        builtOutOfOrder = false;
    }
    checkConnected(module, type);
    for (int i = 0; i < module->getNumSubmodules(); ++i) {
        cModule *sub = module->getSubmoduleAt(i);
        const NedType *subType = resources->nedTypeOf(sub);
        if (subType && !sub->isSimple())
            buildInside(sub, *subType);
    }
}

void NetworkBuilder::connectAll(cModule *module, const NedType& type, const std::vector<ConnectionItem>& items, const LoopScope *loops)
{
    for (const ConnectionItem& item : items)
        expandClauses(module, type, item, 0, loops);
}

// Clauses apply first outermost: loops repeat what follows, conditions filter it.
void NetworkBuilder::expandClauses(cModule *module, const NedType& type, const ConnectionItem& item, size_t clause, const LoopScope *loops)
{
    if (clause == item.clauses.size()) {
        if (item.kind == ConnectionItem::Kind::Group)
            connectAll(module, type, item.items, loops);
        else
            connectOne(module, type, item, loops);
        return;
    }
    const ConnectionClause& c = item.clauses[clause];
    ModuleEvalContext context(module, module, &parameters);
    if (!c.isLoop()) {
        if (evaluateBool(*c.condition, context, loops, &connectionMemo))
            expandClauses(module, type, item, clause + 1, loops);
        return;
    }
    int64_t from = evaluateInt(*c.from, context, loops, &connectionMemo);
    int64_t to = evaluateInt(*c.to, context, loops, &connectionMemo);
    LoopScope scope{c.variable, 0, loops};
    for (int64_t i = from; i <= to; ++i) {
        scope.value = i;
        expandClauses(module, type, item, clause + 1, &scope);
    }
}

namespace {
// One end of a connection, resolved to the gate halves messages leave and
// enter by. For a gate of the compound module itself, seen from inside, the
// roles of its halves are swapped.
struct Endpoint
{
    cModule *module = nullptr;  // none for an element of a sparse vector not built (yet)
    bool isParent = false;
    // For an element of another process in a sparse vector: its vector, its
    // index there and the index of its gate (-1 for a scalar gate)
    SparseVector *sparse = nullptr;
    int element = -1;
    int gateIndex = -1;
    cGate *sending = nullptr;    // where messages leave this end
    cGate *receiving = nullptr;  // where messages enter this end
};

// The gate part of a connection end as written ("g$o", "g++").
std::string endpointText(const GateRef& ref)
{
    std::string text = ref.gate;
    if (ref.half == GateHalf::Input)
        text += "$i";
    if (ref.half == GateHalf::Output)
        text += "$o";
    if (ref.plusPlus)
        text += "++";
    return text;
}

// Where "++" is counted at this end of an element of a sparse vector: its
// gate and half (a pair for '<-->'); -1 for an unknown gate, which counts
// nowhere (its error comes where the module is built).
int countedSlot(const SparseVector& vector, const GateRef& ref, bool isSource, bool bidirectional)
{
    const std::vector<GateDecl>& gates = vector.type->gates;
    auto gate = std::find_if(gates.begin(), gates.end(), [&](const GateDecl& g) { return g.name == ref.gate; });
    if (gate == gates.end())
        return -1;
    int half = 0;
    if (!bidirectional && gate->type == GateType::Inout)
        half = ref.half == GateHalf::Output || (ref.half == GateHalf::None && isSource) ? 1 : 2;
    return static_cast<int>(gate - gates.begin()) * 3 + half;
}

// What "++" gives there: the number of "++" made there before.
int countedGateIndex(SparseVector& vector, int slot, int element)
{
    if (slot < 0)
        return 0;
    std::vector<int>& next = vector.nextIndex[slot];
    if (next.empty())
        next.resize(vector.size);
    return next[element]++;
}

// The path of the gate a link leaves an end by, as it would be built.
std::string sendingGatePath(const std::string& modulePath, const SparseVector& vector, const GateRef& ref, int gateIndex)
{
    const std::vector<GateDecl>& gates = vector.type->gates;
    auto gate = std::find_if(gates.begin(), gates.end(), [&](const GateDecl& g) { return g.name == ref.gate; });
    std::string path = modulePath + "." + ref.gate;
    if (gate != gates.end() && gate->type == GateType::Inout)
        path += "$o";
    if (gateIndex >= 0)
        path += "[" + std::to_string(gateIndex) + "]";
    return path;
}
}  // namespace

namespace {
// Assignments in the connection's braces act like a submodule body: they are
// evaluated in the compound module that holds the connection.
SubmoduleDecl bodyOf(const ChannelDecl& channelDecl)
{
    SubmoduleDecl body;
    body.params = channelDecl.params;
    body.loc = channelDecl.loc;
    return body;
}
}  // namespace

void NetworkBuilder::connectOne(cModule *module, const NedType& type, const ConnectionItem& item, const LoopScope *loops)
{
    (void)type;
    ModuleEvalContext context(module, module, &parameters);
    // The module an end names; for an element of another process in a
    // sparse vector, also the index of its gate, counted for "++".
    auto locate = [&](const GateRef& ref, bool isSource) {
        Endpoint end;
        end.isParent = ref.module.empty();
        if (end.isParent) {
            end.module = module;
            return end;
        }
        int64_t index = ref.moduleIndex ? evaluateInt(*ref.moduleIndex, context, loops, &connectionMemo) : -1;
        bool representable = !ref.moduleIndex || (index >= 0 && index <= std::numeric_limits<int>::max());
        // Which sparse vector the end names, looked up once per end as written
        auto [known, added] = sparseEnds.try_emplace(&ref);
        if (added) {
            auto found = sparseVectors.find(ref.module);
            if (found != sparseVectors.end())
                known->second = SparseEnd{&found->second, countedSlot(found->second, ref, isSource, item.bidirectional)};
        }
        SparseVector *sparse = ref.moduleIndex && representable ? known->second.vector : nullptr;
        bool unbuilt = sparse && index < sparse->size && !sparse->built[static_cast<size_t>(index)];
        end.module = representable && !unbuilt ? module->getSubmodule(ref.module.c_str(), static_cast<int>(index)) : nullptr;
        if (sparse && index < sparse->size && (!end.module || end.module->isRemote())) {
            end.sparse = sparse;
            end.element = static_cast<int>(index);
            if (ref.plusPlus)
                end.gateIndex = countedGateIndex(*sparse, known->second.slot, end.element);
            else if (ref.gateIndex)
                end.gateIndex = clampedToInt(evaluateInt(*ref.gateIndex, context, loops, &connectionMemo));
        }
        if (!end.module && !end.sparse) {
            std::string which = ref.module + (ref.moduleIndex ? "[" + std::to_string(index) + "]" : "");
            bool isVector = module->getSubmoduleVectorSize(ref.module.c_str()) >= 0;
            throw NedError(ref.loc, module,
                           isVector && !ref.moduleIndex ? "submodule vector '" + ref.module + "' needs an index"
                                                        : "no submodule '" + which + "'");
        }
        return end;
    };
    auto resolve = [&](Endpoint& end, const GateRef& ref, bool isSource) {
        cModule *m = end.module;
        const char *name = ref.gate.c_str();
        const cGate::Desc *declaration = m->findGateDeclaration(name);
        if (!declaration)
            throw NedError(ref.loc, m, "no gate named '" + ref.gate + "'");
        cGate::Type declared = declaration->type;
        if (item.bidirectional) {
            if (declared != cGate::INOUT || ref.half != GateHalf::None)
                throw NedError(ref.loc, m, "'<-->' needs inout gates, but " + endpointText(ref) + " is not one");
        }
        // The half that messages of this connection use at this end.
        bool wantOutput = isSource != end.isParent;
        if (!item.bidirectional) {
            if (declared == cGate::INOUT && ref.half != GateHalf::None)
                wantOutput = ref.half == GateHalf::Output;
            bool isOutput = declared == cGate::OUTPUT || (declared == cGate::INOUT && wantOutput);
            if (isOutput != (isSource != end.isParent))
                throw NedError(ref.loc, m, "gate " + endpointText(ref) + " cannot be used at this end of '-->' (wrong direction)");
        }
        char suffix = wantOutput ? 'o' : 'i';
        located(ref.loc, [&] {
            bool vector = declaration->isVector();
            if ((ref.plusPlus || ref.gateIndex) && !vector)
                throw NedError(ref.loc, m, "gate " + ref.gate + " is not a vector");
            if (!ref.plusPlus && !ref.gateIndex && vector)
                throw NedError(ref.loc, m, "gate vector " + ref.gate + " needs an index or '++'");
            // At an element of another process, "++" takes the counted index:
            // the gates below it may be linked in other processes only.
            bool counted = end.sparse && ref.plusPlus;
            if (counted && end.gateIndex >= declaration->size)
                m->setGateSize(name, end.gateIndex + 1);
            int64_t wanted = end.sparse ? end.gateIndex : ref.gateIndex ? evaluateInt(*ref.gateIndex, context, loops, &connectionMemo) : -1;
            if (ref.gateIndex && (wanted < 0 || wanted >= declaration->size))
                throw NedError(ref.loc, m,
                               "gate index " + std::to_string(wanted) + " out of range for gate vector " + ref.gate + " of size " +
                                   std::to_string(declaration->size));
            int index = static_cast<int>(wanted);
            bool plusPlus = ref.plusPlus && !counted;
            if (declared == cGate::INOUT && item.bidirectional) {
                cGate *in, *out;
                if (plusPlus) {
                    m->getOrCreateFirstUnconnectedGatePair(name, end.isParent, true, in, out);
                } else {
                    int at = vector ? index : 0;  // the index was checked above
                    in = declaration->inputGates + at;
                    out = declaration->outputGates + at;
                }
                end.sending = end.isParent ? in : out;
                end.receiving = end.isParent ? out : in;
                return;
            }
            std::string gateName = declared == cGate::INOUT ? ref.gate + "$" + suffix : ref.gate;
            cGate *g = plusPlus ? m->getOrCreateFirstUnconnectedGate(name, declared == cGate::INOUT ? suffix : 0, end.isParent, true)
                                : m->gate(gateName.c_str(), index);
            (isSource ? end.sending : end.receiving) = g;
        });
    };
    Endpoint from = locate(item.from, true);
    Endpoint to = locate(item.to, false);
    // Whether the channel of the link that leaves an element of another
    // process draws: then the link is built as in a run in one process.
    auto channelDraws = [&](const Endpoint& end, const GateRef& ref) {
        auto [mayDraw, added] = channelsMayDraw.try_emplace(item.channel.get());
        if (added) {
            SubmoduleDecl body = bodyOf(*item.channel);
            mayDraw->second = parameters.mayDraw(registry.getType(item.channel->qualifiedTypeName), &body);
        }
        if (!mayDraw->second)
            return false;
        std::string modulePath = fullPathOf(module, end.sparse->decl->name, end.element);
        return channelDrawsAt(*item.channel, module, sendingGatePath(modulePath, *end.sparse, ref, end.gateIndex));
    };
    bool draws = item.channel && from.sparse && to.sparse &&
                 (channelDraws(from, item.from) || (item.bidirectional && channelDraws(to, item.to)));
    if (from.sparse && to.sparse && !draws) {
        // Both ends are other processes' modules: their processes make the
        // link; its channels' ids and connection ids stay taken.
        for (int link = 0; link < (item.bidirectional ? 2 : 1); ++link) {
            if (item.channel)
                sim.reserveComponentIds(1);
            sim.getUniqueConnectionId();
        }
        return;
    }
    for (Endpoint *end : {&from, &to})
        if (!end->module)
            end->module = buildElement(*end->sparse, module, end->element);
    resolve(from, item.from, true);
    resolve(to, item.to, false);
    auto link = [&](cGate *src, cGate *dest, const GateRef& srcRef, const GateRef& destRef) {
        located(item.loc, [&] {
            bool srcUsed = src->getNextGate() != nullptr;
            bool destUsed = dest->getPreviousGate() != nullptr;
            if (srcUsed || destUsed) {
                cGate *used = srcUsed ? src : dest;
                const GateRef& ref = srcUsed ? srcRef : destRef;
                throw NedError(ref.loc, used->getOwnerModule(), "gate " + std::string(used->getFullName()) + " is already connected");
            }
            cChannel *channel = item.channel ? createChannel(*item.channel) : nullptr;
            // Between two placeholders nothing is ever sent in this process:
            // the channel keeps only its id, unless its values draw.
            bool betweenPlaceholders = src->getOwnerModule()->isRemote() && dest->getOwnerModule()->isRemote();
            if (channel && betweenPlaceholders && !channelParametersDraw(channel, *item.channel, src, module)) {
                sim.deregisterComponent(channel);
                delete channel;
                channel = nullptr;
            }
            src->connectTo(dest, channel);
            if (channel)
                setUpChannelParameters(channel, *item.channel, module, loops);
            // The processes of the two modules check their link.
            if (connectionObserver && !betweenPlaceholders)
                connectionObserver->connected(src, dest, channel, item.loc);
        });
    };
    link(from.sending, to.receiving, item.from, item.to);
    if (item.bidirectional)
        link(to.sending, from.receiving, item.to, item.from);
}

cChannel *NetworkBuilder::instantiateChannel(const NedType& type, const SourceLoc& where)
{
    cObject *object = located(where, [&] { return createOne(type.cppClassName.c_str()); });
    auto channel = dynamic_cast<cChannel *>(object);
    if (!channel) {
        delete object;
        throw NedError(where, "class " + type.cppClassName + " of channel type " + type.qualifiedName + " is not a channel class");
    }
    return channel;
}

cChannel *NetworkBuilder::createChannel(const ChannelDecl& channelDecl)
{
    const NedType& type = registry.getType(channelDecl.qualifiedTypeName);
    cChannel *channel = instantiateChannel(type, channelDecl.loc);
    channel->setName("channel");
    sim.registerComponent(channel);
    channel->setComponentType(resources->componentTypeOf(type, opp_typename(typeid(*channel))));
    return channel;
}

void NetworkBuilder::setUpChannelParameters(cChannel *channel, const ChannelDecl& channelDecl, cModule *module, const LoopScope *loops)
{
    SubmoduleDecl body = bodyOf(channelDecl);
    parameters.setUp(channel, registry.getType(channelDecl.qualifiedTypeName), &body, module, channel->getFullPath(), loops);
    parameters.resolveAll();
}

// For a link not built: the values are asked of one channel object kept
// for the purpose, at the path the channel would have.
bool NetworkBuilder::channelDrawsAt(const ChannelDecl& channelDecl, cModule *module, const std::string& sourceGatePath)
{
    const NedType& type = registry.getType(channelDecl.qualifiedTypeName);
    std::unique_ptr<cChannel>& scratch = scratchChannels[&type];
    if (!scratch) {
        scratch.reset(instantiateChannel(type, channelDecl.loc));
        scratch->setName("channel");
    }
    SubmoduleDecl body = bodyOf(channelDecl);
    try {
        return parameters.wouldDraw(scratch.get(), type, &body, module, sourceGatePath + ".channel");
    }
    catch (const NedError&) {
        return true;  // built, so that the error names the channel
    }
}

// Asked before the channel is connected: its path is the one it will have.
bool NetworkBuilder::channelParametersDraw(cChannel *channel, const ChannelDecl& channelDecl, cGate *source, cModule *module)
{
    SubmoduleDecl body = bodyOf(channelDecl);
    channel->setSourceGate(source);
    bool draws = parameters.wouldDraw(channel, registry.getType(channelDecl.qualifiedTypeName), &body, module, channel->getFullPath());
    channel->setSourceGate(nullptr);
    return draws;
}

void NetworkBuilder::checkConnected(cModule *module, const NedType& type)
{
    if (type.allowUnconnected)
        return;
    auto check = [&](cModule *m, bool inside, const SourceLoc& where) {
        for (int i = 0; i < m->getNumGateDescs(); ++i) {
            const cGate::Desc& desc = m->getGateDesc(i);
            int count = desc.isVector() ? desc.size : 1;
            for (cGate *halves : {desc.inputGates, desc.outputGates}) {
                if (!halves)
                    continue;
                for (int k = 0; k < count; ++k) {
                    cGate& g = halves[k];
                    bool connected = inside ? g.isConnectedInside() : g.isConnectedOutside();
                    if (!connected)
                        throw NedError(where, m,
                                       "gate " + std::string(g.getFullName()) +
                                           " is not connected (use 'connections allowunconnected:' if this is intended)");
                }
            }
        }
    };
    for (int i = 0; i < module->getNumSubmodules(); ++i) {
        cModule *sub = module->getSubmoduleAt(i);
        if (sub->isRemote())
            continue;  // its own process checks it: here it may have only the links to this process's modules
        const NedType *subType = resources->nedTypeOf(sub);
        const SubmoduleDecl *decl = subType ? type.findSubmodule(sub->getName()) : nullptr;
        check(sub, false, decl ? decl->loc : type.decl->loc);
    }
    if (module->getParentModule())
        check(module, true, type.decl->loc);
}

}  // namespace ned
}  // namespace omnetpp
