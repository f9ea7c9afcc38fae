// Where the values that a network description leaves open come from: the
// configuration. The builder asks for every parameter without a fixed value
// and for the random stream mapping of every module.
#ifndef OMNETPP_NED_BUILDER_PARAMETERSOURCE_H
#define OMNETPP_NED_BUILDER_PARAMETERSOURCE_H

#include <string>
#include <vector>

#include "ned/sourceloc.h"

namespace omnetpp {
namespace ned {

struct ParameterAssignment
{
    enum class Kind { Value, Default, Ask };
    Kind kind = Kind::Value;
    std::string text;  // for Value: an expression, evaluated in the module
    SourceLoc where;   // the configuration line that gave it
};

class ParameterSource
{
  public:
    virtual ~ParameterSource() = default;
    // Null when nothing assigns the parameter. The assignment lives as long
    // as the source, one per configuration line, so that the builder can
    // keep what it made of it by its address.
    virtual const ParameterAssignment *findParameter(const std::string& moduleFullPath, const std::string& name) const = 0;
    // Every assignment findParameter may give for a parameter of that name,
    // whatever the module.
    virtual std::vector<const ParameterAssignment *> candidatesFor(const std::string& name) const = 0;
    // The global generator of each of the module's local random streams 0..n-1;
    // empty when the module uses the identity mapping.
    virtual std::vector<int> rngMapping(const std::string& moduleFullPath) const = 0;
};

}  // namespace ned
}  // namespace omnetpp

#endif
