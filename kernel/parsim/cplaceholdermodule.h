// What a process has of a module that another process of a parallel run
// owns: its place in the tree (id, name, index, parent), the class name of
// the real module, and its gates, at whose end messages leave for the
// owning process. The builder makes it instead of the real module, so this
// process never holds the module's state, nor its parameters unless
// building reads them (see NetworkBuilder::needsParameters).
#ifndef OMNETPP_PARSIM_CPLACEHOLDERMODULE_H
#define OMNETPP_PARSIM_CPLACEHOLDERMODULE_H

#include "omnetpp/csimplemodule.h"

namespace omnetpp {

class cPlaceholderModule : public cSimpleModule
{
  private:
    const char *className;  // the real module's; such names live as long as the program

  protected:
    void handleMessage(cMessage *msg) override;

  public:
    explicit cPlaceholderModule(const char *realClassName) : className(realClassName) {}
    const char *getClassName() const override { return className; }
};

}  // namespace omnetpp

#endif
