// The run fixture and its forwarding environment.
#include "recordedrun.h"

#include <algorithm>
#include <filesystem>

#include "ned/builder/networkbuilder.h"

using namespace omnetpp;

namespace {

// Every parameter of the test networks has its value in the description.
class DescriptionValuesOnly : public ned::ParameterSource
{
  public:
    const ned::ParameterAssignment *findParameter(const std::string&, const std::string&) const override { return nullptr; }
    std::vector<const ned::ParameterAssignment *> candidatesFor(const std::string&) const override { return {}; }
    std::vector<int> rngMapping(const std::string&) const override { return {}; }
};

}  // namespace

// What a user interface does with the notifications: results to the result
// recorder, everything else to the event log while it is open.
class ForwardingEnvir : public cEnvir
{
  public:
    envir::ResultRecorder *results = nullptr;
    envir::EventLogRecorder *eventLog = nullptr;

    void recordScalar(cComponent *c, const char *name, double value, const std::map<std::string, std::string> *attributes) override
    {
        results->recordScalar(c, name, value, attributes);
    }
    void componentInitBegin(cComponent *c, int stage) override
    {
        if (eventLog)
            eventLog->componentInitBegin(c, stage);
    }
    void simulationEvent(cEvent *e) override
    {
        if (eventLog)
            eventLog->simulationEvent(e);
    }
    void messageScheduled(cMessage *m) override
    {
        if (eventLog)
            eventLog->messageScheduled(m);
    }
    void messageCancelled(cMessage *m) override
    {
        if (eventLog)
            eventLog->messageCancelled(m);
    }
    void beginSend(cMessage *m) override
    {
        if (eventLog)
            eventLog->beginSend(m);
    }
    void messageSendHop(cMessage *m, cGate *g, SimTime d, bool discard) override
    {
        if (eventLog)
            eventLog->messageSendHop(m, g, d, discard);
    }
    void endSend(cMessage *m) override
    {
        if (eventLog)
            eventLog->endSend(m);
    }
    void messageCreated(cMessage *m) override
    {
        if (eventLog)
            eventLog->messageCreated(m);
    }
    void messageCloned(const cMessage *o, cMessage *c) override
    {
        if (eventLog)
            eventLog->messageCloned(o, c);
    }
    void messageDeleted(cMessage *m) override
    {
        if (eventLog)
            eventLog->messageDeleted(m);
    }
    void moduleCreated(cModule *m) override
    {
        if (eventLog)
            eventLog->moduleCreated(m);
    }
    void connectionCreated(cGate *g) override
    {
        if (eventLog)
            eventLog->connectionCreated(g);
    }
    void bubble(cComponent *c, const char *text) override
    {
        if (eventLog)
            eventLog->bubble(c, text);
    }
    void log(cLogEntry *entry) override
    {
        if (eventLog)
            eventLog->log(entry);
    }
};

RecordedRun::RecordedRun(const std::string& ned, const std::string& ini) : envir_(std::make_unique<ForwardingEnvir>())
{
    types_.loadText(ned, "test.ned");
    config::Configuration configuration;
    configuration.loadText("[General]\nnetwork = Net\nresult-dir = \"" + folder_.path("results") + "\"\n" + ini, "test.ini");
    config_ = std::make_unique<config::RunConfiguration>(configuration.activate("General", 0));
}

RecordedRun::~RecordedRun()
{
    if (!sim_)
        return;
    cSimulation::setActiveSimulation(sim_.get());
    sim_->deleteNetwork();
    sim_.reset();
    cSimulation::setActiveSimulation(nullptr);
}

void RecordedRun::setUp()
{
    results_ = std::make_unique<envir::ResultRecorder>(*config_);
    envir_->results = results_.get();
    if (config_->getBool("record-eventlog").value_or(false)) {
        eventLog_ = std::make_unique<envir::EventLogRecorder>(*config_, eventLogFile());
        envir_->eventLog = eventLog_.get();
        envir_->wantsMessageEvents = true;
        eventLog_->simulationBegin();
    }
    sim_ = std::make_unique<cSimulation>(envir_.get());
    cSimulation::setActiveSimulation(sim_.get());
    cMessage::resetMessageCounters();
    sim_->setupRNGs(1, 0);
    DescriptionValuesOnly parameters;
    ned::NetworkBuilder builder(types_, *sim_, &parameters);
    builder.build(config_->network());
    results_->attach(sim_->getSystemModule(), *builder.getResources());
}

void RecordedRun::runToEnd()
{
    sim_->callInitialize();
    endReason_ = sim_->run();
    sim_->callFinish();
    results_->finish();
    if (eventLog_) {
        eventLog_->simulationEnd(false, endReason_);
        eventLog_->close();
        // Tearing the network down deletes messages after the log's end.
        envir_->eventLog = nullptr;
    }
}

void RecordedRun::run()
{
    setUp();
    runToEnd();
}

cModule *RecordedRun::module(const char *path) const { return sim_->getModuleByPath(path); }

std::string RecordedRun::scalarFile() const { return *config_->getString("output-scalar-file"); }
std::string RecordedRun::vectorFile() const { return *config_->getString("output-vector-file"); }
std::string RecordedRun::eventLogFile() const { return *config_->getString("eventlog-file"); }

std::vector<std::string> RecordedRun::resultLines(const std::string& path)
{
    std::vector<std::string> lines = readLines(path);
    auto blank = std::find(lines.begin(), lines.end(), "");
    return std::vector<std::string>(blank == lines.end() ? lines.end() : blank + 1, lines.end());
}

bool RecordedRun::folderIsEmpty() const
{
    const std::string results = folder_.path("results");
    return !std::filesystem::exists(results) || std::filesystem::is_empty(results);
}
