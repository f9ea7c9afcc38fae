// The HTTP side of the browser environment: the page, the data it asks
// for, the commands it gives and the stream of the run, all under the
// run's token, on the loopback interface only. Handlers never touch the
// simulation themselves: they hand tasks to the controller and wait.
#ifndef OMNETPP_WEBENV_WEBSERVER_H
#define OMNETPP_WEBENV_WEBSERVER_H

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "webenv/shownresultfolder.h"

namespace httplib {
class Server;
}

namespace omnetpp {
namespace webenv {

class EventStream;
class RequestGuard;
class SimulationController;

class WebServer
{
  public:
    WebServer(SimulationController& controller, EventStream& stream);
    ~WebServer();
    WebServer(const WebServer&) = delete;
    WebServer& operator=(const WebServer&) = delete;

    // Listens on 127.0.0.1 at `wantedPort` (0: any free one) and serves on a
    // thread of its own; throws std::runtime_error when it cannot listen.
    void start(int wantedPort);
    // The results view reads the result files in this folder (the run's
    // result-dir); at any time, also while pages read results: requests
    // begun after the call read the new folder, and the page, seeing the
    // folder change in a reply, reads its file list again. Empty: no
    // results folder.
    void showResultsOf(const std::string& folder) { resultsFolder.show(folder); }
    void stop();
    // The address to open, token included.
    std::string url() const;

  private:
    void addRoutes();
    void addCommandRoutes();
    void addPageRoutes();
    void addStreamRoute();

    SimulationController& controller;
    EventStream& stream;
    std::unique_ptr<httplib::Server> server;
    std::unique_ptr<RequestGuard> guard;
    std::string token;
    ShownResultFolder resultsFolder;
    int port = 0;
    std::atomic<int> openStreams{0};
    std::thread thread;
};

}  // namespace webenv
}  // namespace omnetpp

#endif
