// The entity's registration, query and the counting of answers.
#include "AE.h"

#include <cstdlib>

#include "AEMessage.h"
#include "discoveryMessage.h"
#include "utils.h"

using namespace omnetpp;

Define_Module(AE);

namespace {

#ifdef QUIBRIX_EARLIER_MODEL
constexpr int queryingIndex = 11;
constexpr int queryDelaySeconds = 10;
const char *const foundText = " found in ";
const char *const notFoundText = " not found in";
#else
constexpr int queryingIndex = 17;
constexpr int queryDelaySeconds = 2;
const char *const foundText = " found in URI ";
const char *const notFoundText = " not found in URI ";
#endif

}  // namespace

AE::AE()
    : feature_types{"thermometer", "airStation", "ATM", "smartLock", "waterValve"},
      resourceFrequency{{"thermometer", {0, 30}}, {"airStation", {30, 60}}, {"ATM", {60, 80}},
                        {"smartLock", {80, 95}}, {"waterValve", {95, 100}}}
{
}

void AE::initialize(int stage)
{
    numOfFound = 0;
#ifndef QUIBRIX_EARLIER_MODEL
    canMsg = regMsg = queryMsg = nullptr;
#endif
    switch (stage) {
        case INIT_REGISTRATION:
            registration();
            break;
        case INIT_QUERY:
            sendQuery();
            break;
        default:
            EV_FATAL << "Unknown initialization phase!\n";
    }
}

void AE::registration()
{
#ifdef QUIBRIX_EARLIER_MODEL
    queryIndex = 0;
#endif
    URI = getId();
    data = static_cast<int>(uniform(0, 100));
    // The feature type comes from the process-wide generator on purpose:
    // runs draw the same types whatever the kernel's seeds are.
    int r = std::rand() % 100;
    EV_INFO << "Random Number" << r << "\n";
#ifdef QUIBRIX_EARLIER_MODEL
    maxHop = 10;
#endif
    for (const auto& range : resourceFrequency) {
        if (range.second.first <= r && r < range.second.second) {
            feature_type = range.first;
            break;
        }
    }
#ifndef QUIBRIX_EARLIER_MODEL
    EV_INFO << "AE with Id number " << URI << " is " << feature_type << "\n";
#endif
    sendAEMessage(REGISTRATION);
}

void AE::sendQuery()
{
    if (getIndex() != queryingIndex)
        return;
    EV_INFO << "AE of URI 28 is Searching for waterValve" << "\n";
    sendAEMessage(QUERY);
}

void AE::sendAEMessage(int op_code)
{
    switch (op_code) {
        case REGISTRATION: {
            auto *msg = new AEMessage("Reg", 0);
            msg->setURI(URI);
#ifdef QUIBRIX_EARLIER_MODEL
            msg->setFeature_type("waterValve");
#else
            msg->setFeature_type(feature_type.c_str());
            regMsg = msg;
#endif
            msg->setData(data);
            msg->setOp_code(REGISTRATION);
            send(msg, "cse$o");
            break;
        }
        case CANCELLATION: {
            auto *msg = new AEMessage("C", 0);
            msg->setURI(URI);
            msg->setData(data);
            msg->setOp_code(CANCELLATION);
            msg->setFeature_type(feature_type.c_str());
#ifdef QUIBRIX_EARLIER_MODEL
            send(msg, "cse$o");
#else
            canMsg = msg;
            sendDelayed(msg, simTime() + 5, "cse$o");
#endif
            break;
        }
        case QUERY: {
            auto *msg = new AEMessage("Q", 0);
            msg->setURI(URI);
#ifdef QUIBRIX_EARLIER_MODEL
            msg->setQueryID(queryIndex++);
#endif
            msg->setFeature_type("waterValve");
            msg->setOp_code(QUERY);
#ifdef QUIBRIX_EARLIER_MODEL
            msg->setMaxHop(maxHop);
#else
            queryMsg = msg;
#endif
            sendDelayed(msg, simTime() + queryDelaySeconds, "cse$o");
            break;
        }
        default:
            break;
    }
}

void AE::handleMessage(cMessage *msg)
{
    auto *response = check_and_cast<discoveryMessage *>(msg);
    EV_INFO << "AE receives a response" << "\n";
    if (response->getReturnCode() == SUCCESS) {
        ++numOfFound;
        EV_INFO << "Resource of type " << response->getFeature_type() << foundText << response->getURI_init() << "\n";
    }
    if (response->getReturnCode() == NOT_FOUND) {
        EV_INFO << "Resource of type " << response->getFeature_type() << notFoundText << response->getURI_init() << "\n";
    }
    delete response;
}

void AE::finish()
{
    if (getIndex() == queryingIndex) {
        EV_INFO << "The number of requested Resources are found is: " << numOfFound << "\n";
    }
}
