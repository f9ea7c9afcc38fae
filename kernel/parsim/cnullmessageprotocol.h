// Conservative synchronisation with null messages. A process runs an event
// only when no other process can still send it anything earlier: each
// process promises every process it has links to that it will send nothing
// before (its earliest possible next event) + (the smallest delay of those
// links), and waits when its next event is not earlier than every promise
// made to it. Messages to remote modules are packed with parsimPack and
// unpacked at their destination with parsimUnpack.
//
// Promises alone creep forward one lookahead per exchange when nobody has
// anything to do for a while. So a waiting process also tells process 0 its
// next event time; when every process waits and no message is on its way
// (the counts of sent and received messages agree, confirmed by a second
// round), nothing can happen before the earliest of those times: process 0
// lets everyone move up to it, or, when nobody has an event left, ends the
// run with no more events.
//
// During initialisation the processes hand the generators' state to each
// other (init tokens, see InitializationChain); messages sent meanwhile
// travel as during the run.
//
// The time limit or endSimulation() in one process ends the run at that
// time in all; a runtime error in one process stops all of them. Before a
// process leaves the run it waits until every other one has sent its last
// frame.
#ifndef OMNETPP_PARSIM_CNULLMESSAGEPROTOCOL_H
#define OMNETPP_PARSIM_CNULLMESSAGEPROTOCOL_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "omnetpp/cexception.h"
#include "omnetpp/cparsimpartition.h"
#include "omnetpp/simtime.h"

namespace omnetpp {

class cEvent;
class cMemCommBuffer;
class cSimulation;

namespace parsim {

class cParsimCommunications;
class Partitioning;

// Another process of the run stopped with an error, which it reports itself.
class cRemoteErrorException : public cRuntimeError
{
  public:
    explicit cRemoteErrorException(int procId);
};

class cNullMessageProtocol : public cParsimPartition
{
  public:
    // What initialisation hands from process to process: the generators'
    // state, and whether a module initialised so far has another stage.
    struct InitToken
    {
        int stage = 0;
        bool stageEnd = false;  // sent to everyone after the stage's last module
        bool moreStages = false;
        std::vector<char> generators;
    };

  private:
    struct WaitReport
    {
        bool waiting = false;
        SimTime nextEvent;  // SimTime::getMaxTime() for none
        int64_t sent = 0;
        int64_t received = 0;
        int64_t events = 0;  // run so far
        bool operator==(const WaitReport& other) const;
    };

    cParsimCommunications& comm;
    cSimulation *sim = nullptr;
    const Partitioning *partitioning = nullptr;
    int procId;
    int numPartitions;
    std::vector<SimTime> lookaheadTo;    // negative: no link to that process
    std::vector<SimTime> lookaheadFrom;  // negative: no link from that process
    std::vector<SimTime> promised;       // by each process that sends to us
    std::vector<SimTime> lastPromise;    // ours, to each process we send to
    SimTime safeTime;                    // the earliest promise made to us: events before it are safe
    SimTime promisesDueAt;               // see updatePromisesDue()
    int64_t messagesSent = 0;
    int64_t messagesReceived = 0;
    double laziness = 0.5;  // of a lookahead, how far a promise must grow before it is sent
    int eventsSincePoll = 0;
    bool waitReported = false;
    WaitReport lastReport;
    // Process 0: the reports of waiting processes and the round that confirms them.
    std::vector<WaitReport> reports;
    int probeRound = 0;
    int repliesPending = 0;
    bool probeConfirmed = false;

    bool noMoreEvents = false;
    bool endAnnounced = false;
    SimTime endTime;
    std::string endReason;
    int failedProcess = -1;
    bool left = false;
    std::vector<bool> doneFrom;
    std::vector<InitToken> initTokens;  // arrived and not yet awaited

    void sendFrame(int destination, cMemCommBuffer& frame);
    void sendToAll(int kind);
    void handleFrame(int source, const std::vector<char>& bytes);
    void receiveMessage(cMemCommBuffer& frame);
    bool receiveOne(bool blocking);
    void updateSafeTime();
    void sendPromises(SimTime base, bool onlyIfAdvanced);
    void updatePromisesDue();
    WaitReport currentState() const;
    void reportWaiting();
    void waitReportArrived(int source, const WaitReport& report);
    void startProbeIfAllWait();
    void probeReplyArrived(int source, int round, const WaitReport& reply);
    void everyoneWaits(SimTime earliestEvent);
    void moveUpTo(SimTime earliestEvent);
    std::optional<InitToken> queuedInitToken(int stage, bool stageEnd);
    static void packReport(cMemCommBuffer& frame, const WaitReport& report);
    static WaitReport unpackReport(cMemCommBuffer& frame);

  public:
    explicit cNullMessageProtocol(cParsimCommunications& communications);
    cNullMessageProtocol(const cNullMessageProtocol&) = delete;
    cNullMessageProtocol& operator=(const cNullMessageProtocol&) = delete;

    // parsim-nullmessageprotocol-laziness, 0..1: the share of a link's
    // lookahead by which a promise must have grown before it goes out
    // while the process runs events (a waiting process always sends it).
    void setLaziness(double share) { laziness = share; }
    // Once the network is built and before it is initialised.
    void startRun(cSimulation& simulation, const Partitioning& partitions);
    // The next event that is safe to run, waiting for the others as long as
    // needed; none when the run has no more events anywhere. Throws
    // cTerminationException when another process ended the run, and
    // cRemoteErrorException when another one failed.
    cEvent *takeNextEvent();
    void processOutgoingMessage(cMessage *msg) override;
    // To one process, or (stageEnd) to every other one.
    void sendInitToken(int destination, const InitToken& token);
    void announceStageEnd(const InitToken& token);
    // Waits for the token of the stage; messages that arrive meanwhile are
    // scheduled. Throws cRemoteErrorException when another process failed.
    InitToken awaitInitToken(int stage, bool stageEnd);
    // The stage's next token (not its end) if it has arrived; does not wait.
    std::optional<InitToken> arrivedInitToken(int stage);
    // The run ended here (time limit, endSimulation()) with this reason.
    void endedHere(const std::string& reason);
    // The run failed here. After leaving the run, the others learn it when
    // they agree on the end of finish() (ParallelRun::agreeOnFinish).
    void failedHere();
    // Waits for the last frame of every other process; afterwards nobody
    // sends anything more.
    void leaveRun();
    // The process whose error stopped the run; -1 when none did.
    int getFailedProcess() const { return failedProcess; }
};

}  // namespace parsim
}  // namespace omnetpp

#endif
