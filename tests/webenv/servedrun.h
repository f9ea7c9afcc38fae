// The small service layer (servicelayer.h) run by its controller on a
// thread of its own and served on the loopback interface, as the server's
// tests meet it: built and started on construction, quit and stopped on
// destruction.
#ifndef QUIBRIX_TESTS_WEBENV_SERVEDRUN_H
#define QUIBRIX_TESTS_WEBENV_SERVEDRUN_H

#include <memory>
#include <string>
#include <thread>

#include "testing/nedtestrun.h"
#include "webenv/eventstream.h"
#include "webenv/simulationcontroller.h"
#include "webenv/webserver.h"

class ServedRun
{
  public:
    // `resultsFolder`: the folder of the results view; empty: no results view.
    explicit ServedRun(const std::string& resultsFolder = "");
    ~ServedRun();
    ServedRun(const ServedRun&) = delete;
    ServedRun& operator=(const ServedRun&) = delete;

    int port() const { return serverPort; }
    // "/<token>/", which every path of the server begins with.
    const std::string& prefix() const { return tokenPrefix; }
    omnetpp::cSimulation& simulation() { return run.simulation(); }
    omnetpp::webenv::WebServer& webServer() { return *server; }

  private:
    omnetpp::testing::NedTestRun run;
    omnetpp::webenv::EventStream stream;
    std::unique_ptr<omnetpp::webenv::SimulationController> controller;
    std::unique_ptr<omnetpp::webenv::WebServer> server;
    std::thread simulationThread;
    int serverPort = 0;
    std::string tokenPrefix;
};

#endif
