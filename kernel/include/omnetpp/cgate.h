// Gates: the connection points of modules. An inout gate is a pair of halves,
// "name$i" and "name$o"; a gate vector is a numbered row of them. Gates are
// kept small and stored in arrays owned by their module, because large
// networks have millions of them: each array of gates is preceded by its
// owner module, so that a gate need not store it, and the few gates with a
// channel find it in their module.
#ifndef OMNETPP_CGATE_H
#define OMNETPP_CGATE_H

#include <cstdint>
#include <string>

namespace omnetpp {

class cChannel;
class cDisplayString;
class cModule;

// The names of a gate (its base name and the names of its two halves), shared
// by every gate of that name in the network.
struct cGateName
{
    std::string name;
    std::string inputName;   // name$i
    std::string outputName;  // name$o
    static const cGateName *intern(const char *baseName);
};

class cGate
{
    friend class cModule;

  public:
    static constexpr int MAX_GATE_DECLARATIONS = 511;
    // Gate ids are packed as users' models expect them: a scalar gate has
    // (declaration << 1) | isOutput, a vector gate
    // ((declaration + 1) << VECTOR_ID_SHIFT) | (isOutput << 19) | index.
    // So an index must stay below VECTOR_OUTPUT_BIT.
    static constexpr int VECTOR_ID_SHIFT = 20;
    static constexpr int VECTOR_OUTPUT_BIT = 1 << 19;
    static constexpr int MAX_VECTOR_SIZE = VECTOR_OUTPUT_BIT;
    enum Type { NONE = 0, INPUT = 'I', OUTPUT = 'O', INOUT = 'B' };

    // One gate declaration of a module: a scalar gate or a gate vector, with
    // the gate objects of its input and output halves.
    struct Desc
    {
        const cGateName *names = nullptr;
        cGate *inputGates = nullptr;
        cGate *outputGates = nullptr;
        int size = -1;  // -1 for a scalar gate
        uint32_t capacity : 24;
        Type type : 8;
        Desc() : capacity(0), type(NONE) {}
        bool isVector() const { return size >= 0; }
    };

  private:
    cGate *nextGate = nullptr;
    cGate *prevGate = nullptr;
    // Enough for every connection memory can hold; the spare bit tells
    // whether the gate has a channel.
    int32_t connectionId : 31;
    uint32_t hasChannel : 1;
    uint32_t descIndex : 9;
    uint32_t inVector : 1;  // the gate's own copy of its declaration's kind, so that ids need no look-up
    uint32_t output : 1;
    uint32_t vectorIndex : 21;

    void relinkAfterMove();
    cChannel *findChannel() const;

  public:
    cGate() : connectionId(-1), hasChannel(0), descIndex(0), inVector(0), output(0), vectorIndex(0) {}
    cGate(const cGate&) = delete;
    cGate& operator=(const cGate&) = delete;

    const Desc *getDesc() const;
    const char *getClassName() const { return "omnetpp::cGate"; }
    const char *getBaseName() const;
    const char *getName() const;  // with "$i"/"$o" for the halves of an inout gate
    const char *getNameSuffix() const;
    // Name with index; the text stays valid until several more gate names are asked for.
    const char *getFullName() const;
    std::string getFullPath() const;
    std::string str() const;

    Type getType() const { return output ? OUTPUT : INPUT; }
    static const char *getTypeName(Type type);
    bool isVector() const;
    int getIndex() const { return static_cast<int>(vectorIndex); }
    int getVectorSize() const;
    int size() const { return getVectorSize(); }
    int getId() const;
    cModule *getOwnerModule() const { return reinterpret_cast<cModule *const *>(this - vectorIndex)[-1]; }
    cModule *getOwner() const { return getOwnerModule(); }
    // An array of gates preceded by their owner, and its release.
    static cGate *allocateArray(cModule *owner, int count);
    static void freeArray(cGate *gates);
    // The other half of an inout gate; none for a plain input or output gate.
    cGate *getOtherHalf() const;

    // Connecting: this gate's next gate becomes the given one.
    void connectTo(cGate *gate, cChannel *channel = nullptr);
    void disconnect();

    cGate *getNextGate() const { return nextGate; }
    cGate *getPreviousGate() const { return prevGate; }
    cGate *getPathStartGate() const;
    cGate *getPathEndGate() const;
    cChannel *getChannel() const { return hasChannel ? findChannel() : nullptr; }
    // The id of the connection from this gate to its next gate; -1 without one.
    int getConnectionId() const { return connectionId; }
    bool isConnectedOutside() const;
    bool isConnectedInside() const;
    bool isConnected() const;
    bool isPathOK() const;

    // How the connection that leaves this gate is drawn ("ls=#3366cc,1.4,da"):
    // the display string of the gate's declaration in its module's type,
    // shared by every gate of that declaration; empty when it has none.
    const cDisplayString& getDisplayString() const;
};

}  // namespace omnetpp

#endif
