// Bringing a value to the type and unit of the parameter it is assigned to:
// the int 3 becomes 3.0 for a double, 200ms becomes 0.2 for a parameter
// with @unit(s); a double for an int (even 2.0) and a number without unit
// for a parameter with a unit are errors. Used by the builder for values
// from network descriptions and from configuration files alike.
#ifndef OMNETPP_NED_PARAMETERCONVERSION_H
#define OMNETPP_NED_PARAMETERCONVERSION_H

#include "ned/nedast.h"
#include "ned/nedvalue.h"

namespace omnetpp {
namespace ned {

// `value` as a value of the declared parameter `decl`: of its type, and for
// numbers in its @unit.
// Errors name the parameter and are located at `where` (the expression or
// configuration line that gave the value); the builder adds the module or
// channel the parameter belongs to.
Value convertParameterValue(const ParamDecl& decl, const Value& value, const SourceLoc& where);

}  // namespace ned
}  // namespace omnetpp

#endif
