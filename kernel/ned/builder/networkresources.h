// What a built network needs from the description for as long as it runs:
// the shared parameter declarations, the component types, the evaluators of
// volatile parameters and, for result recording, each component's type.
// The simulation keeps it until the network is deleted.
#ifndef OMNETPP_NED_BUILDER_NETWORKRESOURCES_H
#define OMNETPP_NED_BUILDER_NETWORKRESOURCES_H

#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "omnetpp/ccomponenttype.h"
#include "omnetpp/cpar.h"
#include "ned/nedtype.h"

namespace omnetpp {

class cComponent;

namespace ned {

class NetworkResources
{
  private:
    struct TypeEntry
    {
        std::unique_ptr<cComponentType> componentType;
        std::vector<cPar::Decl> decls;
    };
    std::unordered_map<const NedType *, TypeEntry> types;
    std::unordered_map<const cComponentType *, const NedType *> nedTypes;
    std::vector<std::unique_ptr<cPar::Evaluator>> evaluators;
    std::deque<std::vector<int>> rngMaps;

  public:
    // The component type and parameter declarations of a type, made once.
    const cComponentType *componentTypeOf(const NedType& type, const char *className);
    const std::vector<cPar::Decl>& declsOf(const NedType& type);
    cPar::Evaluator *keep(std::unique_ptr<cPar::Evaluator> evaluator);
    const std::vector<int> *keepRNGMap(std::vector<int> mapping);
    // The type a component of the network was built from; none for others.
    const NedType *nedTypeOf(const cComponent *component) const;
};

}  // namespace ned
}  // namespace omnetpp

#endif
