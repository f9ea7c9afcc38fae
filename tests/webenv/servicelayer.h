// A small service layer for the browser environment's tests: a top node,
// two leaves under it that are siblings, one entity at each leaf, built
// from the model's own network descriptions.
#ifndef QUIBRIX_TESTS_WEBENV_SERVICELAYER_H
#define QUIBRIX_TESTS_WEBENV_SERVICELAYER_H

#include <string>
#include <utility>
#include <vector>

namespace omnetpp {
class cMessage;
class cSimulation;
}  // namespace omnetpp

// The descriptions (text, file name) and the ini text of the network "webtest.Net".
std::vector<std::pair<std::string, std::string>> serviceLayerDescriptions();
std::string serviceLayerIni();
// Beside General: "Hops", three runs of the service layer (maxHops 4, 5, 6),
// and three that cannot be set up: "Parallel" (a parallel run), "Missing"
// (a network that does not exist), "Mistyped" (a parameter of the wrong type).
std::string serviceLayerChoicesIni();

// Runs events until a message of that class is scheduled; none when the run ends first.
omnetpp::cMessage *runUntilScheduled(omnetpp::cSimulation& simulation, const std::string& className);

#endif
