// Asked by the builder before it creates each simple module: in a parallel
// run, a module of another process is made as a placeholder, which keeps the
// module's place in the network (id, name, index), its class name and its
// gates, but none of its parameters or state.
#ifndef OMNETPP_NED_BUILDER_MODULEPLACEMENT_H
#define OMNETPP_NED_BUILDER_MODULEPLACEMENT_H

#include <string>
#include <vector>

namespace omnetpp {

class cModule;

namespace ned {

class ModulePlacement
{
  public:
    virtual ~ModulePlacement() = default;
    // Whether the simple module that is to get `id` at `fullPath` belongs to
    // another process. Throws ConfigError when it belongs to none.
    virtual bool isElsewhere(int id, const std::string& fullPath) = 0;
    // The same for the elements [0, size) of a vector of simple modules
    // (ids from `firstId`, paths "<parentPath>.<name>[i]") at once, as runs
    // of consecutive elements alike, in order: each run's first index.
    struct ElementRun
    {
        int first;
        bool elsewhere;
    };
    virtual std::vector<ElementRun> placeVector(int firstId, const std::string& parentPath, const std::string& name, int size) = 0;
    // A placeholder for such a module, whose real class is `className`.
    virtual cModule *createPlaceholder(const char *className) = 0;
};

}  // namespace ned
}  // namespace omnetpp

#endif
