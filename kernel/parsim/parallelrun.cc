// Setting a parallel run up from its options.
#include "parsim/parallelrun.h"

#include <exception>
#include <stdexcept>

#include "config/configerror.h"
#include "omnetpp/csimulation.h"
#include "config/runconfiguration.h"
#include "parsim/generatorstate.h"
#include "parsim/initializationchain.h"
#include "parsim/scalarfilemerge.h"
#include "parsim/vectorfilemerge.h"

namespace omnetpp {
namespace parsim {

namespace {
config::SourceLocation whereSet(const config::RunConfiguration& run, const char *option)
{
    std::optional<config::SourceLocation> where = run.locationOf(option);
    if (!where)
        where = run.locationOf("parallel-simulation");
    return where ? *where : config::SourceLocation{"configuration", 0};
}
}  // namespace

// The initialisers rely on the order in which the class declares its members: communications comes
// first, because the partitioning takes its process numbers from it and the protocol keeps working
// through it.
ParallelRun::ParallelRun(const config::RunConfiguration& run, std::unique_ptr<cParsimCommunications> comm)
    : communications(std::move(comm)), partitioning(run, communications->getNumPartitions(), communications->getProcId()),
      protocol(*communications)
{
    applyOptions(run);
}

// The framework's other parsim options, so that users' ini files carry over.
void ParallelRun::applyOptions(const config::RunConfiguration& run)
{
    double laziness = run.getDouble("parsim-nullmessageprotocol-laziness").value_or(0.5);
    // Written as a negated range test so that a NaN is refused too: every comparison with NaN is
    // false, which makes the negation true. Both 0 and 1 are accepted.
    if (!(laziness >= 0 && laziness <= 1))
        throw config::ConfigError(whereSet(run, "parsim-nullmessageprotocol-laziness"),
                                  "parsim-nullmessageprotocol-laziness must be between 0 and 1 (a share of the lookahead)");
    protocol.setLaziness(laziness);
    // Only a check: the number of processes comes from the communications, and the option can
    // merely contradict it. Unset, it is not looked at; with 4 in the configuration and 3
    // processes started, the run ends here.
    if (std::optional<long long> expected = run.getInt("parsim-num-partitions"); expected && *expected != getNumPartitions())
        throw config::ConfigError(whereSet(run, "parsim-num-partitions"), "parsim-num-partitions is " + std::to_string(*expected) +
                                                                              ", but the run has " + std::to_string(getNumPartitions()) +
                                                                              " processes (mpirun -np " +
                                                                              std::to_string(getNumPartitions()) + ")");
    const std::pair<const char *, const char *> withoutEffect[] = {
        {"parsim-debug", "the parallel simulation writes no debug log"},
        {"parsim-mpicommunications-mpibuffer", "frames are sent without blocking, so no MPI buffer is attached"},
        {"parsim-idealsimulationprotocol-tablefile", "only cNullMessageProtocol is available"},
        {"parsim-filecommunications-prefix", "only cMPICommunications is available"},
        {"parsim-filecommunications-read-prefix", "only cMPICommunications is available"},
        {"parsim-filecommunications-preserve-read", "only cMPICommunications is available"},
        {"parsim-namedpipecommunications-prefix", "only cMPICommunications is available"},
    };
    // Options without effect are gathered as notes and do not stop the run; optionNotes() hands
    // them out.
    for (const auto& [option, why] : withoutEffect)
        if (run.isSet(option))
            notes.push_back(std::string(option) + " has no effect: " + why);
}

namespace {
// What makes a parallel run impossible whatever its processes: found
// before MPI starts.
void checkRequest(const config::RunConfiguration& run)
{
    // A fingerprint is of the whole run's events, and each process sees only its own.
    if (run.isSet("fingerprint"))
        throw config::ConfigError(whereSet(run, "fingerprint"), "fingerprint verification is not available in a parallel run "
                                                                "(each process sees only its own events): verify the run "
                                                                "with --parallel-simulation=false");
    std::string synchronization = run.getString("parsim-synchronization-class").value_or("");
    if (synchronization != "cNullMessageProtocol")
        throw config::ConfigError(whereSet(run, "parsim-synchronization-class"),
                                  "unknown parsim-synchronization-class \"" + synchronization + "\" (available: cNullMessageProtocol)");
    if (std::string why = checkCLibrary(); !why.empty())
        throw config::ConfigError(whereSet(run, "parallel-simulation"), why);
}
}  // namespace

std::unique_ptr<ParallelRun> ParallelRun::createIfRequested(const config::RunConfiguration& run)
{
    if (!run.getBool("parallel-simulation").value_or(false))
        return nullptr;
    checkRequest(run);
    // An std::invalid_argument thrown while the communications or the run are created becomes a
    // ConfigError at the line of parsim-communications-class, so the user sees where to look.
    try {
        std::unique_ptr<cParsimCommunications> comm = createCommunications(run.getString("parsim-communications-class").value_or(""));
        return std::unique_ptr<ParallelRun>(new ParallelRun(run, std::move(comm)));
    }
    catch (const std::invalid_argument& e) {
        throw config::ConfigError(whereSet(run, "parsim-communications-class"), e.what());
    }
}

// Opens communications of its own just for one broadcast and closes them on return. The broadcast
// needs every process to take part, so all of them have to call this at the same point of their
// start.
std::optional<config::RunStamp> ParallelRun::sharedStamp(const config::RunConfiguration& run)
{
    if (!run.getBool("parallel-simulation").value_or(false))
        return std::nullopt;
    std::unique_ptr<cParsimCommunications> comm;
    try {
        checkRequest(run);
        comm = createCommunications(run.getString("parsim-communications-class").value_or(""));
    }
    catch (const std::exception&) {
        return std::nullopt;  // createIfRequested reports it
    }
    config::RunStamp own = config::RunStamp::now();
    // The process id goes first because it holds no blank: the receiver splits at the first blank,
    // and whatever blanks the date and time contain stay in the second part. Process 0 reads its
    // own text back the same way.
    std::string text = std::to_string(own.processId) + " " + own.dateTime;
    std::vector<char> first = comm->broadcastFromFirst(std::vector<char>(text.begin(), text.end()));
    std::string received(first.begin(), first.end());
    size_t blank = received.find(' ');
    return config::RunStamp{received.substr(blank + 1), std::stol(received.substr(0, blank))};
}

void ParallelRun::networkBuilt(cSimulation& sim)
{
    // The partitioning goes first: its walk over the network fills in the lookaheads, and the
    // protocol is started with that partitioning.
    partitioning.networkBuilt(sim.getSystemModule());
    protocol.startRun(sim, partitioning);
}

void ParallelRun::setUpFailed()
{
    protocol.failedHere();
    protocol.leaveRun();
}

void ParallelRun::initializeNetwork(cSimulation& sim)
{
    InitializationChain chain(sim, partitioning, protocol, getProcId());
    try {
        // The chain lives only for this call. A cRuntimeError passes on unchanged, keeping its
        // type; other standard exceptions are turned into one, with "%s" so that a percent sign in
        // the message is not read as a format.
        sim.callInitialize(&chain);
    }
    catch (const cRuntimeError&) {
        throw;
    }
    catch (const std::exception& e) {
        // Reported as an error of the run, so that the other processes,
        // which may be waiting for this one, learn of it and stop.
        throw cRuntimeError("%s", e.what());
    }
}

void ParallelRun::agreeOnFinish(bool succeeded)
{
    // A negative result means that no process failed. A process that failed itself does not throw
    // here, since it has its own error to report; only those that succeeded learn of the other's
    // failure by the exception.
    int failed = communications->firstFailed(!succeeded);
    if (succeeded && failed >= 0)
        throw cRemoteErrorException(failed);
}

// Both merges run in every process whatever process 0's writing does, so
// that a merge process 0 cannot write leaves nobody waiting; then all agree
// on how the run ended.
void ParallelRun::mergeResultFiles(const ScalarFilePart& ownScalars, const MergedScalarFile& scalars, const ResultFileNames& vectors,
                                   cModule *network)
{
    // The first local error is kept instead of thrown at once, so that this process still joins
    // the gathering and the agreement below, which the others take part in too. It is rethrown
    // only after that.
    std::exception_ptr failure;
    try {
        mergeScalarFiles(*communications, ownScalars, scalars);
    }
    catch (const cRemoteErrorException&) {
        // the process that failed reports it, and agreeOnFinish tells
    }
    catch (...) {
        failure = std::current_exception();
    }
    GatheredBytes parts = communications->gatherToFirst(readWholeFile(vectors.own));
    if (getProcId() == 0 && !failure) {
        try {
            writeMergedVectorFile(parts, vectors.merged, scalars.header, network);
        }
        catch (...) {
            failure = std::current_exception();
        }
    }
    agreeOnFinish(!failure);
    if (failure)
        std::rethrow_exception(failure);
}

}  // namespace parsim
}  // namespace omnetpp
