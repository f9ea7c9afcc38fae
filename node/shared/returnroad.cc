#include "returnroad.h"

#include "discoveryMessage.h"
#include "gatemapping.h"
#include "utils.h"

using namespace omnetpp;

namespace discovery {

void acceptQuery(GateMapping& gates, discoveryMessage *query)
{
    GateVector returnPath = query->getGateVector();
    cGate *back = query->getArrivalGate()->getOtherHalf();
    returnPath.push_back(back);
    query->setGateVector(returnPath);
    EV_INFO << "A new  gate is added = " << back->getFullName() << "\n";
    recordNeighbourGate(gates, query->getURI_route(), query);
}

void answer(discoveryMessage *response, const discoveryMessage *query, int result, URI answeringNode)
{
    response->setDirection(NODIR);
    response->setFeature_type(query->getFeature_type());
    response->setGateVector(query->getGateVector());
    response->setReturnCode(result);
    response->setURI_init(answeringNode);
}

std::pair<std::string, int> takeLastReturnGate(discoveryMessage *response)
{
    GateVector tempGateVector = response->getGateVector();
    std::pair<std::string, int> next{tempGateVector.back()->getName(), tempGateVector.back()->getIndex()};
    tempGateVector.pop_back();
    response->setGateVector(tempGateVector);
    return next;
}

}  // namespace discovery
