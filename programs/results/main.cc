// quibrix-results: reads the result files of any number of runs and lists,
// queries, exports, summarises and plots them (toolarguments.h).
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "webenv/jsonwriter.h"
#include "plots.h"
#include "analysis/repetitionsummary.h"
#include "analysis/resultexport.h"
#include "results/resultformaterror.h"
#include "analysis/resultinputs.h"
#include "toolarguments.h"

using namespace quibrix::results;
using omnetpp::results::ResultType;
using omnetpp::results::resultTypeName;

namespace {

FILE *openOutput(const std::string& path)
{
    if (path.empty())
        return stdout;
    FILE *out = std::fopen(path.c_str(), "w");
    if (!out)
        throw std::runtime_error("cannot open " + path + " for writing: " + std::strerror(errno));
    return out;
}

void closeOutput(FILE *out, const std::string& path)
{
    bool failed = std::ferror(out) != 0;
    failed = (out == stdout ? std::fflush(out) : std::fclose(out)) != 0 || failed;
    if (failed)
        throw std::runtime_error("cannot write " + (path.empty() ? std::string("the output") : path));
}

void list(ResultInputs& inputs, FILE *out)
{
    inputs.readRuns();
    for (const auto& run : inputs.runs()) {
        std::string files;
        for (const std::string& file : run->files)
            files += (files.empty() ? "" : ", ") + file;
        std::fprintf(out, "run %s (%s)\n", run->run.runId.c_str(), files.c_str());
        for (const auto& [name, value] : run->run.attributes)
            std::fprintf(out, "    attr %s %s\n", name.c_str(), value.c_str());
        for (const auto& [name, value] : run->run.iterationVariables)
            std::fprintf(out, "    itervar %s %s\n", name.c_str(), value.c_str());
    }
}

void query(ResultInputs& inputs, const ResultFilter& filter, FILE *out)
{
    inputs.read(filter, [out](const RunRecord& run, const ResultItem& item) {
        std::string line = run.run.runId + "  " + resultTypeName(item.type) + "  " + item.module + "  " + item.name + "  ";
        if (item.type == ResultType::Scalar)
            line += numberText(item.value);
        else
            line += "count=" + numberText(item.statistics.count) + " mean=" + numberText(item.statistics.mean) +
                    " min=" + numberText(item.statistics.min) + " max=" + numberText(item.statistics.max);
        std::fprintf(out, "%s\n", line.c_str());
    });
}

std::vector<Measurement> summarize(ResultInputs& inputs, const ResultFilter& filter, ModuleReduction modules)
{
    RepetitionSummary summary(modules);
    inputs.read(filter, [&](const RunRecord& run, const ResultItem& item) { summary.add(run, item); });
    return summary.measurements();
}

void printSummary(const std::vector<Measurement>& measurements, const std::string& format, FILE *out)
{
    if (format == "json") {
        omnetpp::webenv::JsonWriter json;
        json.beginArray();
        for (const Measurement& m : measurements) {
            json.beginObject().field("module", m.module).field("name", m.name).key("itervars").beginObject();
            for (const auto& [name, value] : m.variables)
                json.field(name.c_str(), value);
            json.endObject().field("count", static_cast<int64_t>(m.values.size())).field("mean", m.mean()).field("stddev", m.stddev());
            json.field("ci95", m.confidenceHalfWidth()).endObject();
        }
        json.endArray();
        std::fprintf(out, "%s\n", json.str().c_str());
        return;
    }
    const char *separator = format == "csv" ? "," : "  ";
    auto line = [&](const std::vector<std::string>& fields) {
        std::string text;
        for (const std::string& field : fields)
            text += (text.empty() ? "" : separator) + field;
        std::fprintf(out, "%s\n", text.c_str());
    };
    std::vector<std::string> variableNames;
    if (!measurements.empty())
        for (const auto& variable : measurements.front().variables)
            variableNames.push_back(variable.first);
    std::vector<std::string> header{"module", "name"};
    header.insert(header.end(), variableNames.begin(), variableNames.end());
    header.insert(header.end(), {"count", "mean", "stddev", "ci95"});
    line(header);
    for (const Measurement& m : measurements) {
        std::vector<std::string> fields{m.module, m.name};
        for (const std::string& name : variableNames) {
            const std::string *value = m.variable(name);
            fields.push_back(value ? *value : "");
        }
        fields.insert(fields.end(),
                      {std::to_string(m.values.size()), numberText(m.mean()), numberText(m.stddev()), numberText(m.confidenceHalfWidth())});
        line(fields);
    }
}

void plot(ResultInputs& inputs, const ResultFilter& filter, const ToolArguments& arguments)
{
    if (arguments.plotKind != "histogram") {
        std::vector<Measurement> measurements = summarize(inputs, filter, arguments.modules);
        return arguments.plotKind == "line" ? plotLines(measurements, arguments.plot) : plotBars(measurements, arguments.plot);
    }
    std::vector<double> values;
    std::string name;
    bool severalNames = false;
    inputs.read(filter, [&](const RunRecord&, const ResultItem& item) {
        severalNames = severalNames || (!name.empty() && name != item.name);
        name = item.name;
        values.push_back(item.value);
    });
    if (severalNames)
        throw std::runtime_error("the filter selects results of more than one name: a histogram shows one");
    plotHistogram(values, name, arguments.plot);
}

int run(const ToolArguments& arguments)
{
    ResultFilter filter = [&] {
        try {
            return ResultFilter(arguments.filter);
        }
        catch (const std::invalid_argument& e) {
            throw std::runtime_error("filter '" + arguments.filter + "': " + e.what());
        }
    }();
    ResultInputs inputs(arguments.inputs);
    if (arguments.command == "plot") {
        plot(inputs, filter, arguments);
        return 0;
    }
    FILE *out = openOutput(arguments.output);
    try {
        if (arguments.command == "list")
            list(inputs, out);
        else if (arguments.command == "query")
            query(inputs, filter, out);
        else if (arguments.command == "export")
            exportResults(inputs, filter, arguments.format, out);
        else
            printSummary(summarize(inputs, filter, arguments.modules), arguments.format, out);
    }
    catch (...) {
        if (out != stdout) {
            // A file cut short by an error must not pass for an export.
            std::fclose(out);
            std::remove(arguments.output.c_str());
        }
        throw;
    }
    closeOutput(out, arguments.output);
    return 0;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc == 2 && (std::strcmp(argv[1], "-h") == 0 || std::strcmp(argv[1], "--help") == 0)) {
        std::fputs(ToolArguments::usage(), stdout);
        return 0;
    }
    try {
        return run(ToolArguments::parse(argc, argv));
    }
    catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "quibrix-results: %s\n", e.what());
        return 1;
    }
}
