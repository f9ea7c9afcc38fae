// Shared per-type data of a built network.
#include "ned/builder/networkresources.h"

#include "omnetpp/ccomponent.h"
#include "ned/nedast.h"

namespace omnetpp {
namespace ned {

namespace {
// Makes and owns what the components built from one NED type share: a component type and a list of
// parameter declarations, both created on first request and kept in one entry per type. Entries
// are keyed by the type's address, so a type must stay in place while this object is used. The way
// back from a component to its type works only for types that went through componentTypeOf().
// Callers get bare pointers and references, valid no longer than this object.
cPar::Type parType(ParamType type)
{
    switch (type) {
        case ParamType::Bool: return cPar::BOOL;
        case ParamType::Int: return cPar::INT;
        case ParamType::String: return cPar::STRING;
        case ParamType::Double:
        case ParamType::None: break;
    }
    return cPar::DOUBLE;
}
}  // namespace

const cComponentType *NetworkResources::componentTypeOf(const NedType& type, const char *className)
{
    TypeEntry& entry = types[&type];
    if (!entry.componentType) {
        // className counts only in the first call for a type; later calls return the component
        // type made then.
        entry.componentType = std::make_unique<cComponentType>(type.name, type.qualifiedName, className);
        for (const GateDecl& gate : type.gates) {
            std::string display = displayStringOf(gate.properties);
            if (!display.empty())
                entry.componentType->setGateDisplayString(gate.name.c_str(), display.c_str());
        }
        nedTypes[entry.componentType.get()] = &type;
    }
    return entry.componentType.get();
}

const std::vector<cPar::Decl>& NetworkResources::declsOf(const NedType& type)
{
    TypeEntry& entry = types[&type];
    if (entry.decls.empty() && !type.params.empty()) {
        entry.decls.reserve(type.params.size());
        for (const ParamDecl& param : type.params) {
            cPar::Decl& decl = entry.decls.emplace_back();
            decl.name = param.name;
            decl.type = parType(param.type);
            decl.unit = param.unit();
            decl.isVolatile = param.isVolatile;
            // The position in the type's list: 0 for the first declaration.
            decl.index = static_cast<int>(entry.decls.size()) - 1;
        }
    }
    return entry.decls;
}

cPar::Evaluator *NetworkResources::keep(std::unique_ptr<cPar::Evaluator> evaluator)
{
    evaluators.push_back(std::move(evaluator));
    return evaluators.back().get();
}

const std::vector<int> *NetworkResources::keepRNGMap(std::vector<int> mapping)
{
    rngMaps.push_back(std::move(mapping));
    // Adding at the end of a deque leaves its elements in place, so pointers given out earlier
    // stay valid; a vector could move them.
    return &rngMaps.back();
}

const NedType *NetworkResources::nedTypeOf(const cComponent *component) const
{
    auto found = nedTypes.find(component->getComponentType());
    return found != nedTypes.end() ? found->second : nullptr;
}

}  // namespace ned
}  // namespace omnetpp
