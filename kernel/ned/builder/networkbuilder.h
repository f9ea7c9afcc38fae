// Builds a network from its type: modules, parameters, gates, connections
// and channels, with module and channel ids given in the order users of the
// framework know (the network 1; within each compound module its submodules
// in declaration order, then the channels of its connections, then the
// insides of its compound submodules). Every fault of the description is a
// NedError located at the line that caused it and naming the module, gate or
// parameter concerned.
#ifndef OMNETPP_NED_BUILDER_NETWORKBUILDER_H
#define OMNETPP_NED_BUILDER_NETWORKBUILDER_H

#include <cstdint>
#include <memory>
#include <vector>
#include <string>
#include <unordered_map>

#include "ned/evaluator.h"
#include "ned/nedtyperegistry.h"
#include "ned/builder/networkresources.h"
#include "ned/builder/parametersetter.h"
#include "ned/builder/parametersource.h"
#include "ned/builder/connectionobserver.h"
#include "ned/builder/moduleplacement.h"

namespace omnetpp {

class cChannel;
class cGate;
class cModule;
class cSimulation;

namespace ned {

// Each module costs some hundred bytes at least, so a vector larger than
// this would exhaust memory long into the build; it is refused at once.
constexpr int64_t MAX_SUBMODULE_VECTOR_SIZE = 1 << 24;

// In a parallel run, a vector of simple modules whose elements of other
// processes are built only when a link reaches them from a module that is
// built: the others keep just their ids (see NetworkBuilder::isSparse).
// What "++" gives at the elements of other processes is counted here, since
// their links among themselves are not made. Kept while the compound module
// that holds the vector is connected.
struct SparseVector
{
    const NedType *type;
    const SubmoduleDecl *decl;
    int firstId;  // of element 0: a vector's elements have consecutive ids
    int size;
    // By gate declaration and half (see countedGateIndex): the index the
    // next "++" gives, per element; filled when first used
    std::vector<std::vector<int>> nextIndex;
    // Which elements are built (real or placeholders): the others need no
    // look-up in the compound module
    std::vector<bool> built;
};

class NetworkBuilder
{
  private:
    const NedTypeRegistry& registry;
    cSimulation& sim;
    const ParameterSource *source;
    std::shared_ptr<NetworkResources> resources;
    ParameterSetter parameters;
    ConnectionObserver *connectionObserver = nullptr;
    ModulePlacement *placement = nullptr;
    // Per simple module type: the class name of its real modules, and
    // whether its placeholders need the parameters (see needsParameters)
    struct PlaceholderKind
    {
        const char *className = nullptr;
        bool needsParameters = false;
    };
    std::unordered_map<const NedType *, PlaceholderKind> placeholderKinds;
    // Per compound type: whether it reads its submodules' parameters
    std::unordered_map<const NedType *, bool> readsSubmodules;
    std::unordered_map<std::string, SparseVector> sparseVectors;
    // Per connection end as written: the sparse vector it names (if any) and
    // where its "++" is counted
    struct SparseEnd
    {
        SparseVector *vector = nullptr;
        int slot = -1;
    };
    std::unordered_map<const GateRef *, SparseEnd> sparseEnds;
    std::unordered_map<const SubmoduleDecl *, bool> sparseDecls;
    bool builtOutOfOrder = false;                 // placeholders added while connecting
    std::unique_ptr<cModule> scratchPlaceholder;  // asked whether unbuilt elements' values draw
    std::unordered_map<const NedType *, std::unique_ptr<cChannel>> scratchChannels;
    std::unordered_map<const ChannelDecl *, bool> channelsMayDraw;  // see ParameterSetter::mayDraw
    // The full path of the compound module whose submodules are being
    // created: siblings are created one after another, so it is built once.
    const cModule *pathOwner = nullptr;
    std::string ownerPath;
    // What the connections of the compound module being connected read
    // that cannot change while they are made (see ExpressionMemo)
    ExpressionMemo connectionMemo;

    cModule *createModule(const NedType& type, const SubmoduleDecl *decl, cModule *parent, int index, int vectorSize);
    void placeModule(cModule *module, const NedType& type, const SubmoduleDecl *decl, cModule *parent, int index, int vectorSize,
                     const std::string& fullPath, int reservedId);
    bool isSparse(const NedType& type, const SubmoduleDecl& decl, cModule *parent);
    void createSparseVector(const NedType& type, const SubmoduleDecl& decl, cModule *parent, int size);
    cModule *buildElement(SparseVector& vector, cModule *parent, int index);
    bool channelDrawsAt(const ChannelDecl& channelDecl, cModule *module, const std::string& sourceGatePath);
    cModule *instantiate(const NedType& type, const SourceLoc& where);
    const PlaceholderKind& placeholderKindOf(const NedType& type, const SourceLoc& where);
    bool parentReadsSubmoduleParameters(cModule *parent);
    bool needsParameters(const NedType& type, const SubmoduleDecl *decl, cModule *parent, const std::string& fullPath,
                         cModule *placeholder);
    void createGates(cModule *module, const NedType& type, const SubmoduleDecl *decl);
    std::string fullPathOf(const cModule *parent, const std::string& name, int index);
    void createSubmodules(cModule *module, const NedType& type);
    void buildInside(cModule *module, const NedType& type);
    void connectAll(cModule *module, const NedType& type, const std::vector<ConnectionItem>& items, const LoopScope *loops);
    void expandClauses(cModule *module, const NedType& type, const ConnectionItem& item, size_t clause, const LoopScope *loops);
    void connectOne(cModule *module, const NedType& type, const ConnectionItem& item, const LoopScope *loops);
    cChannel *instantiateChannel(const NedType& type, const SourceLoc& where);
    cChannel *createChannel(const ChannelDecl& channelDecl);
    void setUpChannelParameters(cChannel *channel, const ChannelDecl& channelDecl, cModule *module, const LoopScope *loops);
    bool channelParametersDraw(cChannel *channel, const ChannelDecl& channelDecl, cGate *source, cModule *module);
    void checkConnected(cModule *module, const NedType& type);

  public:
    NetworkBuilder(const NedTypeRegistry& typeRegistry, cSimulation& simulation, const ParameterSource *parameterSource);
    ~NetworkBuilder();

    void setConnectionObserver(ConnectionObserver *observer) { connectionObserver = observer; }
    void setModulePlacement(ModulePlacement *modulePlacement) { placement = modulePlacement; }
    // Builds the network (qualified name, or a unique simple name) into the
    // simulation and makes it the simulation's network.
    cModule *build(const std::string& networkName);
    // What the built network needs while it runs; the caller keeps it until
    // the network is deleted.
    std::shared_ptr<NetworkResources> getResources() const { return resources; }
};

}  // namespace ned
}  // namespace omnetpp

#endif
