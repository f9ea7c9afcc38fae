// The web server's routes.
#include "webenv/webserver.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <stdexcept>
#include <thread>
#include <vector>

#include <httplib.h>
#include <sys/socket.h>

#include "omnetpp/cmodule.h"
#include "omnetpp/csimulation.h"
#include "webenv/eventstream.h"
#include "webenv/jsonwriter.h"
#include "webenv/channelinspector.h"
#include "webenv/messageinspector.h"
#include "webenv/modulefinder.h"
#include "webenv/moduleinspector.h"
#include "webenv/networkdescription.h"
#include "webenv/pageassets.h"
#include "webenv/requestguard.h"
#include "webenv/resultsapi.h"
#include "webenv/runchoices.h"
#include "webenv/scheduledevents.h"
#include "webenv/simulationcontroller.h"
#include "webenv/streamrecords.h"

namespace omnetpp {
namespace webenv {

namespace {
constexpr int SCHEDULED_EVENTS_SHOWN = 200;
constexpr int RUNS_PER_REPLY = 100;  // of a configuration's runs, in the choice of runs
constexpr auto TASK_TIMEOUT = std::chrono::seconds(10);
// Setting up a large network takes a while; the page waits for it.
constexpr auto SET_UP_TIMEOUT = std::chrono::seconds(300);
constexpr auto STREAM_POLL = std::chrono::milliseconds(500);
// Every connection holds a worker while it is open; a stream holds it for
// good. Streams are capped well below the workers, and a connection that
// sends nothing (or half a request) loses its worker after a second, so
// neither open pages nor idle connections can take every worker.
constexpr int WORKERS = 64;
constexpr int MAX_STREAMS = 16;
constexpr int READ_TIMEOUT_SECONDS = 1;
constexpr int LISTEN_BACKLOG = 256;
constexpr size_t COMPRESSED_REPLY_LIMIT = 64 * 1024;
// Bodies are small but for the results view's lists of chosen files
// (thousands of names for a study); 64 workers hold 64 MiB at most.
constexpr size_t BODY_LIMIT = 1024 * 1024;
// A stream sends a message at most this often, with at most this many log
// lines and event banners (see keepLastLines()): during a fast run a page
// then shows the end of what happened instead of falling ever further
// behind, so that what it shows, Stop included, stays current.
constexpr auto MESSAGE_INTERVAL = std::chrono::milliseconds(100);
constexpr size_t LINES_PER_MESSAGE = 2000;
constexpr int WRITE_TIMEOUT_SECONDS = 5;

std::optional<int64_t> integerParam(const httplib::Request& request, const char *name)
{
    if (!request.has_param(name))
        return std::nullopt;
    std::string text = request.get_param_value(name);
    char *end = nullptr;
    errno = 0;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || errno == ERANGE)
        return std::nullopt;
    return value;
}

// Simulation times as seconds, within what the clock can hold.
std::optional<SimTime> timeParam(const httplib::Request& request, const char *name)
{
    if (!request.has_param(name) || request.get_param_value(name).empty())
        return std::nullopt;
    std::string text = request.get_param_value(name);
    char *end = nullptr;
    double seconds = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(seconds) || seconds < 0 || seconds > 9e6)
        throw std::invalid_argument("not a simulation time: " + text);
    return SimTime(seconds);
}

Reply errorReply(int status, const std::string& message)
{
    JsonWriter out;
    out.beginObject().field("error", message).endObject();
    return Reply{status, out.str()};
}

Reply statusReply(SimulationController& controller) { return Reply{200, statusRecord(controller.status())}; }

Reply setUpReply(SimulationController& controller, const SetUpOutcome& outcome)
{
    switch (outcome.result) {
        case SetUpOutcome::Done: return statusReply(controller);
        case SetUpOutcome::NotConcluded: return errorReply(409, outcome.message);
        // A choice the ini files have, of a run that cannot be built.
        case SetUpOutcome::NotLoaded:
        case SetUpOutcome::BuildFailed: return errorReply(422, outcome.message);
        case SetUpOutcome::BadChoice: break;
    }
    return errorReply(400, outcome.message);
}

// Setting a run up concludes the run shown unless `conclude` says no.
bool concludeParam(const httplib::Request& request)
{
    std::string text = request.has_param("conclude") ? request.get_param_value("conclude") : "yes";
    if (text != "yes" && text != "no")
        throw std::invalid_argument("conclude is yes or no, not " + text);
    return text == "yes";
}

// Setting a run up may take long; every other task is quick.
enum class TaskLength { Short, SettingUp };

const char *contentTypeOf(const std::string& name)
{
    auto endsWith = [&](const char *suffix) {
        std::string s = suffix;
        return name.size() >= s.size() && name.compare(name.size() - s.size(), s.size(), s) == 0;
    };
    if (endsWith(".html"))
        return "text/html; charset=utf-8";
    if (endsWith(".js"))
        return "text/javascript; charset=utf-8";
    if (endsWith(".css"))
        return "text/css; charset=utf-8";
    if (endsWith(".svg"))
        return "image/svg+xml";
    return "application/octet-stream";
}

const char *refusal(Verdict verdict)
{
    switch (verdict) {
        case Verdict::BadHost: return "refused: the request does not name this server";
        case Verdict::BadOrigin: return "refused: the request comes from another site";
        case Verdict::BadToken: return "refused: the request does not carry this run's token";
        case Verdict::Allowed: break;
    }
    return "";
}

// One server-sent event holding the records as a JSON array, or a comment
// when there are none.
std::string streamMessage(const std::vector<std::string>& records)
{
    if (records.empty())
        return ": idle\n\n";
    std::string text = "data: [";
    for (size_t i = 0; i < records.size(); i++)
        text += (i ? "," : "") + records[i];
    return text + "]\n\n";
}

std::optional<std::string> headerOf(const httplib::Request& request, const char *name)
{
    if (!request.has_header(name))
        return std::nullopt;
    return request.get_header_value(name);
}

// Commands take their arguments as form fields; a body of another kind
// (JSON, say) would otherwise be read as no arguments at all.
void requireFormBody(const httplib::Request& request)
{
    if (request.body.empty())
        return;
    std::string type = request.get_header_value("Content-Type");
    if (type.rfind("application/x-www-form-urlencoded", 0) != 0)
        throw std::invalid_argument("the arguments must be form fields (application/x-www-form-urlencoded), not " +
                                    (type.empty() ? std::string("a body without a type") : type));
}

RunMode runModeOf(const httplib::Request& request)
{
    std::string name = request.get_param_value("mode");
    if (name == "run")
        return RunMode::Run;
    if (name == "fast")
        return RunMode::Fast;
    if (name == "express")
        return RunMode::Express;
    throw std::invalid_argument(name.empty() ? "the mode is missing: run, fast or express"
                                             : "unknown mode: " + name + " (run, fast or express)");
}
}  // namespace

WebServer::WebServer(SimulationController& controller, EventStream& stream)
    : controller(controller), stream(stream), server(std::make_unique<httplib::Server>()), token(newToken())
{}

WebServer::~WebServer() { stop(); }

void WebServer::start(int wantedPort)
{
    int listening = -1;
    server->set_socket_options([&listening](socket_t socket) {
        httplib::default_socket_options(socket);
        listening = socket;
    });
    port = wantedPort == 0 ? server->bind_to_any_port("127.0.0.1") : (server->bind_to_port("127.0.0.1", wantedPort) ? wantedPort : -1);
    if (port <= 0)
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(wantedPort));
    // The library listens with a backlog of five, so that a burst of
    // connections (idle ones, say) would leave the next one waiting a second
    // for its handshake to be retried. Listening again raises the backlog.
    ::listen(listening, LISTEN_BACKLOG);
    guard = std::make_unique<RequestGuard>(token, port);
    addRoutes();
    thread = std::thread([this] { server->listen_after_bind(); });
}

void WebServer::stop()
{
    if (!thread.joinable())
        return;
    stream.close();
    server->stop();
    thread.join();
}

std::string WebServer::url() const { return "http://127.0.0.1:" + std::to_string(port) + "/" + token + "/"; }

void WebServer::addRoutes()
{
    server->new_task_queue = [] { return new httplib::ThreadPool(WORKERS); };
    server->set_payload_max_length(BODY_LIMIT);
    server->set_keep_alive_timeout(2);
    server->set_read_timeout(READ_TIMEOUT_SECONDS);
    server->set_write_timeout(WRITE_TIMEOUT_SECONDS);
    server->set_default_headers({
        {"Cache-Control", "no-store"},
        {"X-Content-Type-Options", "nosniff"},
        {"X-Frame-Options", "DENY"},
        {"Referrer-Policy", "no-referrer"},
        {"Content-Security-Policy", "default-src 'self'; frame-ancestors 'none'"},
    });
    server->set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
        Verdict verdict = guard->check(
            {request.path, headerOf(request, "Host"), headerOf(request, "Origin"), headerOf(request, "Sec-Fetch-Site")});
        if (verdict == Verdict::Allowed)
            return httplib::Server::HandlerResponse::Unhandled;
        response.status = 403;
        response.set_content(refusal(verdict), "text/plain");
        return httplib::Server::HandlerResponse::Handled;
    });
    addCommandRoutes();
    addStreamRoute();
    addResultRoutes(*server, "/" + token + "/api/results/", resultsFolder);
    addPageRoutes();
}

void WebServer::addCommandRoutes()
{
    std::string api = "/" + token + "/api/";
    SimulationController& control = controller;
    // Runs `make(request)`'s task on the simulation thread and answers with its reply.
    auto route = [this](auto make, TaskLength length = TaskLength::Short) {
        return [this, make, length](const httplib::Request& request, httplib::Response& response) {
            Reply reply;
            try {
                requireFormBody(request);
                std::future<Reply> result = controller.post(make(request));
                auto wait = length == TaskLength::SettingUp ? SET_UP_TIMEOUT : TASK_TIMEOUT;
                reply = result.wait_for(wait) == std::future_status::ready ? result.get() : errorReply(503, "the simulation is busy");
            }
            catch (const NoRunError& e) {
                reply = errorReply(409, e.what());
            }
            catch (const std::exception& e) {
                reply = errorReply(400, e.what());
            }
            response.status = reply.status;
            if (reply.body.size() <= COMPRESSED_REPLY_LIMIT) {
                response.set_content(reply.body, "application/json");
                return;
            }
            // The library compresses a body given whole, and on the loopback
            // interface compressing a large one (the network description)
            // takes far longer than sending it; one given piecewise is sent
            // as it is.
            auto body = std::make_shared<std::string>(std::move(reply.body));
            response.set_content_provider(body->size(), "application/json", [body](size_t offset, size_t length, httplib::DataSink& sink) {
                return sink.write(body->data() + offset, length);
            });
        };
    };
    // The network, or with `module` the inside of one of its compound modules.
    server->Get(api + "network", route([&control](const httplib::Request& request) {
                    std::optional<int64_t> id = integerParam(request, "module");
                    if (request.has_param("module") && !id)
                        throw std::invalid_argument("not a module id: " + request.get_param_value("module"));
                    return [&control, id] {
                        cSimulation& sim = control.simulation();
                        cModule *module = !id                           ? sim.getSystemModule()
                                          : *id > 0 && *id <= INT32_MAX ? sim.getModule(static_cast<int>(*id))
                                                                        : nullptr;
                        return module ? Reply{200, describeNetwork(module)} : errorReply(404, "no such module");
                    };
                }));
    server->Get(api + "find", route([&control](const httplib::Request& request) {
                    std::string text = request.get_param_value("path");
                    return [&control, text] {
                        const cModule *module = findModule(control.simulation(), text);
                        return module ? Reply{200, describeFound(module)} : errorReply(404, "no module matches " + text);
                    };
                }));
    server->Get(api + "status", route([&control](const httplib::Request&) { return [&control] { return statusReply(control); }; }));
    server->Get(api + "events", route([&control](const httplib::Request&) {
                    return [&control] { return Reply{200, describeScheduledEvents(control.simulation(), SCHEDULED_EVENTS_SHOWN)}; };
                }));
    server->Get(api + "module", route([&control](const httplib::Request& request) {
                    std::optional<int64_t> id = integerParam(request, "id");
                    return [&control, id] {
                        cModule *module = id && *id > 0 && *id <= INT32_MAX ? control.simulation().getModule(static_cast<int>(*id))
                                                                            : nullptr;
                        return module ? Reply{200, inspectModule(module)} : errorReply(404, "no such module");
                    };
                }));
    // The connection that leaves gate `gate` (see connectionGateOf) of module `module`.
    server->Get(
        api + "connection", route([&control](const httplib::Request& request) {
            std::optional<int64_t> id = integerParam(request, "module");
            std::string gateName = request.get_param_value("gate");
            return [&control, id, gateName] {
                cModule *module = id && *id > 0 && *id <= INT32_MAX ? control.simulation().getModule(static_cast<int>(*id)) : nullptr;
                if (!module)
                    return errorReply(404, "no such module");
                cGate *gate = connectionGateOf(module, gateName);
                return gate ? Reply{200, inspectConnection(gate)} : errorReply(404, "no gate " + gateName + " in " + module->getFullPath());
            };
        }));
    server->Get(api + "message", route([&control](const httplib::Request& request) {
                    std::optional<int64_t> id = integerParam(request, "id");
                    return [&control, id] {
                        cMessage *message = id ? findScheduledMessage(control.simulation(), *id) : nullptr;
                        return message ? Reply{200, inspectMessage(message)} : errorReply(404, "the message is no longer scheduled");
                    };
                }));
    server->Post(api + "field", route([&control](const httplib::Request& request) {
                     std::optional<int64_t> id = integerParam(request, "message");
                     std::optional<int64_t> field = integerParam(request, "field");
                     std::string value = request.get_param_value("value");
                     return [&control, id, field, value] {
                         cMessage *message = id ? findScheduledMessage(control.simulation(), *id) : nullptr;
                         if (!message)
                             return errorReply(404, "the message is no longer scheduled");
                         std::optional<std::string> problem = editMessageField(
                             message, field && *field <= INT32_MAX ? static_cast<int>(*field) : -1, value);
                         return problem ? errorReply(422, *problem) : Reply{200, inspectMessage(message)};
                     };
                 }));
    server->Post(api + "step", route([&control](const httplib::Request&) {
                     return [&control] { return control.step() ? statusReply(control) : errorReply(409, "the run has ended"); };
                 }));
    server->Post(api + "run", route([&control](const httplib::Request& request) {
                     RunMode mode = runModeOf(request);
                     RunTarget target{timeParam(request, "untilTime"), integerParam(request, "untilEvent")};
                     if (request.has_param("untilEvent") && !request.get_param_value("untilEvent").empty() && !target.eventNumber)
                         throw std::invalid_argument("not an event number: " + request.get_param_value("untilEvent"));
                     return [&control, mode, target] {
                         return control.start(mode, target) ? statusReply(control) : errorReply(409, "the run has ended");
                     };
                 }));
    server->Post(api + "stop", route([&control](const httplib::Request&) {
                     return [&control] {
                         control.stop();
                         return statusReply(control);
                     };
                 }));
    server->Post(api + "delay", route([&control](const httplib::Request& request) {
                     std::optional<int64_t> ms = integerParam(request, "ms");
                     if (!ms || *ms < 0 || *ms > 10000)
                         throw std::invalid_argument("the delay is a number of milliseconds up to 10000");
                     return [&control, ms] {
                         control.setRunDelay(std::chrono::milliseconds(*ms));
                         return statusReply(control);
                     };
                 }));
    server->Post(api + "quit", route([&control](const httplib::Request&) {
                     return [&control] {
                         control.quit();
                         return statusReply(control);
                     };
                 }));
    // The discovery queries of the run so far, and the road of one of them.
    server->Get(api + "queries", route([&control](const httplib::Request&) {
                    return [&control] { return Reply{200, control.queryRoads().describeList(control.simulation())}; };
                }));
    server->Get(api + "query", route([&control](const httplib::Request& request) {
                    std::optional<int64_t> index = integerParam(request, "index");
                    if (!index || *index < 0)
                        throw std::invalid_argument("not a query number: " + request.get_param_value("index"));
                    return [&control, index] {
                        std::optional<std::string> road = control.queryRoads().describe(control.simulation(), static_cast<size_t>(*index));
                        return road ? Reply{200, *road} : errorReply(404, "the query is no longer kept");
                    };
                }));
    // The configurations and runs to choose from, and setting one up (or the
    // same one again) in place of the run shown.
    server->Get(api + "configs", route([&control](const httplib::Request&) {
                    return [&control] {
                        return Reply{200, describeRunChoices(control.configurations(), control.configName(), control.runNumber())};
                    };
                }));
    // The runs of `config` from run `from` on, a page of them.
    server->Get(api + "runs", route([&control](const httplib::Request& request) {
                    std::string config = request.get_param_value("config");
                    std::optional<int64_t> from = integerParam(request, "from");
                    if (!from || *from < 0 || *from > INT32_MAX)
                        throw std::invalid_argument("not a run number: " + request.get_param_value("from"));
                    return [&control, config, from] {
                        return Reply{200, describeRuns(control.configurations(), config, static_cast<int>(*from), RUNS_PER_REPLY)};
                    };
                }));
    server->Post(api + "restart", route(
                                      [&control](const httplib::Request& request) {
                                          bool conclude = concludeParam(request);
                                          return [&control, conclude] { return setUpReply(control, control.restart(conclude)); };
                                      },
                                      TaskLength::SettingUp));
    server->Post(api + "setup", route(
                                    [&control](const httplib::Request& request) {
                                        bool conclude = concludeParam(request);
                                        std::string config = request.get_param_value("config");
                                        std::optional<int64_t> run = integerParam(request, "run");
                                        if (config.empty())
                                            throw std::invalid_argument("the configuration to set up is missing");
                                        if (!run || *run < 0 || *run > INT32_MAX)
                                            throw std::invalid_argument("not a run number: " + request.get_param_value("run"));
                                        return [&control, conclude, config, run] {
                                            return setUpReply(control, control.setUp(config, static_cast<int>(*run), conclude));
                                        };
                                    },
                                    TaskLength::SettingUp));
}

// Server-sent events, each one a JSON array of the records read together,
// so that a page catching up with thousands of records parses them at
// once: the records so far, a "live" mark, then the new records as they
// come; a comment line now and then finds closed connections.
void WebServer::addStreamRoute()
{
    server->Get("/" + token + "/api/stream", [this](const httplib::Request&, httplib::Response& response) {
        if (++openStreams > MAX_STREAMS) {
            openStreams--;
            response.status = 503;
            response.set_content("too many open streams: one page holds one for all its live data", "text/plain");
            return;
        }
        auto next = std::make_shared<uint64_t>(0);
        auto replayed = std::make_shared<bool>(false);
        auto lastSent = std::make_shared<std::chrono::steady_clock::time_point>();
        auto provider = [this, next, replayed, lastSent](size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_until(*lastSent + MESSAGE_INTERVAL);
            EventStream::Batch batch = stream.readFrom(*next, STREAM_POLL);
            *lastSent = std::chrono::steady_clock::now();
            std::vector<std::string> records;
            if (batch.missed)
                records.push_back("{\"type\":\"missed\"}");
            if (size_t dropped = keepLastLines(batch.records, LINES_PER_MESSAGE))
                records.push_back(missedLinesRecord(dropped));
            records.insert(records.end(), std::make_move_iterator(batch.records.begin()), std::make_move_iterator(batch.records.end()));
            if (!*replayed) {
                records.push_back("{\"type\":\"live\"}");
                *replayed = true;
            }
            // The page closes its end on this record, rather than trying to reconnect to a program that is gone.
            if (batch.closed)
                records.push_back("{\"type\":\"closed\"}");
            std::string text = streamMessage(records);
            if (!sink.write(text.data(), text.size()))
                return false;
            if (batch.closed)
                sink.done();
            return true;
        };
        response.set_chunked_content_provider("text/event-stream", provider, [this](bool) { openStreams--; });
    });
}

void WebServer::addPageRoutes()
{
    auto serve = [](const std::string& name, httplib::Response& response) {
        for (const PageAsset& asset : pageAssets()) {
            if (name == asset.name) {
                response.set_content(std::string(asset.data, asset.size), contentTypeOf(name));
                return;
            }
        }
        response.status = 404;
        response.set_content("not found", "text/plain");
    };
    server->Get("/" + token + "/", [serve](const httplib::Request&, httplib::Response& response) { serve("index.html", response); });
    server->Get("/" + token + "/([A-Za-z0-9_.-]+)",
                [serve](const httplib::Request& request, httplib::Response& response) { serve(request.matches[1], response); });
}

}  // namespace webenv
}  // namespace omnetpp
