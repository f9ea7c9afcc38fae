// Where each parameter's value comes from, and its evaluation.
#include "ned/builder/parametersetter.h"

#include "omnetpp/ccomponent.h"
#include "omnetpp/cexception.h"
#include "omnetpp/cmodule.h"
#include "ned/evaluator.h"
#include "ned/expressionparser.h"
#include "ned/nederror.h"
#include "ned/builder/networkresources.h"
#include "ned/parameterconversion.h"

namespace omnetpp {
namespace ned {

namespace {
// A volatile parameter: its expression is evaluated again on every read. It
// keeps its own copy of the loop variables, which live only while the
// network is built.
class VolatileEvaluator : public cPar::Evaluator
{
  private:
    ExpressionPtr expr;
    const ParamDecl *decl;
    cModule *context;
    cComponent *self;
    SourceLoc where;
    std::vector<LoopScope> loops;  // innermost first, each linked to the next

  public:
    // Copies the chain of scopes in two passes: push_back may move the elements, so the addresses
    // for `outer` are taken only once the vector is complete. With loop j inside loop i, loops[0]
    // is j, loops[1] is i, and loops[0].outer points to loops[1].
    VolatileEvaluator(ExpressionPtr e, const ParamDecl *d, cModule *c, cComponent *s, SourceLoc w, const LoopScope *scope)
        : expr(std::move(e)), decl(d), context(c), self(s), where(std::move(w))
    {
        for (; scope; scope = scope->outer)
            loops.push_back(LoopScope{scope->name, scope->value, nullptr});
        for (size_t i = 0; i + 1 < loops.size(); ++i)
            loops[i].outer = &loops[i + 1];
    }
    void evaluate(cPar& par) override
    {
        try {
            ModuleEvalContext evalContext(context, self);
            storeValue(par, *decl, ned::evaluate(*expr, evalContext, loops.empty() ? nullptr : &loops[0]), where);
        }
        catch (const NedError& e) {
            // Passed through "%s" so that a percent sign in the message is not read as a format.
            throw cRuntimeError("%s", e.what());
        }
    }
};

// Finds the assignment written for exactly this name; pattern assignments are passed over. The
// result may carry no value, so callers test `value` as well.
const ParamDecl *bodyAssignment(const SubmoduleDecl *body, const std::string& name)
{
    if (!body)
        return nullptr;
    for (const ParamDecl& assignment : body->params)
        if (!assignment.isPattern() && assignment.name == name)
            return &assignment;
    return nullptr;
}

// `value` in the type and unit `decl` declares; errors name the parameter's owner
Value convertedFor(cPar& par, const ParamDecl& decl, const Value& value, const SourceLoc& where)
{
    try {
        return convertParameterValue(decl, value, where);
    }
    catch (const NedError& e) {
        throw NedError(where, par.getOwner(), e.message());
    }
}

// A value already in the parameter's type and unit
void setConverted(cPar& par, const Value& converted, const SourceLoc& where)
{
    switch (par.getType()) {
        case cPar::BOOL: par.setBoolValue(converted.boolValue()); break;
        case cPar::INT: par.setIntValue(converted.intValue()); break;
        case cPar::DOUBLE: par.setDoubleValue(converted.doubleValue()); break;
        case cPar::STRING: par.setStringValue(converted.stringValue()); break;
        case cPar::XML:
            throw NedError(where, par.getOwner(), "parameter " + std::string(par.getName()) + ": xml parameters are not supported");
    }
}
}  // namespace

// Conversion comes first, so a value that does not fit throws before the parameter is changed.
void storeValue(cPar& par, const ParamDecl& decl, const Value& value, const SourceLoc& where)
{
    setConverted(par, convertedFor(par, decl, value, where), where);
}

// Parses the text of a configuration entry once and gives every parameter it applies to the same
// expression object, which lets the caches keyed by expression address work across components. If
// parsing throws, the entry stays null, and the next call parses and throws again.
ExpressionPtr ParameterSetter::configExpression(const ParameterAssignment& assignment)
{
    ExpressionPtr& expr = parsedConfigValues[&assignment];
    if (!expr)
        expr = parseExpression(assignment.text, assignment.where.file, assignment.where.line);
    return expr;
}

// Where the value of parameter i comes from: the type when it fixes it, the
// body (unless a default), the configuration, else a default.
ParameterSetter::Pending ParameterSetter::choose(cComponent *component, const NedType& type, size_t i, const SubmoduleDecl *body,
                                                 cModule *bodyContext, const std::string& fullPath, const LoopScope *loops)
{
    // A channel's own expressions see the parameters of the module that holds it.
    cModule *module = component->isModule() ? static_cast<cModule *>(component) : bodyContext;
    const ParamDecl& decl = type.params[i];
    const ParamDecl *inBody = bodyAssignment(body, decl.name);
    // Example: with default(5) in the type, default(7) in the body and 9 in the configuration, the
    // result is 9; without the configuration entry it is 7. A plain 3 in the body wins over all of
    // these.
    bool fixedByType = decl.value && !decl.isDefault;
    if (inBody && inBody->value && fixedByType)
        throw NedError(inBody->loc, component, "parameter " + decl.name + " already has a value in its type, it cannot be assigned here");

    // The context set here also serves a configuration value: it is evaluated in the component's
    // own module (for a channel, the module holding it) and sees no loop variables.
    Pending p{nullptr, &decl, module, component, &decl.loc, nullptr};
    ExpressionPtr defaultValue = decl.value;
    cModule *defaultContext = module;
    const SourceLoc *defaultWhere = &decl.loc;
    if (inBody && inBody->value) {
        if (!inBody->isDefault) {
            // Written in the enclosing module, so names and loop variables are looked up there,
            // not in the component.
            p = Pending{inBody->value, &decl, bodyContext, component, &inBody->loc, loops};
        } else {
            defaultValue = inBody->value;
            defaultContext = bodyContext;
            defaultWhere = &inBody->loc;
        }
    } else if (fixedByType) {
        p.expr = decl.value;
    }
    // Reached with no expression only if neither type nor body fixed the value. For a fixed
    // parameter the configuration is not even searched, so an 'ask' entry for it raises no error.
    if (!p.expr && source) {
        if (auto assignment = source->findParameter(fullPath, decl.name)) {
            if (assignment->kind == ParameterAssignment::Kind::Ask)
                throw NedError(assignment->where, component,
                               "parameter " + decl.name + " is set to 'ask', but a batch run cannot ask for values");
            if (assignment->kind == ParameterAssignment::Kind::Value) {
                p.expr = configExpression(*assignment);
                p.where = &assignment->where;
            } else if (!defaultValue) {
                throw NedError(assignment->where, component,
                               "parameter " + decl.name + " is set to 'default', but it has no default value");
            }
        }
    }
    if (!p.expr && defaultValue) {
        p.expr = defaultValue;
        p.context = defaultContext;
        p.where = defaultWhere;
        p.loops = defaultContext == bodyContext ? loops : nullptr;
    }
    if (!p.expr)
        throw NedError(decl.loc, component, "no value for parameter " + decl.name);
    return p;
}

// Chooses the source of every parameter but evaluates none: volatile ones get an evaluator, the
// others wait in `pending` until resolve() or resolveAll(). The delay lets an expression use a
// parameter declared after it. Only one component can be pending at a time, so resolveAll() has to
// run before setUp() is called for the next.
void ParameterSetter::setUp(cComponent *component, const NedType& type, const SubmoduleDecl *body, cModule *bodyContext,
                            const std::string& fullPath, const LoopScope *loops)
{
    const std::vector<cPar::Decl>& decls = resources.declsOf(type);
    component->allocateParams(static_cast<int>(decls.size()));
    pendingOwner = component;
    pending.assign(decls.size(), Pending{nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    for (size_t i = 0; i < decls.size(); ++i) {
        cPar& par = component->par(static_cast<int>(i));
        par.init(&decls[i], component);
        Pending p = choose(component, type, i, body, bodyContext, fullPath, loops);
        if (p.decl->isVolatile) {
            // The evaluator is handed to the resources because it is needed for as long as the
            // network runs. Its slot in `pending` keeps a null expression, which makes resolve()
            // skip it.
            par.setEvaluator(resources.keep(std::make_unique<VolatileEvaluator>(p.expr, p.decl, p.context, p.self, *p.where, p.loops)));
            continue;
        }
        pending[i] = p;
    }
}

// Makes the same choices as setUp() without evaluating or storing anything, and so throws the same
// errors, such as a missing value. Volatile parameters count too. Null loops are enough, since
// they do not influence which expression is chosen.
bool ParameterSetter::wouldDraw(cComponent *component, const NedType& type, const SubmoduleDecl *body, cModule *bodyContext,
                                const std::string& fullPath)
{
    for (size_t i = 0; i < type.params.size(); ++i) {
        ExpressionPtr expr = choose(component, type, i, body, bodyContext, fullPath, nullptr).expr;
        if (draws(*expr))
            return true;
    }
    return false;
}

// The answer is remembered by the expression's address, so an expression must outlive this cache.
bool ParameterSetter::draws(const Expression& expr)
{
    auto known = drawing.find(&expr);
    if (known == drawing.end())
        known = drawing.emplace(&expr, drawsRandomNumbers(expr)).first;
    return known->second;
}

// Answers for a type and body without a component or path, so it cannot tell which configuration
// entry will apply and tests all candidates. With a default of 5 and candidates 3 and uniform(0,1)
// the answer is true, even if a given component ends up with 3.
bool ParameterSetter::mayDraw(const NedType& type, const SubmoduleDecl *body)
{
    for (const ParamDecl& decl : type.params) {
        const ParamDecl *inBody = bodyAssignment(body, decl.name);
        bool assignedInBody = inBody && inBody->value;
        bool fixedByType = decl.value && !decl.isDefault;
        if (fixedByType && assignedInBody)
            return true;  // an error, reported where it is set up
        if (fixedByType || (assignedInBody && !inBody->isDefault)) {
            if (draws(fixedByType ? *decl.value : *inBody->value))
                return true;
            continue;
        }
        // A default in the body replaces the one in the type, as in choose().
        const ExpressionPtr& defaultValue = assignedInBody ? inBody->value : decl.value;
        std::vector<const ParameterAssignment *> candidates;
        if (source)
            candidates = source->candidatesFor(decl.name);
        if (!defaultValue && candidates.empty())
            return true;  // no value: reported where it is set up
        if (defaultValue && draws(*defaultValue))
            return true;
        for (const ParameterAssignment *candidate : candidates) {
            if (candidate->kind == ParameterAssignment::Kind::Ask)
                return true;
            if (candidate->kind != ParameterAssignment::Kind::Value)
                continue;
            try {
                if (draws(*configExpression(*candidate)))
                    return true;
            }
            catch (const NedError&) {
                return true;
            }
        }
    }
    return false;
}

void ParameterSetter::assign(cPar& par, const Pending& p)
{
    if (p.expr->isLiteral()) {
        // Kept converted: the same literal for the same declaration converts the same way
        auto key = std::make_pair(p.expr.get(), p.decl);
        // The declaration is part of the key because one configuration literal can serve several:
        // 2 is stored as an integer for an int parameter and as a double for a double one.
        auto cached = literalValues.find(key);
        if (cached == literalValues.end()) {
            ModuleEvalContext evalContext(p.context, p.self, this);
            Value value = evaluate(*p.expr, evalContext, p.loops);
            cached = literalValues.emplace(key, convertedFor(par, *p.decl, value, *p.where)).first;
        }
        setConverted(par, cached->second, *p.where);
        return;
    }
    ModuleEvalContext evalContext(p.context, p.self, this);
    storeValue(par, *p.decl, evaluate(*p.expr, evalContext, p.loops), *p.where);
}

void ParameterSetter::resolve(cPar& par)
{
    // Has to precede the index computation below: subtracting addresses makes sense only within
    // the parameter array of the pending component.
    if (par.getOwner() != pendingOwner)
        return;
    Pending& p = pending[&par - &pendingOwner->par(0)];
    // Nothing left to do: the parameter is volatile or already has its value.
    if (!p.expr)
        return;
    // Entering again while the expression is being evaluated means a cycle, as with a = b + 1 and
    // b = a.
    if (p.inProgress)
        throw NedError(*p.where, par.getOwner(), "parameter " + std::string(par.getName()) + " is defined in terms of itself");
    p.inProgress = true;
    try {
        assign(par, p);
    }
    catch (const cRuntimeError& e) {
        throw NedError(*p.where, e.what());
    }
    // Marks the parameter as done. When resolveAll() later reaches one that was already resolved
    // on behalf of another, it is not evaluated again, which would draw its random numbers twice.
    p.expr = nullptr;
}

// Goes through the parameters in declaration order, except that one needed by an earlier
// expression gets its value first. Random numbers are drawn in this order, so changing it changes
// the values.
void ParameterSetter::resolveAll()
{
    if (!pendingOwner)
        return;
    for (int i = 0; i < pendingOwner->getNumParams(); ++i)
        resolve(pendingOwner->par(i));
    // From here on resolve() returns at its owner test, so the emptied `pending` is not indexed.
    pendingOwner = nullptr;
    pending.clear();
}

}  // namespace ned
}  // namespace omnetpp
