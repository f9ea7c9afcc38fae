// The null message protocol and the frames it exchanges.
#include "parsim/cnullmessageprotocol.h"

#include <algorithm>
#include <memory>

#include "omnetpp/cevent.h"
#include "omnetpp/cfutureeventset.h"
#include "omnetpp/cmemcommbuffer.h"
#include "omnetpp/cmessage.h"
#include "omnetpp/cmodule.h"
#include "omnetpp/cobjectfactory.h"
#include "parsim/cparsimcommunications.h"
#include "omnetpp/csimulation.h"
#include "parsim/partitioning.h"

namespace omnetpp {
namespace parsim {

namespace {
// What a frame carries; its first int.
enum FrameKind : int {
    FRAME_MESSAGE,      // class name, then the message's parsimPack
    FRAME_PROMISE,      // nothing will come from the sender before this time
    FRAME_WAITING,      // to process 0: the sender waits; its state (next event, counts)
    FRAME_PROBE,        // from process 0: a round number; still waiting as reported?
    FRAME_PROBE_REPLY,  // the round and the sender's state now
    FRAME_MOVE_UP,      // from process 0: nothing happens anywhere before this time
    FRAME_NO_MORE_EVENTS,
    FRAME_END,         // the run ends at this time, for this reason
    FRAME_ERROR,       // the sender failed
    FRAME_DONE,        // the sender's last frame
    FRAME_INIT_TOKEN,  // stage, whether it ends the stage, more stages, the generators' state
};

// How many events run between two looks at what has arrived: promises
// that come in later only make a process wait more than it needs to.
constexpr int POLL_INTERVAL = 64;

SimTime plus(SimTime t, SimTime delta) { return t > SimTime::getMaxTime() - delta ? SimTime::getMaxTime() : t + delta; }

cMemCommBuffer frameOf(int kind)
{
    cMemCommBuffer frame;
    frame.pack(kind);
    return frame;
}
}  // namespace

cRemoteErrorException::cRemoteErrorException(int procId)
{
    setMessage("the run was stopped by an error in process " + std::to_string(procId));
}

cNullMessageProtocol::cNullMessageProtocol(cParsimCommunications& communications)
    : comm(communications), procId(communications.getProcId()), numPartitions(communications.getNumPartitions()),
      lookaheadTo(numPartitions, SimTime::fromRaw(-1)), lookaheadFrom(numPartitions, SimTime::fromRaw(-1)), promised(numPartitions),
      lastPromise(numPartitions, SimTime::fromRaw(-1)), reports(numPartitions), doneFrom(numPartitions, false)
{}

void cNullMessageProtocol::startRun(cSimulation& simulation, const Partitioning& partitions)
{
    sim = &simulation;
    partitioning = &partitions;
    sim->setParsimPartition(this);
    for (int other = 0; other < numPartitions; ++other) {
        if (other == procId)
            continue;
        lookaheadTo[other] = partitions.getLookahead(procId, other);
        lookaheadFrom[other] = partitions.getLookahead(other, procId);
    }
    updateSafeTime();
    updatePromisesDue();
}

void cNullMessageProtocol::sendFrame(int destination, cMemCommBuffer& frame)
{
    comm.send(destination, std::vector<char>(frame.getBuffer(), frame.getBuffer() + frame.getBufferLength()));
}

void cNullMessageProtocol::sendToAll(int kind)
{
    for (int other = 0; other < numPartitions; ++other) {
        if (other == procId)
            continue;
        cMemCommBuffer frame = frameOf(kind);
        sendFrame(other, frame);
    }
}

// A message that cannot be packed is an error of the sending event; the
// message goes with it.
void cNullMessageProtocol::processOutgoingMessage(cMessage *msg)
{
    std::unique_ptr<cMessage> owned(msg);
    cMemCommBuffer frame = frameOf(FRAME_MESSAGE);
    frame.pack(msg->getClassName());
    msg->parsimPack(&frame);
    sendFrame(partitioning->getPartitionOfId(msg->getArrivalModuleId()), frame);
    ++messagesSent;
}

void cNullMessageProtocol::receiveMessage(cMemCommBuffer& frame)
{
    std::string className;
    frame.unpack(className);
    std::unique_ptr<cObject> object(createOne(className.c_str()));
    auto msg = dynamic_cast<cMessage *>(object.get());
    if (!msg)
        throw cRuntimeError("Parsim error: received an object of class %s, which is not a message", className.c_str());
    msg->parsimUnpack(&frame);
    cModule *target = msg->getArrivalModule();
    if (!target || target->isRemote() || !target->isSimple())
        throw cRuntimeError("Parsim error: received (%s)%s for module id %d, which is not a module of process %d", className.c_str(),
                            msg->getName(), msg->getArrivalModuleId(), procId);
    object.release();
    sim->insertEvent(msg);
    ++messagesReceived;
}

void cNullMessageProtocol::handleFrame(int source, const std::vector<char>& bytes)
{
    cMemCommBuffer frame;
    frame.pack(bytes.data(), static_cast<int>(bytes.size()));
    int kind;
    frame.unpack(kind);
    if (left && kind != FRAME_DONE && kind != FRAME_ERROR)
        return;  // what others sent before they learnt that the run is over
    switch (kind) {
        case FRAME_MESSAGE: receiveMessage(frame); break;
        case FRAME_PROMISE: {
            SimTime t;
            frame.unpack(t);
            promised[source] = std::max(promised[source], t);
            updateSafeTime();
            break;
        }
        case FRAME_WAITING: waitReportArrived(source, unpackReport(frame)); break;
        case FRAME_PROBE: {
            int round;
            frame.unpack(round);
            cMemCommBuffer reply = frameOf(FRAME_PROBE_REPLY);
            reply.pack(round);
            packReport(reply, waitReported ? currentState() : WaitReport());
            sendFrame(source, reply);
            break;
        }
        case FRAME_PROBE_REPLY: {
            int round;
            frame.unpack(round);
            probeReplyArrived(source, round, unpackReport(frame));
            break;
        }
        case FRAME_MOVE_UP: {
            SimTime t;
            frame.unpack(t);
            moveUpTo(t);
            break;
        }
        case FRAME_NO_MORE_EVENTS: noMoreEvents = true; break;
        case FRAME_END: {
            SimTime t;
            std::string reason;
            frame.unpack(t);
            frame.unpack(reason);
            if (!endAnnounced || t < endTime) {
                endAnnounced = true;
                endTime = t;
                endReason = reason;
            }
            promised[source] = SimTime::getMaxTime();
            updateSafeTime();
            break;
        }
        case FRAME_ERROR:
            if (failedProcess < 0)
                failedProcess = source;
            break;
        case FRAME_DONE: doneFrom[source] = true; break;
        case FRAME_INIT_TOKEN: {
            InitToken token;
            int size;
            frame.unpack(token.stage);
            frame.unpack(token.stageEnd);
            frame.unpack(token.moreStages);
            frame.unpack(size);
            token.generators.resize(size);
            frame.unpack(token.generators.data(), size);
            initTokens.push_back(std::move(token));
            break;
        }
        default: throw cRuntimeError("Parsim error: frame of unknown kind %d from process %d", kind, source);
    }
}

void cNullMessageProtocol::sendInitToken(int destination, const InitToken& token)
{
    cMemCommBuffer frame = frameOf(FRAME_INIT_TOKEN);
    frame.pack(token.stage);
    frame.pack(token.stageEnd);
    frame.pack(token.moreStages);
    frame.pack(static_cast<int>(token.generators.size()));
    frame.pack(token.generators.data(), static_cast<int>(token.generators.size()));
    sendFrame(destination, frame);
}

void cNullMessageProtocol::announceStageEnd(const InitToken& token)
{
    for (int other = 0; other < numPartitions; ++other)
        if (other != procId)
            sendInitToken(other, token);
}

// Tokens of two stages may arrive out of order when they come from
// different processes: the end of one stage from its last process, the
// next stage's token from the process that began that stage.
std::optional<cNullMessageProtocol::InitToken> cNullMessageProtocol::queuedInitToken(int stage, bool stageEnd)
{
    if (failedProcess >= 0)
        throw cRemoteErrorException(failedProcess);
    for (auto it = initTokens.begin(); it != initTokens.end(); ++it) {
        if (it->stage == stage && it->stageEnd == stageEnd) {
            InitToken token = std::move(*it);
            initTokens.erase(it);
            return token;
        }
    }
    return std::nullopt;
}

cNullMessageProtocol::InitToken cNullMessageProtocol::awaitInitToken(int stage, bool stageEnd)
{
    for (;;) {
        if (std::optional<InitToken> token = queuedInitToken(stage, stageEnd))
            return std::move(*token);
        receiveOne(true);
    }
}

std::optional<cNullMessageProtocol::InitToken> cNullMessageProtocol::arrivedInitToken(int stage)
{
    while (receiveOne(false)) {
    }
    return queuedInitToken(stage, false);
}

bool cNullMessageProtocol::receiveOne(bool blocking)
{
    int source;
    std::vector<char> bytes;
    if (!comm.receive(blocking, source, bytes))
        return false;
    handleFrame(source, bytes);
    return true;
}

void cNullMessageProtocol::updateSafeTime()
{
    safeTime = SimTime::getMaxTime();
    for (int other = 0; other < numPartitions; ++other)
        if (lookaheadFrom[other] > SimTime())
            safeTime = std::min(safeTime, promised[other]);
}

// With onlyIfAdvanced, a promise goes out only when it has grown by the
// laziness share of the lookahead since the last one: enough for the others
// to move on, without a frame per event.
void cNullMessageProtocol::sendPromises(SimTime base, bool onlyIfAdvanced)
{
    for (int other = 0; other < numPartitions; ++other) {
        SimTime lookahead = lookaheadTo[other];
        if (lookahead <= SimTime())
            continue;
        SimTime promise = plus(base, lookahead);
        SimTime last = lastPromise[other];
        if (promise <= last || (onlyIfAdvanced && last >= SimTime() && promise < plus(last, lookahead * laziness)))
            continue;
        lastPromise[other] = promise;
        cMemCommBuffer frame = frameOf(FRAME_PROMISE);
        frame.pack(promise);
        sendFrame(other, frame);
    }
    updatePromisesDue();
}

// The earliest base from which sendPromises(base, true) has a promise to
// send; until then the events run without looking at the promises. It
// may come early (the promises are then checked one by one), never late.
void cNullMessageProtocol::updatePromisesDue()
{
    promisesDueAt = SimTime::getMaxTime();
    for (int other = 0; other < numPartitions; ++other) {
        SimTime lookahead = lookaheadTo[other];
        if (lookahead <= SimTime())
            continue;
        SimTime last = lastPromise[other];
        if (last < SimTime()) {
            promisesDueAt = SimTime::fromRaw(-1);  // none sent yet: due at once
            return;
        }
        // due once base + lookahead passes the last promise by the laziness share
        SimTime grown = std::max(plus(last, lookahead * laziness), plus(last, SimTime::fromRaw(1)));
        promisesDueAt = std::min(promisesDueAt, grown - lookahead);
    }
}

cEvent *cNullMessageProtocol::takeNextEvent()
{
    if (++eventsSincePoll >= POLL_INTERVAL) {
        eventsSincePoll = 0;
        while (receiveOne(false)) {
        }
    }
    for (;;) {
        if (failedProcess >= 0)
            throw cRemoteErrorException(failedProcess);
        if (noMoreEvents)
            return nullptr;
        cEvent *next = sim->getFES()->peekFirst();
        SimTime t = next ? next->getArrivalTime() : SimTime::getMaxTime();
        if (endAnnounced && t > endTime)
            throw cTerminationException(endReason);
        SimTime base = std::min(t, safeTime);
        if (next && t < safeTime) {
            if (base >= promisesDueAt)
                sendPromises(base, true);
            waitReported = false;
            // Process 0's own report no longer holds: no round of
            // confirmation starts while it runs events.
            if (procId == 0)
                reports[0].waiting = false;
            return sim->takeNextEvent();
        }
        sendPromises(base, false);
        reportWaiting();
        // A run of one process learns the end from its own report.
        if (noMoreEvents)
            continue;
        receiveOne(true);
        while (receiveOne(false)) {
        }
    }
}

bool cNullMessageProtocol::WaitReport::operator==(const WaitReport& other) const
{
    return waiting == other.waiting && nextEvent == other.nextEvent && sent == other.sent && received == other.received &&
           events == other.events;
}

void cNullMessageProtocol::packReport(cMemCommBuffer& frame, const WaitReport& report)
{
    frame.pack(report.waiting);
    frame.pack(report.nextEvent);
    frame.pack(static_cast<long long>(report.sent));
    frame.pack(static_cast<long long>(report.received));
    frame.pack(static_cast<long long>(report.events));
}

cNullMessageProtocol::WaitReport cNullMessageProtocol::unpackReport(cMemCommBuffer& frame)
{
    WaitReport report;
    long long sent, received, events;
    frame.unpack(report.waiting);
    frame.unpack(report.nextEvent);
    frame.unpack(sent);
    frame.unpack(received);
    frame.unpack(events);
    report.sent = sent;
    report.received = received;
    report.events = events;
    return report;
}

cNullMessageProtocol::WaitReport cNullMessageProtocol::currentState() const
{
    cEvent *next = sim->getFES()->peekFirst();
    return WaitReport{true, next ? next->getArrivalTime() : SimTime::getMaxTime(), messagesSent, messagesReceived, sim->getEventNumber()};
}

// Once per wait: a report stays true until the process runs an event or
// something arrives, which the round of confirmation finds out.
void cNullMessageProtocol::reportWaiting()
{
    WaitReport state = currentState();
    if (waitReported && state == lastReport)
        return;
    waitReported = true;
    lastReport = state;
    if (procId == 0) {
        waitReportArrived(0, lastReport);
        return;
    }
    cMemCommBuffer frame = frameOf(FRAME_WAITING);
    packReport(frame, lastReport);
    sendFrame(0, frame);
}

void cNullMessageProtocol::waitReportArrived(int source, const WaitReport& report)
{
    reports[source] = report;
    startProbeIfAllWait();
}

// Everyone said it was waiting, and as many messages arrived as were sent.
// A message on its way could still wake a process that reported early, so a
// second round asks everyone whether anything happened since its report.
void cNullMessageProtocol::startProbeIfAllWait()
{
    if (repliesPending > 0)
        return;
    int64_t sent = 0, received = 0;
    for (const WaitReport& report : reports) {
        if (!report.waiting)
            return;
        sent += report.sent;
        received += report.received;
    }
    if (sent != received)
        return;
    ++probeRound;
    probeConfirmed = waitReported && currentState() == reports[0];
    repliesPending = numPartitions - 1;
    if (repliesPending == 0) {
        if (probeConfirmed)
            everyoneWaits(reports[0].nextEvent);
        return;
    }
    for (int other = 1; other < numPartitions; ++other) {
        cMemCommBuffer frame = frameOf(FRAME_PROBE);
        frame.pack(probeRound);
        sendFrame(other, frame);
    }
}

void cNullMessageProtocol::probeReplyArrived(int source, int round, const WaitReport& reply)
{
    if (round != probeRound || repliesPending == 0)
        return;
    bool same = reply == reports[source];
    if (!same)
        reports[source].waiting = false;
    probeConfirmed = probeConfirmed && same;
    if (--repliesPending > 0)
        return;
    if (!probeConfirmed || !(waitReported && currentState() == reports[0])) {
        startProbeIfAllWait();
        return;
    }
    SimTime earliest = SimTime::getMaxTime();
    for (const WaitReport& report : reports)
        earliest = std::min(earliest, report.nextEvent);
    everyoneWaits(earliest);
}

void cNullMessageProtocol::everyoneWaits(SimTime earliestEvent)
{
    for (WaitReport& report : reports)
        report.waiting = false;
    if (earliestEvent == SimTime::getMaxTime()) {
        noMoreEvents = true;
        sendToAll(FRAME_NO_MORE_EVENTS);
        return;
    }
    for (int other = 1; other < numPartitions; ++other) {
        cMemCommBuffer frame = frameOf(FRAME_MOVE_UP);
        frame.pack(earliestEvent);
        sendFrame(other, frame);
    }
    moveUpTo(earliestEvent);
}

// Nothing happens before `earliestEvent`, so nothing sent from then on
// arrives before it plus the delay of the link it comes over.
void cNullMessageProtocol::moveUpTo(SimTime earliestEvent)
{
    waitReported = false;
    for (int other = 0; other < numPartitions; ++other)
        if (lookaheadFrom[other] > SimTime())
            promised[other] = std::max(promised[other], plus(earliestEvent, lookaheadFrom[other]));
    updateSafeTime();
}

void cNullMessageProtocol::endedHere(const std::string& reason)
{
    if (noMoreEvents || left)
        return;
    for (int other = 0; other < numPartitions; ++other) {
        if (other == procId)
            continue;
        cMemCommBuffer frame = frameOf(FRAME_END);
        frame.pack(sim->getSimTime());
        frame.pack(reason);
        sendFrame(other, frame);
    }
}

void cNullMessageProtocol::failedHere()
{
    if (failedProcess < 0 && !left)
        sendToAll(FRAME_ERROR);
}

void cNullMessageProtocol::leaveRun()
{
    if (left)
        return;
    left = true;
    sendToAll(FRAME_DONE);
    doneFrom[procId] = true;
    while (!std::all_of(doneFrom.begin(), doneFrom.end(), [](bool done) { return done; }))
        receiveOne(true);
}

}  // namespace parsim
}  // namespace omnetpp
