// The results view's routes.
#include "webenv/resultsapi.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <httplib.h>

#include "analysis/plotseries.h"
#include "analysis/repetitionsummary.h"
#include "analysis/resultexport.h"
#include "analysis/resultinputs.h"
#include "results/resultformaterror.h"
#include "webenv/jsonwriter.h"

namespace omnetpp {
namespace webenv {

namespace {

using quibrix::results::ResultInputs;
using quibrix::results::RunRecord;
using results::ResultFilter;
using results::ResultItem;
using results::ResultType;

// More than a table or a chart can show; the reply says how many matched.
constexpr std::size_t RESULTS_SENT = 20000;
constexpr std::size_t VECTOR_VALUES_SENT = 200000;

// A reply that is refused, with the reason as the page shows it.
struct Refusal
{
    int status;
    std::string message;
};

void sendJson(httplib::Response& response, int status, const std::string& body)
{
    response.status = status;
    response.set_content(body, "application/json");
}

void sendRefusal(httplib::Response& response, const Refusal& refusal, const std::optional<ResultFolder>& folder)
{
    JsonWriter out;
    out.beginObject().field("error", refusal.message);
    if (folder)
        out.field("folder", folder->location());
    out.endObject();
    sendJson(response, refusal.status, out.str());
}

Refusal unlisted(const ResultFolder& folder, const std::string& name)
{
    return Refusal{404, "the results folder " + folder.location() + " holds no result file " + name};
}

// The path of the file the folder lists under `name`.
std::string listedPath(const ResultFolder& folder, const std::string& name)
{
    std::optional<std::string> path = folder.pathOf(name);
    if (!path)
        throw unlisted(folder, name);
    return *path;
}

// The names of the files a request chooses one by one: its `file` fields
// and, in a POST, the lines of its body, so that a choice of thousands of
// files is not bound by the length of an address.
std::vector<std::string> namesChosen(const httplib::Request& request)
{
    std::vector<std::string> names;
    for (std::size_t i = 0; i < request.get_param_value_count("file"); i++)
        names.push_back(request.get_param_value("file", i));
    if (request.body.empty())
        return names;
    if (request.get_header_value("Content-Type").rfind("text/plain", 0) != 0)
        throw Refusal{415, "the files are sent as text/plain, one name a line"};
    std::size_t start = 0;
    while (start < request.body.size()) {
        std::size_t end = std::min(request.body.find('\n', start), request.body.size());
        std::string name = request.body.substr(start, end - start);
        if (!name.empty() && name.back() == '\r')
            name.pop_back();
        if (!name.empty())
            names.push_back(std::move(name));
        start = end + 1;
    }
    return names;
}

// The files the request names, in the folder's order: by name
// (namesChosen) and by extension (`every`: sca or vec, every such file),
// so that a page choosing a study's thousand files need not name each
// one; every file of the folder when it names none. Each one is a file of
// one listing.
std::vector<std::string> namedFiles(const httplib::Request& request, const ResultFolder& folder)
{
    std::vector<ResultFileEntry> listed = folder.files();
    std::vector<std::string> names = namesChosen(request);
    std::vector<bool> chosen(listed.size(), names.empty() && request.get_param_value_count("every") == 0);
    for (const std::string& name : names) {
        auto found = std::lower_bound(listed.begin(), listed.end(), name,
                                      [](const ResultFileEntry& file, const std::string& wanted) { return file.name < wanted; });
        if (found == listed.end() || found->name != name)
            throw unlisted(folder, name);
        chosen[static_cast<std::size_t>(found - listed.begin())] = true;
    }
    for (std::size_t i = 0; i < request.get_param_value_count("every"); i++) {
        std::string extension = request.get_param_value("every", i);
        if (extension != "sca" && extension != "vec")
            throw Refusal{400, "every: sca or vec, not " + extension};
        for (std::size_t f = 0; f < listed.size(); f++)
            if (std::filesystem::path(listed[f].name).extension() == "." + extension)
                chosen[f] = true;
    }
    std::vector<std::string> paths;
    for (std::size_t f = 0; f < listed.size(); f++)
        if (chosen[f])
            paths.push_back(folder.pathOf(listed[f]));
    if (listed.empty())
        throw Refusal{404, "the results folder " + folder.location() + " holds no result files yet"};
    if (paths.empty())
        throw Refusal{404, "the results folder " + folder.location() + " holds no such result files"};
    return paths;
}

ResultFilter filterOf(const httplib::Request& request)
{
    try {
        return ResultFilter(request.get_param_value("filter"));
    }
    catch (const std::invalid_argument& e) {
        throw Refusal{400, std::string("filter: ") + e.what()};
    }
}

// Reads the files, handing on the selected results; a malformed file
// refuses the request with its file and line.
void readSelected(ResultInputs& inputs, const ResultFilter& filter, const ResultInputs::Sink& sink)
{
    try {
        inputs.read(filter, sink);
    }
    catch (const results::ResultFormatError& e) {
        throw Refusal{422, e.what()};
    }
}

void pairs(JsonWriter& out, const char *key, const results::NameValueList& list)
{
    out.key(key).beginObject();
    for (const auto& [name, value] : list)
        out.field(name.c_str(), value);
    out.endObject();
}

void writeResult(JsonWriter& out, int run, const ResultItem& item)
{
    out.beginObject()
        .field("run", run)
        .field("type", results::resultTypeName(item.type))
        .field("module", item.module)
        .field("name", item.name)
        .field("value", item.value);
    if (item.type != ResultType::Scalar) {
        const results::ResultStatistics& s = item.statistics;
        out.field("count", s.count).field("mean", s.mean).field("stddev", s.stddev).field("min", s.min).field("max", s.max);
    }
    if (!item.bins.empty()) {
        out.key("bins").beginArray();
        for (const auto& [edge, count] : item.bins)
            out.beginArray().value(edge).value(count).endArray();
        out.endArray();
    }
    out.endObject();
}

std::string describeFiles(const ResultFolder& folder)
{
    JsonWriter out;
    out.beginObject().field("folder", folder.location()).key("files").beginArray();
    for (const ResultFileEntry& file : folder.files())
        out.beginObject()
            .field("name", file.name)
            .field("size", static_cast<int64_t>(file.size))
            .field("modified", file.modified)
            .endObject();
    out.endArray().endObject();
    return out.str();
}

std::string describeQuery(const httplib::Request& request, const ResultFolder& folder)
{
    ResultFilter filter = filterOf(request);
    std::vector<std::string> notes;
    ResultInputs inputs(namedFiles(request, folder), [&notes](const std::string& note) { notes.push_back(note); });
    std::unordered_map<const RunRecord *, int> runIndex;
    JsonWriter results;
    results.beginArray();
    std::size_t matched = 0;
    readSelected(inputs, filter, [&](const RunRecord& run, const ResultItem& item) {
        if (matched++ >= RESULTS_SENT)
            return;
        auto [found, isNew] = runIndex.emplace(&run, static_cast<int>(runIndex.size()));
        writeResult(results, found->second, item);
    });
    results.endArray();

    // Runs by their index in the results; runs without a selected result come after them.
    std::vector<const RunRecord *> runs(runIndex.size());
    for (const auto& [run, index] : runIndex)
        runs[static_cast<std::size_t>(index)] = run;
    for (const auto& run : inputs.runs())
        if (!runIndex.count(run.get()))
            runs.push_back(run.get());
    JsonWriter out;
    out.beginObject().field("folder", folder.location()).key("runs").beginArray();
    for (const RunRecord *run : runs) {
        out.beginObject().field("id", run->run.runId);
        pairs(out, "attributes", run->run.attributes);
        pairs(out, "itervars", run->run.iterationVariables);
        out.key("files").beginArray();
        for (const std::string& file : run->files)
            out.value(std::filesystem::path(file).filename().string());
        out.endArray().endObject();
    }
    out.endArray().field("matched", static_cast<int64_t>(matched)).key("notes").beginArray();
    for (const std::string& note : notes)
        out.value(note);
    out.endArray().endObject();
    // The results array goes in whole, before the closing brace.
    std::string text = out.str();
    text.insert(text.size() - 1, ",\"results\":" + results.str());
    return text;
}

// One result (`name`) of the selected ones, summed over the modules of
// each run and summarised over the repetitions of each measurement, as
// quibrix-results summary --modules sum gives it.
std::vector<quibrix::results::Measurement> measurementsOf(const httplib::Request& request, const ResultFolder& folder)
{
    ResultFilter filter = filterOf(request);
    std::string name = request.get_param_value("name");
    ResultInputs inputs(namedFiles(request, folder), [](const std::string&) {});
    quibrix::results::RepetitionSummary summary(quibrix::results::ModuleReduction::Sum);
    readSelected(inputs, filter, [&](const RunRecord& run, const ResultItem& item) {
        if (item.name == name && item.type != ResultType::Vector)
            summary.add(run, item);
    });
    return summary.measurements();
}

std::string describeSummary(const httplib::Request& request, const ResultFolder& folder)
{
    JsonWriter out;
    out.beginObject().field("folder", folder.location()).key("measurements").beginArray();
    for (const quibrix::results::Measurement& m : measurementsOf(request, folder)) {
        out.beginObject().key("variables").beginObject();
        for (const auto& [variable, value] : m.variables)
            out.field(variable.c_str(), value);
        out.endObject()
            .field("count", static_cast<int64_t>(m.values.size()))
            .field("mean", m.mean())
            .field("stddev", m.stddev())
            .field("confidence", m.confidenceHalfWidth())
            .endObject();
    }
    out.endArray().endObject();
    return out.str();
}

// Those measurements grouped for a plot along `x` with a series per value
// of `series` (none: one series), by `grouping`; the results tool's
// refusal of measurements that do not fit the plot is a 400.
template<typename Grouping>
auto plotted(const httplib::Request& request, const ResultFolder& folder, Grouping grouping)
{
    std::vector<quibrix::results::Measurement> measurements = measurementsOf(request, folder);
    try {
        return grouping(measurements, request.get_param_value("x"), request.get_param_value("series"));
    }
    catch (const std::runtime_error& e) {
        throw Refusal{400, e.what()};
    }
}

// The results tool's line chart: each line's points in the order of x.
std::string describeLines(const httplib::Request& request, const ResultFolder& folder)
{
    std::vector<quibrix::results::PlotLine> lines = plotted(request, folder, quibrix::results::meanLines);
    JsonWriter out;
    out.beginObject().field("folder", folder.location()).field("x", request.get_param_value("x")).key("series").beginArray();
    for (const quibrix::results::PlotLine& line : lines) {
        out.beginObject().field("label", line.label).key("points").beginArray();
        for (const quibrix::results::LinePoint& point : line.points)
            out.beginArray().value(point.x).value(point.mean).value(point.confidenceHalfWidth).endArray();
        out.endArray().endObject();
    }
    out.endArray().endObject();
    return out.str();
}

// The results tool's bar chart: a cluster per value of `x`, a bar per
// value of `series`.
std::string describeBars(const httplib::Request& request, const ResultFolder& folder)
{
    std::string x = request.get_param_value("x");
    quibrix::results::ClusteredBars bars = plotted(request, folder, quibrix::results::clusteredBars);
    JsonWriter out;
    out.beginObject().field("folder", folder.location()).field("x", x).key("categories").beginArray();
    for (const std::string& category : bars.categories)
        out.value(category);
    out.endArray().key("series").beginArray();
    for (std::size_t i = 0; i < bars.labels.size(); i++) {
        out.beginObject().field("label", bars.labels[i]);
        for (bool means : {true, false}) {
            out.key(means ? "means" : "confidences").beginArray();
            for (const auto& value : bars.values[i]) {
                if (value)
                    out.value(means ? value->mean : value->confidenceHalfWidth);
                else
                    out.null();
            }
            out.endArray();
        }
        out.endObject();
    }
    out.endArray().endObject();
    return out.str();
}

// The export forms of quibrix-results export, as downloads.
struct ExportForm
{
    const char *format;
    const char *contentType;
    const char *fileName;
};
constexpr ExportForm EXPORT_FORMS[] = {
    {"csv", "text/csv; charset=utf-8", "results.csv"},
    {"csv-wide", "text/csv; charset=utf-8", "results-wide.csv"},
    {"json", "application/json", "results.json"},
};

const ExportForm& exportFormOf(const httplib::Request& request)
{
    std::string format = request.has_param("format") ? request.get_param_value("format") : "csv";
    for (const ExportForm& form : EXPORT_FORMS)
        if (format == form.format)
            return form;
    throw Refusal{400, "format: csv, csv-wide or json, not " + format};
}

// A FILE whose writes go out to the client as they are made, so that the
// exports, which write through a FILE, send a large selection piece by
// piece instead of holding it. A client that went away makes the writes
// fail, which ends the export.
class ClientFile
{
  public:
    explicit ClientFile(httplib::DataSink& sink) : sink(sink)
    {
        file = fopencookie(this, "w", cookie_io_functions_t{nullptr, &ClientFile::write, nullptr, nullptr});
        if (!file)
            throw std::runtime_error("cannot start the export");
        std::setvbuf(file, nullptr, _IOFBF, PIECE_SIZE);
    }
    ~ClientFile()
    {
        if (file)
            std::fclose(file);
    }
    ClientFile(const ClientFile&) = delete;
    ClientFile& operator=(const ClientFile&) = delete;

    FILE *stream() const { return file; }
    // Sends what is buffered; false when the client is gone.
    bool close()
    {
        bool written = std::fclose(file) == 0;
        file = nullptr;
        return written && !clientGone;
    }

  private:
    static constexpr std::size_t PIECE_SIZE = 64 * 1024;

    static ssize_t write(void *cookie, const char *data, std::size_t size)
    {
        auto *self = static_cast<ClientFile *>(cookie);
        if (self->clientGone || !self->sink.write(data, size)) {
            self->clientGone = true;
            return -1;
        }
        return static_cast<ssize_t>(size);
    }

    httplib::DataSink& sink;
    FILE *file = nullptr;
    bool clientGone = false;
};

// The selected results in one of the export forms, written to the client
// as they are read. The files and the filter are checked before the reply
// begins, so that a refusal is a reply of its own; a file found malformed
// while the export is under way breaks the connection off, so that
// nothing cut short arrives looking complete.
void streamExport(const httplib::Request& request, httplib::Response& response, const ResultFolder& folder)
{
    const ExportForm& form = exportFormOf(request);
    auto filter = std::make_shared<ResultFilter>(filterOf(request));
    auto inputs = std::make_shared<ResultInputs>(namedFiles(request, folder), [](const std::string&) {});
    std::string format = form.format;
    response.set_header("Content-Disposition", std::string("attachment; filename=\"") + form.fileName + "\"");
    response.set_chunked_content_provider(form.contentType, [filter, inputs, format](std::size_t, httplib::DataSink& sink) {
        try {
            ClientFile out(sink);
            quibrix::results::exportResults(*inputs, *filter, format, out.stream());
            if (!out.close())
                return false;
        }
        catch (...) {
            return false;
        }
        sink.done();
        return true;
    });
}

// The values of one vector of a vector file, as [time, value] pairs.
class VectorValues : public results::ResultConsumer
{
  public:
    VectorValues(std::string runId, std::string module, std::string name)
        : runId(std::move(runId)), module(std::move(module)), name(std::move(name))
    {
        points.beginArray();
    }

    void run(const results::ResultRun&, const std::string&) override {}
    void result(const results::ResultRun& run, const ResultItem& item) override
    {
        if (item.type == ResultType::Vector && isWanted(run, item))
            found = true;
    }
    void note(const std::string&) override {}
    void vectorValue(const results::ResultRun& run, const ResultItem& vector, double time, double value) override
    {
        if (!isWanted(run, vector) || count++ >= VECTOR_VALUES_SENT)
            return;
        points.beginArray().value(time).value(value).endArray();
    }

    std::string reply()
    {
        if (!found)
            throw Refusal{404, "no vector " + name + " of " + module + " in run " + runId};
        JsonWriter out;
        out.beginObject().field("count", static_cast<int64_t>(count)).endObject();
        std::string text = out.str();
        text.insert(text.size() - 1, ",\"values\":" + points.endArray().str());
        return text;
    }

  private:
    bool isWanted(const results::ResultRun& run, const ResultItem& item) const
    {
        return item.name == name && item.module == module && run.runId == runId;
    }

    std::string runId, module, name;
    JsonWriter points;
    std::size_t count = 0;
    bool found = false;
};

std::string describeVector(const httplib::Request& request, const ResultFolder& folder)
{
    std::string name = request.get_param_value("file");
    std::string path = listedPath(folder, name);
    if (std::filesystem::path(path).extension() != ".vec")
        throw Refusal{400, name + " is no vector file"};
    VectorValues values(request.get_param_value("run"), request.get_param_value("module"), request.get_param_value("name"));
    try {
        results::readVectorValues(path, values);
    }
    catch (const results::ResultFormatError& e) {
        throw Refusal{422, e.what()};
    }
    return values.reply();
}

// Runs `answer` on the folder shown when the request came, sending what it
// returns, or its refusal. Every reply names the folder it read, so that a
// page that lists another one knows to list it again.
template<typename Answer>
httplib::Server::Handler route(const ShownResultFolder& shown, Answer answer)
{
    return [&shown, answer](const httplib::Request& request, httplib::Response& response) {
        std::optional<ResultFolder> folder = shown.current();
        try {
            if (!folder)
                throw Refusal{404, "this run has no results folder"};
            answer(request, response, *folder);
        }
        catch (const Refusal& refusal) {
            sendRefusal(response, refusal, folder);
        }
        catch (const std::exception& e) {
            sendRefusal(response, Refusal{500, e.what()}, folder);
        }
    };
}

}  // namespace

void addResultRoutes(httplib::Server& server, const std::string& prefix, const ShownResultFolder& shown)
{
    server.Get(prefix + "files", route(shown, [](const httplib::Request&, httplib::Response& response, const ResultFolder& folder) {
                   sendJson(response, 200, describeFiles(folder));
               }));
    // The routes that read chosen files take them by GET and, for a long list, by POST.
    auto getOrPost = [&server, &prefix](const char *name, httplib::Server::Handler handler) {
        server.Get(prefix + name, handler);
        server.Post(prefix + name, handler);
    };
    getOrPost("query", route(shown, [](const httplib::Request& request, httplib::Response& response, const ResultFolder& folder) {
                  sendJson(response, 200, describeQuery(request, folder));
              }));
    getOrPost("summary", route(shown, [](const httplib::Request& request, httplib::Response& response, const ResultFolder& folder) {
                  sendJson(response, 200, describeSummary(request, folder));
              }));
    getOrPost("lines", route(shown, [](const httplib::Request& request, httplib::Response& response, const ResultFolder& folder) {
                  sendJson(response, 200, describeLines(request, folder));
              }));
    getOrPost("bars", route(shown, [](const httplib::Request& request, httplib::Response& response, const ResultFolder& folder) {
                  sendJson(response, 200, describeBars(request, folder));
              }));
    getOrPost("export", route(shown, streamExport));
    server.Get(prefix + "vector",
               route(shown, [](const httplib::Request& request, httplib::Response& response, const ResultFolder& folder) {
                   sendJson(response, 200, describeVector(request, folder));
               }));
}

}  // namespace webenv
}  // namespace omnetpp
