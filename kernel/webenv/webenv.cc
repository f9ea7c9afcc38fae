// The browser environment.
#include "webenv/webenv.h"

#include <cstdio>

#include "omnetpp/cevent.h"
#include "omnetpp/cexception.h"
#include "omnetpp/cmessage.h"
#include "omnetpp/cmodule.h"
#include "config/configerror.h"
#include "config/configuration.h"
#include "omnetpp/csimulation.h"
#include "envir/runselection.h"
#include "webenv/nedreloader.h"
#include "webenv/runmaker.h"
#include "webenv/simulationcontroller.h"
#include "envir/simulationrun.h"
#include "webenv/streamrecords.h"
#include "webenv/webserver.h"

namespace omnetpp {
namespace webenv {

namespace {
envir::UserInterfaceRegistration registration("Webenv",
                                              []() -> std::unique_ptr<envir::UserInterface> { return std::make_unique<WebEnv>(); });

std::string resultFolderOf(const config::RunConfiguration& run) { return run.getString("result-dir").value_or("results"); }
}  // namespace

int webenvPort(const config::RunConfiguration& run)
{
    std::string address = run.getString("webenv-address").value_or("127.0.0.1");
    if (address != "127.0.0.1" && address != "localhost") {
        auto where = run.locationOf("webenv-address");
        throw config::ConfigError(where ? *where : config::SourceLocation{config::COMMAND_LINE, 0},
                                  "webenv-address: the server listens on the loopback address 127.0.0.1 only, not " + address);
    }
    int64_t port = run.getInt("webenv-port").value_or(0);
    if (port < 0 || port > 65535) {
        auto where = run.locationOf("webenv-port");
        throw config::ConfigError(where ? *where : config::SourceLocation{config::COMMAND_LINE, 0}, "webenv-port: not a port number");
    }
    return static_cast<int>(port);
}

int WebEnv::run(const envir::CommandLine& commandLine, const config::Configuration& configuration, const ned::NedTypeRegistry& registry)
{
    envir::RunSelection selection = envir::selectRuns(commandLine, configuration);
    const std::vector<int>& runs = selection.runNumbers;
    if (runs.empty())
        throw config::ConfigError(config::SourceLocation{config::COMMAND_LINE, 0}, "no run selected");
    if (runs.size() > 1)
        std::printf("Showing run #%d, the first of the %zu selected runs\n", runs.front(), runs.size());
    // The NED files were loaded for the first run of the configuration the command line selects.
    NedReloader types([&commandLine](const config::RunConfiguration& run) { return commandLine.nedFoldersOf(run); }, registry,
                      commandLine.nedFoldersOf(configuration.activate(selection.configName, 0)));
    RunMaker maker(
        *this, [&types](const config::RunConfiguration& run) { return types.typesFor(run); }, configuration);
    config::RunConfiguration run = maker.choose(selection.configName, runs.front());
    int port = webenvPort(run);
    NedTypes first = maker.typesFor(run);
    return serveRuns(maker, maker.build(std::move(run), std::move(first)), port);
}

int WebEnv::serveRuns(const RunMaker& maker, std::unique_ptr<ShownRun> first, int port)
{
    std::string results = resultFolderOf(first->configuration);
    SimulationController running(maker, std::move(first), stream);
    WebServer server(running, stream);
    server.showResultsOf(results);
    // The results view follows the run shown to its result-dir.
    running.setSetUpListener([&server](const config::RunConfiguration& run) { server.showResultsOf(resultFolderOf(run)); });
    server.start(port);
    std::printf("Webenv: open %s in a browser on this machine (quit from the page)\n", server.url().c_str());
    std::fflush(stdout);
    controller = &running;
    running.serve();
    controller = nullptr;
    server.stop();
    return running.endedWithError() ? 1 : 0;
}

const cModule *WebEnv::network() const
{
    cSimulation *sim = cSimulation::getActiveSimulation();
    return sim ? sim->getSystemModule() : nullptr;
}

bool WebEnv::isExpressMode() const { return controller && controller->isExpress(); }

void WebEnv::simulationEvent(cEvent *event)
{
    EnvirBase::simulationEvent(event);
    if (!controller || !controller->showsLog())
        return;
    cSimulation *sim = cSimulation::getActiveSimulation();
    stream.publish(eventRecord(network(), event, sim->getEventNumber(), sim->getSimTime()));
}

void WebEnv::endSend(cMessage *msg)
{
    EnvirBase::endSend(msg);
    if (!controller || !msg->getSenderGate())
        return;
    controller->queryRoads().sent(*cSimulation::getActiveSimulation(), *msg);
    if (!controller->animates())
        return;
    controller->noteShown();
    stream.publish(sendRecord(network(), msg));
}

void WebEnv::bubble(cComponent *component, const char *text)
{
    EnvirBase::bubble(component, text);
    if (!controller)
        return;
    controller->queryRoads().bubble(*cSimulation::getActiveSimulation(), *component, text);
    if (!controller->animates())
        return;
    controller->noteShown();
    stream.publish(bubbleRecord(network(), component, text));
}

void WebEnv::log(cLogEntry *entry)
{
    EnvirBase::log(entry);
    if (controller && controller->showsLog())
        stream.publish(logRecord(network(), *entry, cSimulation::getActiveSimulation()->getEventNumber()));
}

}  // namespace webenv
}  // namespace omnetpp
