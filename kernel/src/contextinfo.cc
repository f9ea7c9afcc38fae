// Until a simulation is running there is no context module.
#include "internal/contextinfo.h"

namespace omnetpp {
namespace internal {

ContextInfo currentContext() { return ContextInfo(); }

}  // namespace internal
}  // namespace omnetpp
