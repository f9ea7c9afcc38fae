// Expressions of a network description evaluated against live modules: names
// are parameters of the context module, `this.` and `index` refer to the
// module being set up, `sub.p` to a submodule's parameter. Used while the
// network is built and, for volatile parameters, during the run.
#ifndef OMNETPP_NED_BUILDER_NEDEVALCONTEXT_H
#define OMNETPP_NED_BUILDER_NEDEVALCONTEXT_H

#include "ned/evalcontext.h"

namespace omnetpp {

class cComponent;
class cModule;
class cPar;

namespace ned {

// Gives a parameter its value on demand while the network is being built, so
// that parameters may refer to parameters assigned further down.
class ParameterResolver
{
  public:
    virtual ~ParameterResolver() = default;
    virtual void resolve(cPar& par) = 0;
};

// The value of a parameter as an expression sees it.
Value parameterValue(cPar& par, ParameterResolver *resolver);

class ModuleEvalContext : public EvalContext
{
  private:
    cModule *context;
    cComponent *self;
    ParameterResolver *resolver;

    Value valueOf(cComponent *component, const std::string& name);

  public:
    ModuleEvalContext(cModule *contextModule, cComponent *thisComponent, ParameterResolver *parameterResolver = nullptr)
        : context(contextModule), self(thisComponent), resolver(parameterResolver)
    {}
    Value parameter(const std::string& name) override;
    bool isFixedParameter(const std::string& name) override;
    Value thisParameter(const std::string& name) override;
    Value submoduleParameter(const std::string& submodule, const int64_t *index, const std::string& name) override;
    int64_t index() override;
    int64_t sizeOf(const std::string& name) override;
    cRNG *rng(int k) override;
};

}  // namespace ned
}  // namespace omnetpp

#endif
