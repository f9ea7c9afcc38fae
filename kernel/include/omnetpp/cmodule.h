// Modules: the nodes of the network tree. A module has a name (and an index
// when it is an element of a module vector), gates, submodules when it is a
// compound module, and a display string for the graphical environment.
#ifndef OMNETPP_CMODULE_H
#define OMNETPP_CMODULE_H

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ccomponent.h"
#include "cdisplaystring.h"
#include "cgate.h"
#include "pagedtable.h"

namespace omnetpp {

class cModule : public cComponent
{
    friend class cGate;
    friend class cSimulation;

  public:
    // Ids of simple submodules that this process has not built (a parallel
    // run's modules of other processes that no link of its own reaches).
    struct ReservedIds
    {
        int firstId;
        int count;
    };

  private:
    // Ordered to leave no padding: networks have millions of modules.
    int vectorIndex = 0;
    int vectorSize = -1;  // -1: not an element of a module vector
    int numGateDescs = 0;
    cModule *parentModule = nullptr;
    cGate::Desc *gateDescs = nullptr;
    // Submodules in creation order, and by name (and index) for the
    // look-ups connections make: a network description's loops look up
    // every element of large module vectors.
    struct Submodules
    {
        std::vector<cModule *> inOrder;
        std::unordered_map<std::string, cModule *> scalars;
        // Each vector's elements by index; those not built here stay null.
        std::unordered_map<std::string, internal::PagedTable<cModule>> vectors;
        std::vector<ReservedIds> reserved;  // in the order of ids
    };
    // The channel of a connection that starts at one of the module's gates.
    struct GateChannel
    {
        int gateId;
        cChannel *channel;
    };
    // What only some modules have, behind one pointer: submodules, the
    // channels of the connections that start at the module's gates, and a
    // map of random streams.
    struct Extras
    {
        std::unique_ptr<Submodules> submodules;
        // By gate id, for the gates that have one: a few per module, each
        // looked up as a message enters it, and millions in a large network,
        // so kept in order in one array rather than a hash table's nodes.
        std::vector<GateChannel> channels;
        const std::vector<int> *rngMap = nullptr;
    };
    Extras *extras = nullptr;
    cDisplayString displayString;

    Submodules *submodules() const { return extras ? extras->submodules.get() : nullptr; }
    Extras& ownExtras();
    Submodules& ownSubmodules();

    int findGateDesc(std::string_view baseName) const;
    cGate *lookupGate(const char *gateName, int index) const;
    std::vector<GateChannel>::iterator channelPlace(int gateId) const;
    cChannel *channelOf(const cGate *gate) const;
    void setChannelOf(const cGate *gate, cChannel *channel);
    cChannel *takeChannelOf(const cGate *gate);
    void resizeGateArrays(cGate::Desc& desc, int newSize);
    void resizeGateVector(cGate::Desc& desc, const char *baseName, int size);  // with the checks of setGateSize
    void initGates(cGate::Desc& desc, int descIndex, int from, int to);
    [[noreturn]] void noSuchGate(const char *gateName, int index) const;
    void appendFullPath(std::string& path) const;

  public:
    explicit cModule(const char *name = nullptr);
    ~cModule() override;

    bool isModule() const override { return true; }
    virtual bool isSimple() const { return false; }
    cModule *getParentModule() const override { return parentModule; }
    cObject *getOwner() const override { return parentModule; }
    const char *getFullName() const override;
    std::string getFullPath() const override;
    const char *getClassName() const override;

    bool isVector() const { return vectorSize >= 0; }
    int getIndex() const { return vectorIndex; }
    int getVectorSize() const { return vectorSize < 0 ? 1 : vectorSize; }
    void setIndex(int index, int size)
    {
        vectorIndex = index;
        vectorSize = size;
    }

    // The tree.
    void addSubmodule(cModule *module);
    int getNumSubmodules() const { return submodules() ? static_cast<int>(submodules()->inOrder.size()) : 0; }
    cModule *getSubmoduleAt(int i) const { return submodules()->inOrder[i]; }
    cModule *getSubmodule(const char *name, int index = -1) const;
    bool hasSubmodule(const char *name, int index = -1) const { return getSubmodule(name, index) != nullptr; }
    // The size of submodule vector `name`, whether or not its elements were
    // built; -1 when there is no such vector.
    int getSubmoduleVectorSize(const char *name) const;
    // Elements of submodule vector `name` (of `vectorSize`) that are not
    // built here keep their ids, after the ids reserved before.
    void reserveSubmoduleIds(const char *name, int vectorSize, int firstId, int count);
    int getNumReservedIdRanges() const { return submodules() ? static_cast<int>(submodules()->reserved.size()) : 0; }
    const ReservedIds& getReservedIdRange(int i) const { return submodules()->reserved[i]; }
    // After submodules were added out of the order of their ids.
    void sortSubmodulesById();
    // A path relative to this module ("node[1].x", "^.other") or absolute
    // from the network ("Net.cse[1]"); none when nothing is there.
    cModule *findModuleByPath(const char *path) const;
    cModule *getModuleByPath(const char *path) const;

    // Gates.
    cGate *addGate(const char *baseName, cGate::Type type, bool isVector = false);
    void setGateSize(const char *baseName, int size);
    int gateSize(const char *baseName) const;
    bool hasGate(const char *gateName, int index = -1) const;
    bool isGateVector(const char *baseName) const;
    cGate::Type gateType(const char *baseName) const;
    std::vector<std::string> getGateNames() const;
    int getNumGateDescs() const { return numGateDescs; }
    const cGate::Desc& getGateDesc(int i) const { return gateDescs[i]; }
    // The declaration of gate or gate vector `baseName` (no "$i"/"$o"), or
    // none: one look-up by name for what hasGate, gateType, isGateVector and
    // gateSize tell one by one.
    const cGate::Desc *findGateDeclaration(const char *baseName) const;
    // By name ("out", "g$o") and index (-1 for a scalar gate); errors when absent.
    cGate *gate(const char *gateName, int index = -1);
    const cGate *gate(const char *gateName, int index = -1) const;
    cGate *gate(int id);
    const cGate *gate(int id) const;
    cGate *gateHalf(const char *baseName, cGate::Type type, int index = -1);
    int findGate(const char *gateName, int index = -1) const;
    // For "g++": the first gate of the vector whose outside (or inside) is
    // free, growing the vector by one when none is.
    cGate *getOrCreateFirstUnconnectedGate(const char *baseName, char suffix, bool inside, bool expand);
    void getOrCreateFirstUnconnectedGatePair(const char *baseName, bool inside, bool expand, cGate *& inputGate, cGate *& outputGate);

    // Whether any connection that starts at one of this module's gates has a channel.
    bool hasChannels() const { return extras && !extras->channels.empty(); }

    const std::vector<int> *getRNGMap() const override { return extras ? extras->rngMap : nullptr; }
    // Called by the kernel; kept by the caller for as long as the module lives.
    void setRNGMap(const std::vector<int> *map) { ownExtras().rngMap = map; }

    cDisplayString& getDisplayString() { return displayString; }
    bool hasDisplayString() const { return !displayString.empty(); }
    // Shares the text with the module given it last, when it is the same.
    void setDisplayString(const char *text);

    // Finishes the subtree: submodules first, then this module.
    void callFinishRecursively();
};

}  // namespace omnetpp

#endif
