// The earlier service node: frame and packet counting, registrations and
// notifications, queries and the return of answers. What it takes over
// from the current node unchanged (multicast, fallbackRouteQuery,
// routeQuery, seenQuery, mustGetRoutingEntry, the query handling and the
// return road) lives once in node/shared, namespace discovery, and is
// called there directly.
#include "CSE.h"

#include <climits>
#include <cstring>
#include <utility>

#include "AEMessage.h"
#include "discoveryMessage.h"
#include "fallbackrouting.h"
#include "gatemapping.h"
#include "multicast.h"
#include "neighbourcounts.h"
#include "queryhandling.h"
#include "returnroad.h"
#include "routingtablelookup.h"
#include "utils.h"

using namespace omnetpp;

Define_Module(CSE);

// Frame

void CSE::initialize()
{
    Uri = getId();
    EV_INFO << "URI II " << Uri << "\n";
    NotificationDepth = par("notification_depth");
    multicastAlpha = par("alpha");
    multicastBeta = par("beta");
    multicastGamma = par("gamma");
    multicastDelta = par("delta");
    queryBufferTTL = par("queryBufferTTL");
    maxHops = par("maxHops");
    number_of_packets = 0;
    totalpacketsSignal = registerSignal("packet_size");
    delay = par("delayTime");
    notif = 0;
    WATCH(notif);
}

void CSE::handleMessage(cMessage *msg)
{
    ++number_of_packets;
    emit(totalpacketsSignal, number_of_packets);
    cModule *sender = msg->getSenderModule();
    EV_INFO << "URI " << sender->getId() << "\n";
    if (std::strcmp(sender->getClassName(), "AE") == 0)
        handleAEMessage(msg);
    else
        handleDiscoveryMessage(msg);
}

void CSE::handleAEMessage(cMessage *msg)
{
    EV_INFO << "entering the AE part of the IF " << "\n";
    auto *aeMsg = check_and_cast<AEMessage *>(msg);
    switch (aeMsg->getOp_code()) {
        case REGISTRATION:
            handleAERegistration(aeMsg);
            break;
        case CANCELLATION:
            handleAECancellation(aeMsg);
            break;
        case QUERY:
            generateDiscoveryMessage(aeMsg);
            break;
        default:
            break;
    }
    delete aeMsg;
}

discoveryMessage *CSE::generateMessage(int op_code)
{
    static const std::map<int, const char *> names{
        {QUERY, "Q"}, {RESPONSE, "Rsp"}, {NOTIFY, "N"}, {REGISTRATION, "Rg"}, {CANCELLATION, "C"}};
    auto name = names.find(op_code);
    if (name == names.end())
        return nullptr;
    auto *msg = new discoveryMessage(name->second, 0);
    msg->setDirection(DOWN);
    msg->setOp_code(op_code);
    msg->setURI_route(getId());
    if (op_code == NOTIFY)
        msg->setURI_init(getId());
    return msg;
}

void CSE::generateDiscoveryMessage(AEMessage *aeMsg)
{
    auto *queryMsg = new discoveryMessage("QUERY", 0);
    queryMsg->setURI_init(aeMsg->getURI());
    queryMsg->setFeature_type(aeMsg->getFeature_type());
    queryMsg->setOp_code(QUERY);
    queryMsg->setQueryID(aeMsg->getQueryID());
    queryMsg->setHopCount(aeMsg->getMaxHop());
    queryMsg->setDirection(UP);
    GateVector gateVector{aeMsg->getArrivalGate()->getOtherHalf()};
    queryMsg->setGateVector(gateVector);
    EV_INFO << "back cse event7  " << gateVector.back()->getFullName();
    EV_INFO << "front  " << gateVector.front()->getFullName();
    EV_INFO << "back cse event7  " << queryMsg->getGateVector().back()->getFullName();
    EV_INFO << "front  " << queryMsg->getGateVector().front()->getFullName();
    processQuery(queryMsg);
    // Only copies of the query travel; the original is done with.
    delete queryMsg;
}

// Registration and notification

void CSE::handleAERegistration(AEMessage *aeMsg)
{
    std::string feature_type = aeMsg->getFeature_type();
    URI URI_route = aeMsg->getURI();
    int data = aeMsg->getData();
    bubble(feature_type.c_str());
    registerAE(feature_type, URI_route);
    saveAEData(feature_type, URI_route, data);
    notifyCSE(feature_type, +1);
}

void CSE::handleAECancellation(AEMessage *aeMsg)
{
    std::string feature_type = aeMsg->getFeature_type();
    deregisterAE(feature_type, aeMsg->getURI());
    notifyCSE(feature_type, -1);
}

void CSE::registerAE(std::string feature_type, URI uri)
{
    RoutingEntry entry = getOrCreateRoutingEntry(feature_type);
    entry.database.insert({uri, 1});
    SemanticRoutingTable[feature_type] = entry;
}

void CSE::deregisterAE(std::string feature_type, URI uri)
{
    RoutingEntry entry = discovery::mustGetRoutingEntry(SemanticRoutingTable, feature_type);
    auto registered = entry.database.find(uri);
    if (registered == entry.database.end()) {
        EV_FATAL << "Expected routing entry to exist\n";
    } else {
        // Registration always stores 1; anything less means a damaged table.
        if (registered->second <= 0) {
            EV_FATAL << "Expected to have at least one AE registered\n";
        }
        entry.database.erase(registered);
    }
    SemanticRoutingTable[feature_type] = entry;
}

void CSE::saveAEData(std::string feature_type, URI uri, int data)
{
    database[feature_type][uri] = data;
    EV_INFO << "feature type added in Database" << feature_type << "\n";
}

RoutingEntry CSE::getOrCreateRoutingEntry(std::string feature_type)
{
    auto found = SemanticRoutingTable.find(feature_type);
    return found == SemanticRoutingTable.end() ? RoutingEntry() : found->second;
}

void CSE::notifyCSE(std::string feature_type, int delta)
{
    EV_INFO << "inside notify\n";
    discoveryMessage *msg = generateMessage(NOTIFY);
    msg->setFeature_type(feature_type.c_str());
    msg->setDelta(delta);
    notifyNeighbors(msg);
}

void CSE::notifyNeighbors(discoveryMessage *msg)
{
    // Down, sideways, up; every log line is written whatever the gates are.
    static const std::vector<std::pair<const char *, std::vector<const char *>>> spreading{
        {"sending messages to downstream\n", {"customer"}},
        {"sending messages to sidestream\n", {"peer", "sibling"}},
        {"sending messages to upstream\n", {"provider"}}};
    if (cGate *arrival = msg->getArrivalGate())
        msg->getGateVector().push_back(arrival->getOtherHalf());
    for (const auto& step : spreading) {
        EV_INFO << step.first;
        for (const char *gateName : step.second)
            discovery::multicast(*this, gateName, msg, INT_MAX);
    }
    delete msg;
}

void CSE::handleNotify(discoveryMessage *msg)
{
    std::string feature_type = msg->getFeature_type();
    URI cse = msg->getURI_route();
    RoutingEntry entry = getOrCreateRoutingEntry(feature_type);
    discovery::recordNeighbourGate(Gates, cse, msg);
    if (std::map<int, int> *counts = discovery::neighbourCounts(entry, msg->getDirection()))
        (*counts)[cse] += msg->getDelta();
    SemanticRoutingTable[feature_type] = entry;
    if (msg->getHopCount() >= NotificationDepth)
        return;
    EV_INFO << "Redirecting notify\n";
    msg->setHopCount(msg->getHopCount() + 1);
    msg->setURI_route(Uri);
    notifyNeighbors(msg->dup());
}

// Queries

void CSE::handleDiscoveryMessage(cMessage *msg)
{
    EV_INFO << "entering the CSE part  " << "\n";
    auto *discoveryMsg = check_and_cast<discoveryMessage *>(msg);
    EV_INFO << "The Message is of type : " << discoveryMsg->getOp_code() << "\n";
    EV_INFO << "Switch OPCODE  \n";
    switch (discoveryMsg->getOp_code()) {
        case NOTIFY:
            ++notif;
            handleNotify(discoveryMsg);
            break;
        case QUERY:
            EV_INFO << "of type query\n";
            discovery::acceptQuery(Gates, discoveryMsg);
            handleQuery(discoveryMsg);
            break;
        case RESPONSE:
            EV_INFO << "Message is type response so no new gate added\n";
            returnResponse(discoveryMsg);
            break;
        default:
            break;
    }
    delete discoveryMsg;
}

void CSE::handleQuery(discoveryMessage *msg)
{
    discovery::handleQuery(*this, processedQueries, queryBufferTTL, msg,
                           {[this, msg]() { return discovery::seenQuery(processedQueries, msg, simTime()); },
                            [this, msg]() { return DBLookup(msg); }, [this, msg]() { processQuery(msg); },
                            [this, msg]() { generateResponseMessage(msg, SUCCESS); }});
}

URI CSE::DBLookup(discoveryMessage *msg)
{
    auto found = SemanticRoutingTable.find(msg->getFeature_type());
    if (found == SemanticRoutingTable.end() || found->second.database.empty())
        return NOT_FOUND;
    bubble("Success");
    return found->second.database.begin()->first;
}

void CSE::processQuery(discoveryMessage *msg)
{
    EV_INFO << "The Message is a query \n";
    EV_INFO << "DB Lookup not Successful" << "\n";
    if (msg->getHopCount() <= 0) {
        bubble("TTL: expired");
        EV_INFO << "Hop count is 0 so we generate a self response message \n";
        generateResponseMessage(msg, NOT_FOUND);
        return;
    }
    EV_INFO << "we are in the else :  hop count is currently " << msg->getHopCount() << "\n";
    msg->setHopCount(msg->getHopCount() - 1);
    EV_INFO << "New HopCount=" << msg->getHopCount() << "\n";
    std::vector<URI> res = discovery::routeQuery(SemanticRoutingTable, msg);
    if (!res.empty()) {
        discovery::forwardAlongRoute(*this, Gates, msg, res);
        return;
    }
    discovery::MulticastBounds bounds{multicastAlpha, multicastBeta, multicastGamma, multicastDelta};
    discovery::fallbackRouteQuery(*this, msg, bounds, [this, msg]() { generateResponseMessage(msg, NOT_FOUND); });
}

// Responses

void CSE::generateResponseMessage(discoveryMessage *msg, int result)
{
    EV_INFO << "inside generateResponseMessage Procedure" << "\n";
    discoveryMessage *responseMsg = generateMessage(RESPONSE);
    discovery::answer(responseMsg, msg, result, Uri);
    handleDiscoveryMessage(responseMsg);
}

void CSE::returnResponse(discoveryMessage *msg)
{
    EV_INFO << "The Message is a response \n";
    size_t i = msg->getGateVector().size();
    if (i == 0) {
        EV_INFO << "We are in the last gate Message Delivered" << "\n";
        return;
    }
    EV_INFO << "Size of Gate vector is " << i << "\n";
    auto [returnGate, returnIndex] = discovery::takeLastReturnGate(msg);
    EV_INFO << "gate removed = " << returnGate << "of index " << returnIndex << "\n";
    EV_INFO << "New Size of Gate vector is " << msg->getGateVector().size() << "\n";
    EV_INFO << "<Module Name" << msg->getName() << "gate name" << returnGate << "\n"
            << "gateIndex" << returnIndex << "\n";
    send(msg->dup(), returnGate.c_str(), returnIndex);
}
