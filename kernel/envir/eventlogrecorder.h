// The event log of one run: the kernel's notifications, forwarded by the
// environment, turned into event log records. The environment must set
// cEnvir::wantsMessageEvents for the message records, call
// simulationBegin() before the network is built (so the module records
// follow the "SB" record) and forward componentInitBegin() so that
// initialisation appears as event #0 with one method call per component.
#ifndef OMNETPP_ENVIR_EVENTLOGRECORDER_H
#define OMNETPP_ENVIR_EVENTLOGRECORDER_H

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "eventlog/eventlogwriter.h"
#include "envir/messagedetail.h"
#include "config/runconfiguration.h"
#include "omnetpp/simtime.h"

namespace omnetpp {

class cComponent;
class cEvent;
class cGate;
class cMessage;
class cModule;
class cSimulation;
class cLogEntry;

namespace envir {

class EventLogRecorder
{
  public:
    // Creates the file at `path` (usually the eventlog-file option); message
    // details from eventlog-message-detail-pattern. Throws ResultFileError,
    // and cRuntimeError for a malformed detail pattern.
    EventLogRecorder(const config::RunConfiguration& run, const std::string& path);
    EventLogRecorder(const EventLogRecorder&) = delete;
    EventLogRecorder& operator=(const EventLogRecorder&) = delete;

    void simulationBegin();
    void simulationEnd(bool isError, const std::string& message);
    void componentInitBegin(cComponent *component, int stage);
    void simulationEvent(cEvent *event);
    void messageScheduled(cMessage *msg);
    void messageCancelled(cMessage *msg);
    void beginSend(cMessage *msg);
    void messageSendHop(cMessage *msg, cGate *gate, SimTime propagationDelay, bool discard);
    void endSend(cMessage *msg);
    void messageCreated(cMessage *msg);
    void messageCloned(const cMessage *original, cMessage *clone);
    void messageDeleted(cMessage *msg);
    void moduleCreated(cModule *module);
    void connectionCreated(cGate *gate);
    void bubble(cComponent *component, const char *text);
    void log(cLogEntry *entry);
    void close();

    const std::string& path() const { return writer.path(); }

  private:
    eventlog::MessageRecord recordOf(const cMessage *msg) const;
    void announce(const cMessage *msg);
    template<typename Write>
    void writeMessage(const cMessage *msg, Write write);
    void markSentNow(const cMessage *msg);
    void endMethodCall();
    void announceGate(const cGate *gate);
    static cSimulation& simulation();

    std::string runId;
    eventlog::EventLogWriter writer;
    std::unique_ptr<MessageDetailPattern> detail;
    // The message whose record the writer is composing, for the detail hook.
    const cMessage *detailSubject = nullptr;
    // Messages are reported created from the message base class's
    // constructor, before the class the model made them of exists; their
    // creation is written when they are first used, and the class found
    // then is kept for the record of their deletion (reported from the
    // base class's destructor, when the model's class is gone again).
    std::unordered_set<const cMessage *> unannounced;
    std::unordered_map<std::int64_t, const char *> classNames;
    // The event each live message was last sent or scheduled in: the cause
    // of the event its arrival becomes.
    std::unordered_map<std::int64_t, std::int64_t> lastSentIn;
    // The send a discarding hop ended, with the delays up to there, since no
    // arrival will tell its end time.
    SimTime hopDelays;
    bool discarded = false;
    std::unordered_set<std::int64_t> announcedGates;
    bool initializationStarted = false;
    bool inMethodCall = false;
};

}  // namespace envir
}  // namespace omnetpp

#endif
