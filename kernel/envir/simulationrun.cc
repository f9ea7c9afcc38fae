// Setting a run up and finishing it.
#include "envir/simulationrun.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "omnetpp/ccomponent.h"
#include "envir/envirbase.h"
#include "envir/eventlogrecorder.h"
#include "envir/fingerprint.h"
#include "omnetpp/cmessage.h"
#include "omnetpp/cmodule.h"
#include "config/configerror.h"
#include "config/patternmatcher.h"
#include "envir/configparametersource.h"
#include "omnetpp/crng.h"
#include "omnetpp/csimulation.h"
#include "ned/nederror.h"
#include "ned/builder/networkbuilder.h"
#include "envir/resultfiles.h"
#include "envir/resultrecorder.h"
#include "parsim/parallelrun.h"

namespace omnetpp {
namespace envir {

SimulationRun::SimulationRun(EnvirBase& env, const ned::NedTypeRegistry& types, const config::RunConfiguration& runConfiguration)
    : environment(env), registry(types), run(runConfiguration), parallel(parsim::ParallelRun::createIfRequested(runConfiguration)),
      environmentWantedMessageEvents(env.wantsMessageEvents)
{
    environment.setCurrentRun(this);
}

SimulationRun::~SimulationRun()
{
    // What tearing down deletes is no event of the run: the event log is complete.
    environment.setCurrentRun(nullptr);
    if (sim) {
        cSimulation::setActiveSimulation(sim.get());
        sim->deleteNetwork();
        sim.reset();
        cSimulation::setActiveSimulation(nullptr);
    }
    if (eventLog)
        eventLog->close();
    environment.wantsMessageEvents = environmentWantedMessageEvents;
}

void SimulationRun::endParallelRun() { parallel.reset(); }

std::string SimulationRun::networkName() const { return run.network(); }

void SimulationRun::buildNetwork(const std::string& logLevelOption)
{
    std::string network = run.network();
    if (network.empty())
        throw config::ConfigError(config::SourceLocation{"configuration", 0},
                                  "no network specified: set the option 'network' in the [General] or [Config " + run.configName() +
                                      "] section");
    if (run.getBool("record-eventlog").value_or(false)) {
        std::string path = run.getString("eventlog-file").value_or("");
        eventLog = std::make_unique<EventLogRecorder>(run, parallel ? partitionFilePath(path, parallel->getProcId()) : path);
        environment.wantsMessageEvents = true;
    }
    if (std::optional<std::string> expected = run.getString("fingerprint"))
        fingerprint = std::make_unique<Fingerprint>(*expected, run.getString("fingerprint-ingredients").value_or("tplx"),
                                                    run.locationOf("fingerprint").value_or(config::SourceLocation{}));
    sim = std::make_unique<cSimulation>(&environment);
    cSimulation::setActiveSimulation(sim.get());
    cMessage::resetMessageCounters();
    int numRngs = static_cast<int>(run.getInt("num-rngs").value_or(1));
    int seedSet = static_cast<int>(run.getInt("seed-set").value_or(run.runNumber()));
    sim->setupRNGs(numRngs, seedSet);
    applyExplicitSeeds(numRngs);

    if (eventLog)
        eventLog->simulationBegin();
    ConfigParameterSource parameters(run);
    ned::NetworkBuilder builder(registry, *sim, &parameters);
    if (parallel) {
        builder.setConnectionObserver(parallel->connectionObserver());
        builder.setModulePlacement(parallel->modulePlacement());
    }
    try {
        builder.build(network);
        applyLogLevels(logLevelOption);
        if (parallel)
            parallel->networkBuilt(*sim);
    }
    catch (const cRuntimeError&) {
        throw;  // the environment tells the other processes
    }
    catch (...) {
        // A process builds only its own modules' parameters, so it may
        // meet an error the others do not.
        if (parallel)
            parallel->setUpFailed();
        throw;
    }
    results = std::make_unique<ResultRecorder>(run, parallel ? parallel->getProcId() : -1);
    results->attach(sim->getSystemModule(), *builder.getResources());

    if (std::optional<config::TimeValue> limit = run.getTime("sim-time-limit"))
        timeLimit = SimTime::parse(limit->secondsText.c_str());
    if (std::optional<config::TimeValue> cpuLimit = run.getTime("cpu-time-limit"))
        cpuTimeLimit = cpuLimit->seconds;
    if (std::optional<config::TimeValue> realLimit = run.getTime("real-time-limit"))
        realTimeLimit = realLimit->seconds;
}

// seed-N-mt gives generator N a seed of its own instead of the one the seed
// set derives; naming a generator the run does not have is a mistake.
void SimulationRun::applyExplicitSeeds(int numRngs)
{
    for (const auto& [key, value] : run.configEntries()) {
        int k;
        char rest;
        if (std::sscanf(key.c_str(), "seed-%d-mt%c", &k, &rest) != 1)
            continue;
        config::SourceLocation where = run.locationOf(key).value_or(config::SourceLocation{"configuration", 0});
        if (k < 0 || k >= numRngs)
            throw config::ConfigError(where, key + ": there is no random number generator " + std::to_string(k) + " (num-rngs is " +
                                                 std::to_string(numRngs) + ")");
        long long seed = *run.getInt(key);
        if (seed < 0 || seed > UINT32_MAX)
            throw config::ConfigError(where, key + ": the seed " + std::to_string(seed) + " is not in 0.." + std::to_string(UINT32_MAX));
        sim->getRNG(k)->seed(static_cast<uint32_t>(seed));
    }
}

void SimulationRun::initialize()
{
    if (parallel)
        parallel->initializeNetwork(*sim);
    else
        sim->callInitialize();
    if (timeLimit)
        sim->scheduleEndOfSimulation(*timeLimit);
}

namespace {

void setLogLevelBelow(cModule *top, int level)
{
    std::vector<cModule *> stack{top};
    while (!stack.empty()) {
        cModule *module = stack.back();
        stack.pop_back();
        module->setLogLevel(level);
        for (int i = 0; i < module->getNumSubmodules(); ++i)
            stack.push_back(module->getSubmoduleAt(i));
    }
}

}  // namespace

// Paths are built top-down in one buffer: asking each of a million modules
// for its full path would walk up to the network and allocate every time.
void SimulationRun::applyLogLevels(const std::string& logLevelOption)
{
    cModule *network = sim->getSystemModule();
    // Without entries for some modules, or when the first entry looked at is
    // for all of them ("**.cmdenv-log-level = off"), every module has the
    // network's level and no module's path need be matched.
    std::vector<const config::PatternMatcher *> patterns = run.objectPatterns(logLevelOption);
    if (patterns.empty() || patterns.front()->pattern() == "**") {
        if (std::optional<config::LogLevel> level = run.getObjectLogLevel(network->getFullName(), logLevelOption))
            setLogLevelBelow(network, static_cast<int>(LOGLEVEL_OFF) - static_cast<int>(*level));
        return;
    }
    std::string path = network->getFullName();
    applyLogLevelsBelow(network, path, logLevelOption);
}

// `path` is the module's full path; it is extended for each submodule in
// turn and given back as it came.
void SimulationRun::applyLogLevelsBelow(cModule *module, std::string& path, const std::string& logLevelOption)
{
    if (std::optional<config::LogLevel> level = run.getObjectLogLevel(path, logLevelOption))
        module->setLogLevel(static_cast<int>(LOGLEVEL_OFF) - static_cast<int>(*level));
    size_t length = path.size();
    for (int i = 0; i < module->getNumSubmodules(); ++i) {
        cModule *sub = module->getSubmoduleAt(i);
        path.append(".").append(sub->getFullName());
        applyLogLevelsBelow(sub, path, logLevelOption);
        path.resize(length);
    }
}

void SimulationRun::finish()
{
    try {
        sim->callFinish();
        results->finish();
    }
    catch (...) {
        if (parallel)
            parallel->agreeOnFinish(false);
        throw;
    }
    if (parallel) {
        parallel->agreeOnFinish(true);
        results::RunHeader header = runHeaderOf(run);
        parallel->mergeResultFiles(
            {results->scalarFilePath(), *results->scalarFilePlaces()},
            {run.getString("output-scalar-file").value_or(""), header, run.getBool("output-scalar-file-append").value_or(false)},
            {results->vectorFilePath(), run.getString("output-vector-file").value_or("")}, sim->getSystemModule());
    }
    if (eventLog)
        eventLog->simulationEnd(false, std::string());
}

void SimulationRun::endWithError(const std::string& message)
{
    if (eventLog)
        eventLog->simulationEnd(true, message);
}

}  // namespace envir
}  // namespace omnetpp
