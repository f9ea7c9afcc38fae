// The "(class)path" label of error texts.
#include "internal/objectlabel.h"

#include "omnetpp/cobject.h"

namespace omnetpp {
namespace internal {

std::string objectLabel(const cObject *object) { return "(" + std::string(object->getClassName()) + ")" + object->getFullPath(); }

}  // namespace internal
}  // namespace omnetpp
