// The channel types every network can use without declaring them:
// ned.IdealChannel, ned.DelayChannel and ned.DatarateChannel.
#ifndef OMNETPP_NED_BUILTINTYPES_H
#define OMNETPP_NED_BUILTINTYPES_H

#include <string>

namespace omnetpp {
namespace ned {

// Their declarations, as network description text of the package "ned"
const std::string& builtinTypesText();

// The file name their declarations report in errors
extern const char *const BUILTIN_FILE_NAME;

// The package of the built-in types; its types also resolve by simple name
extern const char *const BUILTIN_PACKAGE;

}  // namespace ned
}  // namespace omnetpp

#endif
