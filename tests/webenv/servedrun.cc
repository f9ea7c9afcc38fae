// The served run of the server's tests.
#include "servedrun.h"

#include "servicelayer.h"

using namespace omnetpp::webenv;

ServedRun::ServedRun(const std::string& resultsFolder, const std::string& ini)
    : run(std::make_unique<ControlledRun>(ini.empty() ? serviceLayerIni() : ini))
{
    server = std::make_unique<WebServer>(run->controller(), run->stream());
    if (!resultsFolder.empty())
        server->showResultsOf(resultsFolder);
    server->start(0);
    std::string url = server->url();  // http://127.0.0.1:<port>/<token>/
    size_t colon = url.rfind(':'), slash = url.find('/', colon);
    serverPort = std::stoi(url.substr(colon + 1, slash - colon - 1));
    tokenPrefix = url.substr(slash);
}

ServedRun::~ServedRun()
{
    run->onSimulationThread([this] { run->controller().quit(); });
    run->join();
    server->stop();
}
