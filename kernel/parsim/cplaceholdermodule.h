// What a process keeps of a module that another process of a parallel run
// owns: its place in the tree (id, name,
// index, parent), the class name of the real module, and its gates, at
// whose end messages leave for the owning process. The real instance, with
// its parameters and everything the model keeps in it, is gone.
#ifndef OMNETPP_PARSIM_CPLACEHOLDERMODULE_H
#define OMNETPP_PARSIM_CPLACEHOLDERMODULE_H

#include "omnetpp/csimplemodule.h"

namespace omnetpp {

class cPlaceholderModule : public cSimpleModule
{
  private:
    const char *className = nullptr;  // the real module's; such names live as long as the program

    cPlaceholderModule() = default;

  protected:
    void handleMessage(cMessage *msg) override;

  public:
    const char *getClassName() const override { return className; }
    // Puts a placeholder in the place of the parent's remote submodule at
    // `position` (in creation order) and deletes the module.
    static cPlaceholderModule *replace(cModule *parent, int position);
};

}  // namespace omnetpp

#endif
