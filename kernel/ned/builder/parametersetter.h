// Gives the parameters of each new module their values, deciding where each
// one comes from: a value fixed by the network description, else the
// configuration, else the description's default; none of these is an error
// naming the parameter. Values are evaluated lazily so that parameters may
// refer to each other; literal values are converted once and reused, since a
// large network has millions of parameters but few distinct values.
#ifndef OMNETPP_NED_BUILDER_PARAMETERSETTER_H
#define OMNETPP_NED_BUILDER_PARAMETERSETTER_H

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "omnetpp/cpar.h"
#include "ned/builder/nedevalcontext.h"
#include "ned/nedtype.h"
#include "ned/builder/parametersource.h"

namespace omnetpp {

class cComponent;
class cModule;

namespace ned {

class NetworkResources;

class ParameterSetter : public ParameterResolver
{
  private:
    struct Pending
    {
        ExpressionPtr expr;
        const ParamDecl *decl;
        cModule *context;
        cComponent *self;
        const SourceLoc *where;  // in the type, the body or the assignment, all outliving resolveAll()
        const LoopScope *loops;  // of the connection whose channel this is
        bool inProgress = false;
    };

    const ParameterSource *source;
    NetworkResources& resources;
    // The parameters of the component being set up, by their index; an entry
    // without expression has its value (or is volatile). Kept between
    // components, so that a million modules do not allocate it a million times.
    cComponent *pendingOwner = nullptr;
    std::vector<Pending> pending;
    std::unordered_map<const ParameterAssignment *, ExpressionPtr> parsedConfigValues;
    // Literal values converted to the declaration they were assigned to
    std::map<std::pair<const Expression *, const ParamDecl *>, Value> literalValues;

    // Whether each expression met by wouldDraw() draws random numbers
    std::unordered_map<const Expression *, bool> drawing;

    ExpressionPtr configExpression(const ParameterAssignment& assignment);
    bool draws(const Expression& expr);
    Pending choose(cComponent *component, const NedType& type, size_t i, const SubmoduleDecl *body, cModule *bodyContext,
                   const std::string& fullPath, const LoopScope *loops);
    void assign(cPar& par, const Pending& p);

  public:
    ParameterSetter(const ParameterSource *parameterSource, NetworkResources& networkResources)
        : source(parameterSource), resources(networkResources)
    {}

    // Creates the parameters of a module or channel of the given type; `body`
    // is its submodule declaration or connection braces (none for the
    // network), whose assignments are evaluated in `bodyContext` with the
    // loop variables `loops` of the connection around a channel.
    void setUp(cComponent *component, const NedType& type, const SubmoduleDecl *body, cModule *bodyContext, const std::string& fullPath,
               const LoopScope *loops = nullptr);
    // Whether setting up the parameters (volatile ones read, too) would draw
    // random numbers; the component's parameters are not created.
    bool wouldDraw(cComponent *component, const NedType& type, const SubmoduleDecl *body, cModule *bodyContext,
                   const std::string& fullPath);
    // Whether setting up the parameters might draw for any component of the
    // type with that body, whatever its path: any value that the type, the
    // body or any configuration entry for the name may give draws (or is
    // asked for, or cannot be read: those are reported where it is set up).
    bool mayDraw(const NedType& type, const SubmoduleDecl *body);
    // Evaluates every parameter still waiting for its value.
    void resolveAll();
    void resolve(cPar& par) override;
};

// Stores a value, converted to the parameter's declared type and unit.
void storeValue(cPar& par, const ParamDecl& decl, const Value& value, const SourceLoc& where);

}  // namespace ned
}  // namespace omnetpp

#endif
