// Looking names up in live modules.
#include "ned/builder/nedevalcontext.h"

#include "omnetpp/cexception.h"
#include "omnetpp/cmodule.h"
#include "omnetpp/crng.h"
#include "ned/nederror.h"

namespace omnetpp {
namespace ned {

Value parameterValue(cPar& par, ParameterResolver *resolver)
{
    if (!par.hasValue() && resolver)
        resolver->resolve(par);
    const char *unit = par.getUnit();
    switch (par.getType()) {
        case cPar::BOOL: return Value::ofBool(par.boolValue());
        case cPar::INT: return unit ? Value::ofInt(par.intValue(), unit) : Value::ofInt(par.intValue());
        case cPar::DOUBLE: return unit ? Value::ofDouble(par.doubleValue(), unit) : Value::ofDouble(par.doubleValue());
        case cPar::STRING: return Value::ofString(par.stdstringValue());
        case cPar::XML: break;
    }
    throw NedError(par.getOwner(), "parameter " + std::string(par.getName()) + " has a type expressions cannot use");
}

Value ModuleEvalContext::valueOf(cComponent *component, const std::string& name)
{
    int k = component->findPar(name.c_str());
    if (k < 0)
        throw NedError(component, "no parameter named '" + name + "'");
    return parameterValue(component->par(k), resolver);
}

Value ModuleEvalContext::parameter(const std::string& name) { return valueOf(context, name); }

bool ModuleEvalContext::isFixedParameter(const std::string& name)
{
    int k = context->findPar(name.c_str());
    return k >= 0 && !context->par(k).isVolatile();
}

Value ModuleEvalContext::thisParameter(const std::string& name) { return valueOf(self, name); }

Value ModuleEvalContext::submoduleParameter(const std::string& submodule, const int64_t *index, const std::string& name)
{
    cModule *sub = context->getSubmodule(submodule.c_str(), index ? static_cast<int>(*index) : -1);
    if (!sub) {
        std::string which = submodule + (index ? "[" + std::to_string(*index) + "]" : "");
        throw NedError(context, "no submodule '" + which + "' (yet)");
    }
    return valueOf(sub, name);
}

int64_t ModuleEvalContext::index()
{
    auto module = self->isModule() ? static_cast<cModule *>(self) : nullptr;
    if (!module || !module->isVector())
        throw NedError(self, "'index' used, but this is not an element of a module vector");
    return module->getIndex();
}

int64_t ModuleEvalContext::sizeOf(const std::string& name)
{
    if (context->hasGate(name.c_str()))
        return context->gateSize(name.c_str());
    // A vector's size is known even where none of its elements is built
    if (int vectorSize = context->getSubmoduleVectorSize(name.c_str()); vectorSize >= 0)
        return vectorSize;
    for (int i = 0; i < context->getNumSubmodules(); ++i) {
        cModule *sub = context->getSubmoduleAt(i);
        if (name == sub->getName())
            return sub->getVectorSize();
    }
    throw NedError(context, "no gate vector or submodule vector named '" + name + "'");
}

cRNG *ModuleEvalContext::rng(int k)
{
    try {
        return context->getRNG(k);
    }
    catch (const cRuntimeError& e) {
        throw NedError(e.what());
    }
}

}  // namespace ned
}  // namespace omnetpp
