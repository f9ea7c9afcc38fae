// The records of the stream that shows the page a run as it happens, one
// JSON object each, told apart by "type":
//   event   an event begins: number, time, the module it happens in
//   log     a log entry of a module, with its level
//   send    a message leaves a module for another over a link (the drawn
//           modules' ids, the two modules' own paths, its name and kind,
//           its sending and arrival times)
//   bubble  a module shows a bubble
//   status  state of the run, event number, time, events and simulated
//           seconds per second, the next event's time and module
//   error   a runtime error ended the run, with the module it happened in
//   setup   a run was set up (its configuration, run number and network;
//           no network when building it failed): the records that follow
//           are that run's, from its beginning, and a page shows them afresh
// Modules are named by the id of the drawn module (see networkdescription.h)
// and by their own full path.
#ifndef OMNETPP_WEBENV_STREAMRECORDS_H
#define OMNETPP_WEBENV_STREAMRECORDS_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "omnetpp/simtime.h"

namespace omnetpp {

class cComponent;
class cEvent;
class cMessage;
class cModule;
class cLogEntry;

namespace webenv {

struct RunStatus
{
    std::string state;  // "stopped", "running", "fast", "express", "finished", "error", "none" (no run set up)
    std::string configName;
    int runNumber = 0;
    int64_t eventNumber = 0;
    SimTime time;
    double eventsPerSecond = 0;
    double simSecondsPerSecond = 0;
    std::optional<SimTime> nextTime;  // of the next event, when there is one
    std::string nextModule;           // the module it happens in
    int scheduled = 0;                // events in the future event set
    std::string reason;               // why the run ended, once it has
    // Counts the statuses published; a page that also has one from a
    // command's reply keeps the later of the two.
    int64_t sequence = 0;
};

std::string eventRecord(const cModule *network, cEvent *event, int64_t eventNumber, SimTime time);
std::string logRecord(const cModule *network, const cLogEntry& entry, int64_t eventNumber);
std::string sendRecord(const cModule *network, cMessage *message);
std::string bubbleRecord(const cModule *network, const cComponent *component, const char *text);
std::string statusRecord(const RunStatus& status);
// `moduleId` is the id of the module the error happened in, -1 for none.
std::string errorRecord(const cModule *network, const std::string& message, int moduleId);
// `networkName` is empty when building the network failed.
std::string setupRecord(const std::string& configName, int runNumber, const std::string& networkName);

// Of the log lines and event banners among `records`, keeps the last
// `keep` (and every record of another type): a page that fell behind a
// fast run catches up with its end rather than parse every line it
// missed. Returns how many it dropped.
size_t keepLastLines(std::vector<std::string>& records, size_t keep);
// {"type":"missed","lines":n}: lines left out of what follows.
std::string missedLinesRecord(size_t lines);

}  // namespace webenv
}  // namespace omnetpp

#endif
