// What a link between two modules stands for, read from the names of the
// gate vectors it joins: the service layer links nodes by "provider" and
// "customer" (up and down a tree), "sibling" and "peer" (sideways), and
// entities to their node by "ae" on the node and "cse" on the entity.
// Links through gates of other names are drawn as plain links and do not
// shape the layers.
#ifndef OMNETPP_WEBENV_LINKKINDS_H
#define OMNETPP_WEBENV_LINKKINDS_H

#include <string>

namespace omnetpp {
namespace webenv {

// Where the module at the far end of a gate sits relative to the gate's own module.
enum class FarEnd { Above, Below, Beside };

FarEnd farEndOf(const std::string& gateBaseName);
// "tree", "sibling", "peer", "entity" or "other", for the page to style.
std::string linkKind(const std::string& gateBaseName);

}  // namespace webenv
}  // namespace omnetpp

#endif
