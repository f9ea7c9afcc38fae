// Fuzzes the network description reader: parsing, loading into a registry
// and resolving every type, then everything about the loaded types that
// needs no kernel: each expression is evaluated in a context without
// modules and each declared parameter's value is converted to its type and
// unit. Every malformed input must end in a NedError.
#include "constantcontext.h"
#include "ned/evaluator.h"
#include "fuzzinput.h"
#include "ned/nederror.h"
#include "ned/nedtyperegistry.h"
#include "ned/parameterconversion.h"

using namespace omnetpp::ned;

namespace {

template<typename Evaluation>
void tryEvaluation(Evaluation evaluation)
{
    try {
        evaluation();
    }
    catch (const NedError&) {
    }
}

void evaluateParams(const std::vector<ParamDecl>& params)
{
    ConstantContext context;
    for (const ParamDecl& param : params) {
        if (!param.value)
            continue;
        tryEvaluation([&] {
            Value value = evaluate(*param.value, context);
            if (param.isDeclaration())
                convertParameterValue(param, value, param.value->location());
        });
    }
}

void evaluateSize(const ExpressionPtr& size)
{
    ConstantContext context;
    if (size)
        tryEvaluation([&] { evaluateInt(*size, context); });
}

void evaluateGates(const std::vector<GateDecl>& gates)
{
    for (const GateDecl& gate : gates)
        evaluateSize(gate.size);
}

void evaluateGateRef(const GateRef& ref)
{
    evaluateSize(ref.moduleIndex);
    evaluateSize(ref.gateIndex);
}

void evaluateConnections(const std::vector<ConnectionItem>& items)
{
    ConstantContext context;
    for (const ConnectionItem& item : items) {
        for (const ConnectionClause& clause : item.clauses) {
            evaluateSize(clause.from);
            evaluateSize(clause.to);
            if (clause.condition)
                tryEvaluation([&] { evaluateBool(*clause.condition, context); });
        }
        evaluateGateRef(item.from);
        evaluateGateRef(item.to);
        if (item.channel)
            evaluateParams(item.channel->params);
        evaluateConnections(item.items);
    }
}

void evaluateType(const NedType& type)
{
    evaluateParams(type.params);
    evaluateGates(type.gates);
    for (const SubmoduleDecl& sub : type.submodules) {
        evaluateSize(sub.vectorSize);
        evaluateParams(sub.params);
        evaluateGates(sub.gates);
    }
    evaluateConnections(type.connections);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    try {
        NedTypeRegistry registry;
        registry.loadText(fuzzText(data, size), "fuzz.ned");
        registry.resolveAll();
        for (const std::string& name : registry.typeNames())
            evaluateType(registry.getType(name));
    }
    catch (const NedError&) {
    }
    return 0;
}
