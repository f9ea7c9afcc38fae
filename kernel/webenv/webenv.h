// The browser environment, "Webenv": runs the first run that the command
// line selects, with a web server that shows it to a page and lets the
// page drive it (see webserver.h, simulationcontroller.h), and then the
// runs the page sets up in its place (see runmaker.h). The simulation
// stays on the thread that called run(); the kernel's notifications become
// stream records there.
#ifndef OMNETPP_WEBENV_WEBENV_H
#define OMNETPP_WEBENV_WEBENV_H

#include <memory>
#include <string>

#include "envir/envirbase.h"
#include "webenv/eventstream.h"
#include "envir/userinterface.h"

namespace omnetpp {

namespace config {
class RunConfiguration;
}

namespace webenv {

class RunMaker;
class SimulationController;
struct ShownRun;

class WebEnv : public envir::EnvirBase, public envir::UserInterface
{
  public:
    WebEnv() { wantsMessageEvents = true; }

    int run(const envir::CommandLine& commandLine, const config::Configuration& configuration,
            const ned::NedTypeRegistry& registry) override;

    void simulationEvent(cEvent *event) override;
    void endSend(cMessage *msg) override;
    void bubble(cComponent *component, const char *text) override;
    void log(cLogEntry *entry) override;
    bool isGUI() const override { return true; }
    bool isExpressMode() const override;

  private:
    int serveRuns(const RunMaker& maker, std::unique_ptr<ShownRun> first, int port);
    const cModule *network() const;

    EventStream stream;
    SimulationController *controller = nullptr;
};

// The port from webenv-port (0, any free port, when unset); throws
// ConfigError for a webenv-address other than the loopback address, the
// only one the server listens on.
int webenvPort(const config::RunConfiguration& run);

}  // namespace webenv
}  // namespace omnetpp

#endif
