// The controlled service layer (controlledrun.h) served on the loopback
// interface, as the server's tests meet it: started on construction, quit
// and stopped on destruction.
#ifndef QUIBRIX_TESTS_WEBENV_SERVEDRUN_H
#define QUIBRIX_TESTS_WEBENV_SERVEDRUN_H

#include <memory>
#include <string>

#include "controlledrun.h"
#include "webenv/webserver.h"

class ServedRun
{
  public:
    // `resultsFolder`: the folder of the results view; empty: no results view.
    explicit ServedRun(const std::string& resultsFolder = "", const std::string& ini = "");
    ~ServedRun();
    ServedRun(const ServedRun&) = delete;
    ServedRun& operator=(const ServedRun&) = delete;

    int port() const { return serverPort; }
    // "/<token>/", which every path of the server begins with.
    const std::string& prefix() const { return tokenPrefix; }
    omnetpp::cSimulation& simulation() { return run->controller().simulation(); }
    omnetpp::webenv::WebServer& webServer() { return *server; }

  private:
    std::unique_ptr<ControlledRun> run;
    std::unique_ptr<omnetpp::webenv::WebServer> server;
    int serverPort = 0;
    std::string tokenPrefix;
};

#endif
