// The served run of the server's tests.
#include "servedrun.h"

#include "servicelayer.h"

using namespace omnetpp::webenv;

ServedRun::ServedRun(const std::string& resultsFolder) : run(serviceLayerDescriptions(), serviceLayerIni())
{
    run.build();
    controller = std::make_unique<SimulationController>(run.run(), stream);
    server = std::make_unique<WebServer>(*controller, stream);
    if (!resultsFolder.empty())
        server->showResultsOf(resultsFolder);
    server->start(0);
    simulationThread = std::thread([this] { controller->serve(); });
    std::string url = server->url();  // http://127.0.0.1:<port>/<token>/
    size_t colon = url.rfind(':'), slash = url.find('/', colon);
    serverPort = std::stoi(url.substr(colon + 1, slash - colon - 1));
    tokenPrefix = url.substr(slash);
}

ServedRun::~ServedRun()
{
    controller
        ->post([this] {
            controller->quit();
            return Reply{};
        })
        .wait();
    simulationThread.join();
    server->stop();
}
