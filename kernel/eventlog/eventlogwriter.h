// The event log (.elog) in the framework's text format, which the
// sequence-chart tools read: one record per line, a record type followed by
// "key value" pairs; each event starts with a blank line and an "E" record,
// and the records that follow it until the next one (log lines, sends,
// message life cycle, module method calls) happened during that event.
// Records made before the first event describe the network as built.
//
// Fields that carry their default value are left out where the reader
// supplies it (a scalar gate's index, a top module's parent, a message's
// kind and priority of 0, zero delays), as the framework's logs do.
#ifndef OMNETPP_EVENTLOG_EVENTLOGWRITER_H
#define OMNETPP_EVENTLOG_EVENTLOGWRITER_H

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "results/attributes.h"
#include "results/bufferedfile.h"
#include "eventlog/eventlogline.h"
#include "eventlog/messagerecord.h"

namespace omnetpp {
namespace eventlog {

class EventLogWriter
{
  public:
    // Extra "key value" pairs for a message record; empty for messages that
    // do not match whatever the caller selects details for.
    using MessageDetail = std::function<results::NameValueList(const MessageRecord&)>;

    // The framework version the "SB" record announces (5.6 as 0x0506), and
    // the keyframe spacing it promises.
    static constexpr int kFormatVersion = 0x0506;
    static constexpr int kKeyframeBlockSize = 1000;

    // Creates the folder and replaces an old file. Throws ResultFileError.
    explicit EventLogWriter(const std::string& path);

    void setMessageDetail(MessageDetail detail) { messageDetail = std::move(detail); }

    // "SB v 1286 rid <runId> b 1000", then the opening keyframe "KF p -1 c \"\" s \"\"".
    void simulationBegin(const std::string& runId);
    // "SE e <0|1> c <resultCode> m <message>"
    void simulationEnd(bool isError, int resultCode, const std::string& message);
    // A blank line, then "E # <n> t <time> m <moduleId> ce <causeEvent> msg <messageId>";
    // the initialisation event is (0, 0, 1, -1, -1).
    void event(std::int64_t eventNumber, std::int64_t rawTime, int moduleId, std::int64_t causeEventNumber, std::int64_t messageId);
    // "- <text>" verbatim, one record per line of a multi-line text.
    void logLine(std::string_view text);

    // "MC id <id> c <class> t <nedType> pid <parentId> n <fullName> cm 1"
    void moduleCreated(int moduleId, const std::string& className, const std::string& nedTypeName, int parentId,
                       const std::string& fullName, bool isCompound);
    void moduleDeleted(int moduleId);
    // "GC m <moduleId> g <gateId> n <name> i <index> o <0|1>"; index -1 for a scalar gate.
    void gateCreated(int moduleId, int gateId, const std::string& name, int index, bool isOutput);
    void gateDeleted(int moduleId, int gateId);
    // "CC sm <srcModule> sg <srcGate> dm <destModule> dg <destGate>"
    void connectionCreated(int sourceModuleId, int sourceGateId, int destModuleId, int destGateId);
    void connectionDeleted(int sourceModuleId, int sourceGateId);
    // "MS id <moduleId> d <displayString>"
    void moduleDisplayStringChanged(int moduleId, const std::string& displayString);
    // "CS sm <srcModule> sg <srcGate> d <displayString>"
    void connectionDisplayStringChanged(int sourceModuleId, int sourceGateId, const std::string& displayString);
    // "MB sm <from> tm <to> m <method>" ... "ME"
    void moduleMethodBegin(int fromModuleId, int toModuleId, const std::string& method);
    void moduleMethodEnd();

    // Message records: "<type> id tid eid etid c n [k] [p] [l] [er] pe", then detail pairs.
    void createMessage(const MessageRecord& message);
    void cloneMessage(const MessageRecord& message, std::int64_t clonedMessageId);
    void deleteMessage(const MessageRecord& message);
    void cancelEvent(const MessageRecord& message);
    void beginSend(const MessageRecord& message);
    // "SH sm <senderModule> sg <senderGate> pd <propagationDelay> td <transmissionDelay>"
    void sendHop(int senderModuleId, int senderGateId, std::int64_t rawPropagationDelay, std::int64_t rawTransmissionDelay);
    // "SD sm <senderModule> dm <destModule> dg <destGate> pd <..> td <..>"
    void sendDirect(int senderModuleId, int destModuleId, int destGateId, std::int64_t rawPropagationDelay,
                    std::int64_t rawTransmissionDelay);
    // "ES t <arrivalTime> is 1" (is only when the arrival is the reception start)
    void endSend(std::int64_t rawArrivalTime, bool isReceptionStart);
    // "BU id <moduleId> txt <text>"
    void bubble(int moduleId, const std::string& text);

    void close() { file.close(); }
    const std::string& path() const { return file.path(); }

  private:
    EventLogLine& messageRecord(std::string_view recordType, const MessageRecord& message);
    void appendDetail(const MessageRecord& message);
    void appendDelays(std::int64_t rawPropagationDelay, std::int64_t rawTransmissionDelay);
    void write(EventLogLine& record) { file.write(record.finish()); }

    results::BufferedFile file;
    EventLogLine line;
    MessageDetail messageDetail;
};

}  // namespace eventlog
}  // namespace omnetpp

#endif
