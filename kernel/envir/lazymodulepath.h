// A module's full path, made when first asked for: at set-up most modules'
// statistics never need it, and a path costs an allocation.
#ifndef OMNETPP_ENVIR_LAZYMODULEPATH_H
#define OMNETPP_ENVIR_LAZYMODULEPATH_H

#include <string>

#include "omnetpp/cmodule.h"

namespace omnetpp {
namespace envir {

class LazyModulePath
{
  public:
    explicit LazyModulePath(const cModule *module) : module(module) {}

    const std::string& text()
    {
        if (path.empty())
            path = module->getFullPath();
        return path;
    }

  private:
    const cModule *module;
    std::string path;
};

}  // namespace envir
}  // namespace omnetpp

#endif
