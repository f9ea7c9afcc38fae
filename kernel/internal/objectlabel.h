// How an error names the object it is about: "(omnetpp::cDelayChannel)Net.a.out.channel",
// class first, so that a reader can tell a module from a channel of the same path.
#ifndef OMNETPP_INTERNAL_OBJECTLABEL_H
#define OMNETPP_INTERNAL_OBJECTLABEL_H

#include <string>

namespace omnetpp {

class cObject;

namespace internal {

std::string objectLabel(const cObject *object);

}  // namespace internal
}  // namespace omnetpp

#endif
