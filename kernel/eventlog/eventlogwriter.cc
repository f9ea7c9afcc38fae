// Event log records.
//
// Display string changes are written as "MS" (module) and "CS" (connection)
// records, the names the sequence-chart tools of the 5.x series parse.
#include "eventlog/eventlogwriter.h"

#include "results/outputpath.h"

namespace omnetpp {
namespace eventlog {

EventLogWriter::EventLogWriter(const std::string& path) : file(results::openOutputFile(path)) {}

void EventLogWriter::simulationBegin(const std::string& runId)
{
    write(line.begin("SB").integer("v", kFormatVersion).text("rid", runId).integer("b", kKeyframeBlockSize));
    // No keyframe chain yet and no state to restore from one: both empty.
    write(line.begin("KF").integer("p", -1).text("c", "").text("s", ""));
}

void EventLogWriter::simulationEnd(bool isError, int resultCode, const std::string& message)
{
    write(line.begin("SE").flag("e", isError).integer("c", resultCode).text("m", message));
}

void EventLogWriter::event(std::int64_t eventNumber, std::int64_t rawTime, int moduleId, std::int64_t causeEventNumber,
                           std::int64_t messageId)
{
    file.write("\n");
    write(line.begin("E")
              .integer("#", eventNumber)
              .time("t", rawTime)
              .integer("m", moduleId)
              .integer("ce", causeEventNumber)
              .integer("msg", messageId));
}

void EventLogWriter::logLine(std::string_view text)
{
    // A record is one line: a text's own line breaks start new "- " records.
    for (;;) {
        std::size_t end = text.find('\n');
        file.write("- ");
        file.write(text.substr(0, end));
        file.write("\n");
        if (end == std::string_view::npos || end + 1 == text.size())
            return;
        text.remove_prefix(end + 1);
    }
}

void EventLogWriter::moduleCreated(int moduleId, const std::string& className, const std::string& nedTypeName, int parentId,
                                   const std::string& fullName, bool isCompound)
{
    line.begin("MC").integer("id", moduleId).text("c", className).text("t", nedTypeName);
    if (parentId != -1)
        line.integer("pid", parentId);
    line.text("n", fullName);
    if (isCompound)
        line.flag("cm", true);
    write(line);
}

void EventLogWriter::moduleDeleted(int moduleId) { write(line.begin("MD").integer("id", moduleId)); }

void EventLogWriter::gateCreated(int moduleId, int gateId, const std::string& name, int index, bool isOutput)
{
    line.begin("GC").integer("m", moduleId).integer("g", gateId).text("n", name);
    if (index != -1)
        line.integer("i", index);
    write(line.flag("o", isOutput));
}

void EventLogWriter::gateDeleted(int moduleId, int gateId) { write(line.begin("GD").integer("m", moduleId).integer("g", gateId)); }

void EventLogWriter::connectionCreated(int sourceModuleId, int sourceGateId, int destModuleId, int destGateId)
{
    write(line.begin("CC").integer("sm", sourceModuleId).integer("sg", sourceGateId).integer("dm", destModuleId).integer("dg", destGateId));
}

void EventLogWriter::connectionDeleted(int sourceModuleId, int sourceGateId)
{
    write(line.begin("CD").integer("sm", sourceModuleId).integer("sg", sourceGateId));
}

void EventLogWriter::moduleDisplayStringChanged(int moduleId, const std::string& displayString)
{
    write(line.begin("MS").integer("id", moduleId).text("d", displayString));
}

void EventLogWriter::connectionDisplayStringChanged(int sourceModuleId, int sourceGateId, const std::string& displayString)
{
    write(line.begin("CS").integer("sm", sourceModuleId).integer("sg", sourceGateId).text("d", displayString));
}

void EventLogWriter::moduleMethodBegin(int fromModuleId, int toModuleId, const std::string& method)
{
    write(line.begin("MB").integer("sm", fromModuleId).integer("tm", toModuleId).text("m", method));
}

void EventLogWriter::moduleMethodEnd() { write(line.begin("ME")); }

void EventLogWriter::createMessage(const MessageRecord& message) { write(messageRecord("CM", message)); }

void EventLogWriter::cloneMessage(const MessageRecord& message, std::int64_t clonedMessageId)
{
    write(messageRecord("CL", message).integer("cid", clonedMessageId));
}

void EventLogWriter::deleteMessage(const MessageRecord& message) { write(messageRecord("DM", message)); }

void EventLogWriter::cancelEvent(const MessageRecord& message) { write(messageRecord("CE", message)); }

void EventLogWriter::beginSend(const MessageRecord& message) { write(messageRecord("BS", message)); }

void EventLogWriter::sendHop(int senderModuleId, int senderGateId, std::int64_t rawPropagationDelay, std::int64_t rawTransmissionDelay)
{
    line.begin("SH").integer("sm", senderModuleId).integer("sg", senderGateId);
    appendDelays(rawPropagationDelay, rawTransmissionDelay);
    write(line);
}

void EventLogWriter::sendDirect(int senderModuleId, int destModuleId, int destGateId, std::int64_t rawPropagationDelay,
                                std::int64_t rawTransmissionDelay)
{
    line.begin("SD").integer("sm", senderModuleId).integer("dm", destModuleId).integer("dg", destGateId);
    appendDelays(rawPropagationDelay, rawTransmissionDelay);
    write(line);
}

void EventLogWriter::endSend(std::int64_t rawArrivalTime, bool isReceptionStart)
{
    line.begin("ES").time("t", rawArrivalTime);
    if (isReceptionStart)
        line.flag("is", true);
    write(line);
}

void EventLogWriter::bubble(int moduleId, const std::string& text) { write(line.begin("BU").integer("id", moduleId).text("txt", text)); }

EventLogLine& EventLogWriter::messageRecord(std::string_view recordType, const MessageRecord& message)
{
    line.begin(recordType)
        .integer("id", message.id)
        .integer("tid", message.treeId)
        .integer("eid", message.encapsulationId)
        .integer("etid", message.encapsulationTreeId)
        .text("c", message.className)
        .text("n", message.name);
    if (message.kind != 0)
        line.integer("k", message.kind);
    if (message.priority != 0)
        line.integer("p", message.priority);
    if (message.bitLength >= 0)
        line.integer("l", message.bitLength);
    if (message.hasBitError)
        line.flag("er", true);
    line.integer("pe", message.previousEventNumber);
    appendDetail(message);
    return line;
}

void EventLogWriter::appendDetail(const MessageRecord& message)
{
    if (!messageDetail)
        return;
    for (const auto& [key, value] : messageDetail(message))
        line.text(key, value);
}

void EventLogWriter::appendDelays(std::int64_t rawPropagationDelay, std::int64_t rawTransmissionDelay)
{
    if (rawPropagationDelay != 0)
        line.time("pd", rawPropagationDelay);
    if (rawTransmissionDelay != 0)
        line.time("td", rawTransmissionDelay);
}

}  // namespace eventlog
}  // namespace omnetpp
