// The small service layer.
#include "servicelayer.h"

#include <fstream>
#include <sstream>

#include "omnetpp/cfutureeventset.h"
#include "omnetpp/csimulation.h"
#include "omnetpp.h"
#include "webenv/scheduledevents.h"

namespace {
std::string fileText(const std::string& name)
{
    std::ifstream in(std::string(QUIBRIX_MODEL_NED_DIR) + "/" + name);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
}  // namespace

std::vector<std::pair<std::string, std::string>> serviceLayerDescriptions()
{
    const char *network = R"(
package webtest;
import model.AE;
import model.AccessLink;
import model.CSE;
import model.Link;
network Net
{
    submodules:
        top: CSE;
        leaf[2]: CSE;
        ae[2]: AE;
    connections:
        top.customer++ <--> Link <--> leaf[0].provider++;
        top.customer++ <--> Link <--> leaf[1].provider++;
        leaf[0].sibling++ <--> Link <--> leaf[1].sibling++;
        ae[0].cse <--> AccessLink <--> leaf[0].ae++;
        ae[1].cse <--> AccessLink <--> leaf[1].ae++;
}
)";
    std::vector<std::pair<std::string, std::string>> descriptions;
    for (const char *name : {"AE.ned", "CSE.ned", "Link.ned"})
        descriptions.push_back({fileText(name), std::string("model/") + name});
    descriptions.push_back({network, "webtest/Net.ned"});
    return descriptions;
}

std::string serviceLayerIni()
{
    return "[General]\nnetwork = webtest.Net\nsim-time-limit = 10s\n"
           "**.notification_depth = 1\n**.alpha = 3\n**.beta = 1\n**.gamma = 2\n**.delta = 3\n"
           "**.queryBufferTTL = 5s\n**.maxHops = 3\n**.delayTime = 0s\n";
}

std::string serviceLayerChoicesIni()
{
    return serviceLayerIni() + "[Config Hops]\ndescription = \"The query's hop count\"\n**.maxHops = ${hops=4,5,6}\n"
                               "[Config Parallel]\nparallel-simulation = true\n"
                               "[Config Missing]\nnetwork = webtest.Missing\n"
                               "[Config Mistyped]\n**.maxHops = \"many\"\n";
}

omnetpp::cMessage *runUntilScheduled(omnetpp::cSimulation& simulation, const std::string& className)
{
    for (;;) {
        omnetpp::cFutureEventSet *fes = simulation.getFES();
        for (int i = 0; i < fes->getLength(); i++) {
            omnetpp::cEvent *event = fes->get(i);
            if (event->isMessage() && className == event->getClassName())
                return static_cast<omnetpp::cMessage *>(event);
        }
        omnetpp::cEvent *event = simulation.takeNextEvent();
        if (!event)
            return nullptr;
        simulation.executeEvent(event);
    }
}
