// The current service node: frame, registrations, notifications, queries
// and the return of answers. The operations the earlier node shares live in
// shared/ and are reached through the private members of the same names.
#include "CSE.h"

#include <climits>
#include <cstring>

#include "AEMessage.h"
#include "discoveryMessage.h"
#include "duplicatebuffer.h"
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
    delay = par("delayTime");
    notif = 0;
    WATCH(notif);
}

void CSE::handleMessage(cMessage *msg)
{
    cModule *sender = msg->getSenderModule();
    const char *senderClass = sender ? sender->getClassName() : "";
    if (std::strcmp(senderClass, "AE") == 0) {
        handleAEMessage(msg);
        return;
    }
    if (std::strcmp(senderClass, "CSE") == 0) {
        handleDiscoveryMessage(msg);
        return;
    }
    // Nobody else talks to a node; keeping such a message would only pile up.
    delete msg;
}

void CSE::handleAEMessage(cMessage *msg)
{
    auto *aeMsg = check_and_cast<AEMessage *>(msg);
    switch (aeMsg->getOp_code()) {
        case REGISTRATION:
            registrationAndNotification(aeMsg);
            break;
        case CANCELLATION:
            cancelationAndNotification(aeMsg);
            break;
        case QUERY:
            localDBLookup(aeMsg);
            generateDiscoveryMessage(aeMsg);
            break;
        default:
            break;
    }
    delete aeMsg;
}

discoveryMessage *CSE::generateMessage(int op_code)
{
    switch (op_code) {
        case RESPONSE:
            ResMsg = new discoveryMessage("Rsp", 0);
            ResMsg->setOp_code(RESPONSE);
            ResMsg->setURI_route(getId());
            return ResMsg;
        case NOTIFY:
            NotifMsg = new discoveryMessage("Notif", 0);
            NotifMsg->setDirection(DOWN);
            NotifMsg->setOp_code(NOTIFY);
            NotifMsg->setURI_route(getId());
            NotifMsg->setURI_init(getId());
            return NotifMsg;
        default:
            return nullptr;
    }
}

void CSE::generateDiscoveryMessage(AEMessage *aeMsg)
{
    queryMsg = new discoveryMessage("QUERY", 0);
    queryMsg->setURI_init(aeMsg->getURI());
    queryMsg->setFeature_type(aeMsg->getFeature_type());
    queryMsg->setOp_code(QUERY);
    queryMsg->setQueryID(aeMsg->getQueryID());
    queryMsg->setHopCount(maxHops);
    queryMsg->setGateVector({aeMsg->getArrivalGate()->getOtherHalf()});
    processQuery(queryMsg);
    // Only copies of the query travel; the original is done with.
    delete queryMsg;
    queryMsg = nullptr;
}

// Registration and local lookup

void CSE::registrationAndNotification(AEMessage *msg)
{
    std::string feature_type = msg->getFeature_type();
    URI uri = msg->getURI();
    bubble(feature_type.c_str());
    registerAE(feature_type, uri);
    notifyCSE(feature_type, +1);
}

void CSE::cancelationAndNotification(AEMessage *msg)
{
    std::string feature_type = msg->getFeature_type();
    URI uri = msg->getURI();
    deregisterAE(feature_type, uri);
    notifyCSE(feature_type, -1);
}

void CSE::registerAE(std::string feature_type, URI uri)
{
    std::map<int, int>& database = SemanticRoutingTable[feature_type].database;
    database.insert({uri, 1});
    EV_INFO << "SemanticRoutingTable[feature_type].database.size() is " << database.size() << "\n";
}

void CSE::deregisterAE(std::string feature_type, URI uri)
{
    std::map<int, int>& database = SemanticRoutingTable[feature_type].database;
    database.erase(uri);
    EV_INFO << "SemanticRoutingTable[feature_type].database.size() after deregitering is " << database.size() << "\n";
}

void CSE::localDBLookup(AEMessage *msg)
{
    std::string feature_type = msg->getFeature_type();
    int result = SemanticRoutingTable[feature_type].database.empty() ? NOT_FOUND : SUCCESS;
    discoveryMessage *localresponseMsg = generateMessage(RESPONSE);
    localresponseMsg->setDirection(NODIR);
    localresponseMsg->setFeature_type(feature_type.c_str());
    localresponseMsg->setURI_init(getId());
    localresponseMsg->setReturnCode(result);
    send(localresponseMsg, msg->getArrivalGate()->getOtherHalf());
}

// Notifications

void CSE::notifyCSE(std::string feature_type, int delta)
{
    discoveryMessage *msg = generateMessage(NOTIFY);
    msg->setFeature_type(feature_type.c_str());
    msg->setHopCount(NotificationDepth);
    msg->setDelta(delta);
    notifyNeighbors(msg);
}

void CSE::notifyNeighbors(discoveryMessage *msg)
{
    if (cGate *arrival = msg->getArrivalGate())
        msg->getGateVector().push_back(arrival->getOtherHalf());
    EV_INFO << "sending messages to sidestream\n";
    multicast("peer", msg, INT_MAX);
    multicast("sibling", msg, INT_MAX);
    EV_INFO << "sending messages to upstream\n";
    multicast("provider", msg, INT_MAX);
    delete msg;
}

void CSE::updatingRoutingTableAndNotify(discoveryMessage *msg)
{
    std::string feature_type = msg->getFeature_type();
    URI cse = msg->getURI_route();
    discovery::recordNeighbourGate(Gates, cse, msg);
    if (std::map<int, int> *counts = discovery::neighbourCounts(SemanticRoutingTable[feature_type], msg->getDirection()))
        (*counts)[cse] += msg->getDelta();
    if (msg->getHopCount() >= NotificationDepth) {
        EV_INFO << "notification depth reached\n";
        return;
    }
    EV_INFO << "Redirecting notify\n";
    msg->setHopCount(msg->getHopCount() + 1);
    msg->setURI_route(Uri);
    notifyNeighbors(msg->dup());
}

RoutingEntry CSE::mustGetRoutingEntry(std::string feature_type)
{
    return discovery::mustGetRoutingEntry(SemanticRoutingTable, feature_type);
}

// Queries

void CSE::handleDiscoveryMessage(cMessage *msg)
{
    EV_INFO << "Entering into the CSE" << "\n";
    auto *discoveryMsg = check_and_cast<discoveryMessage *>(msg);
    EV_INFO << "The Message type is : " << discoveryMsg->getOp_code() << "\n";
    switch (discoveryMsg->getOp_code()) {
        case QUERY:
            EV_INFO << "Message is a query\n";
            discovery::acceptQuery(Gates, discoveryMsg);
            handleQuery(discoveryMsg);
            break;
        case RESPONSE:
            EV_INFO << "Message is type response so no new gate added\n";
            returnResponse(discoveryMsg);
            break;
        case NOTIFY:
            ++notif;
            updatingRoutingTableAndNotify(discoveryMsg);
            break;
        default:
            break;
    }
    delete discoveryMsg;
}

void CSE::handleQuery(discoveryMessage *msg)
{
    discovery::handleQuery(*this, processedQueries, queryBufferTTL, msg,
                           {[this, msg]() { return seenQuery(msg); }, [this, msg]() { return DBLookup(msg); },
                            [this, msg]() { processQuery(msg); }, [this, msg]() { generateResponseMessage(msg, SUCCESS); }});
}

bool CSE::seenQuery(discoveryMessage *msg)
{
    return discovery::seenQuery(processedQueries, msg, simTime());
}

URI CSE::DBLookup(discoveryMessage *msg)
{
    const RoutingEntry& entry = SemanticRoutingTable[msg->getFeature_type()];
    for (const std::map<int, int> *known : {&entry.database, &entry.CSECustomer, &entry.CSEPeer, &entry.CSESibling, &entry.CSEProvider}) {
        if (known->empty())
            continue;
        bubble("Success");
        return known->begin()->first;
    }
    return NOT_FOUND;
}

void CSE::processQuery(discoveryMessage *msg)
{
    EV_INFO << "The Message is a query \n";
    if (msg->getHopCount() <= 0) {
        bubble("TTL expired");
        EV_INFO << "TTL expired so we generate a response message \n";
        generateResponseMessage(msg, NOT_FOUND);
        return;
    }
    msg->setHopCount(msg->getHopCount() - 1);
    std::vector<URI> route = routeQuery(msg);
    if (route.empty()) {
        fallbackRouteQuery(msg);
        return;
    }
    discovery::forwardAlongRoute(*this, Gates, msg, route);
}

std::vector<URI> CSE::routeQuery(discoveryMessage *msg)
{
    return discovery::routeQuery(SemanticRoutingTable, msg);
}

void CSE::fallbackRouteQuery(discoveryMessage *msg)
{
    discovery::MulticastBounds bounds{multicastAlpha, multicastBeta, multicastGamma, multicastDelta};
    discovery::fallbackRouteQuery(*this, msg, bounds, [this, msg]() { generateResponseMessage(msg, NOT_FOUND); });
}

bool CSE::multicast(std::string gateName, discoveryMessage *discoveryMsg, int maxMessages)
{
    return discovery::multicast(*this, gateName, discoveryMsg, maxMessages);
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
    EV_INFO << "The Message is a response message.\n";
    if (msg->getGateVector().empty()) {
        EV_INFO << "Empty return path: response dropped\n";
        return;
    }
    auto [returnGate, returnIndex] = discovery::takeLastReturnGate(msg);
    send(msg->dup(), returnGate.c_str(), returnIndex);
}
