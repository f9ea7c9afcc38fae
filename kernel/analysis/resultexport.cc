// The export formats.
#include "analysis/resultexport.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "webenv/jsonwriter.h"

namespace quibrix {
namespace results {

using omnetpp::results::ResultType;
using omnetpp::results::resultTypeName;
using omnetpp::webenv::JsonWriter;

std::string numberText(double value)
{
    if (std::isnan(value))
        return "";
    if (std::isinf(value))
        return value > 0 ? "inf" : "-inf";
    char text[32];
    auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return std::string(text, end);
}

namespace {

class ResultExport
{
  public:
    virtual ~ResultExport() = default;
    virtual void add(const RunRecord& run, const ResultItem& item) = 0;
    virtual void finish(const ResultInputs& inputs) = 0;
};

std::string csvField(const std::string& text)
{
    if (text.find_first_of(",\"\n\r") == std::string::npos)
        return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

// run,configname,runnumber,repetition,<variables>,type,module,name,value,count,mean,stddev,min,max
// The variables: the long form's one column "iterationvars", or the wide
// form's columns, one per variable any run has.
class CsvExport : public ResultExport
{
  public:
    // `wideColumns`: nothing for the long form.
    CsvExport(FILE *out, std::optional<std::vector<std::string>> wideColumns) : out(out), wideColumns(std::move(wideColumns))
    {
        writeHeader(this->wideColumns ? *this->wideColumns : std::vector<std::string>{"iterationvars"});
    }

    void add(const RunRecord& run, const ResultItem& item) override
    {
        if (!wideColumns) {
            writeRow(run, item, {run.attribute("iterationvars")});
            return;
        }
        std::vector<std::string> values;
        for (const std::string& name : *wideColumns) {
            const std::string *value = omnetpp::results::findValue(run.run.iterationVariables, name);
            values.push_back(value ? *value : "");
        }
        writeRow(run, item, values);
    }

    void finish(const ResultInputs&) override {}

  private:
    void writeHeader(const std::vector<std::string>& variableColumns)
    {
        std::string line = "run,configname,runnumber,repetition";
        for (const std::string& column : variableColumns)
            line += "," + csvField(column);
        line += ",type,module,name,value,count,mean,stddev,min,max\n";
        std::fputs(line.c_str(), out);
    }

    void writeRow(const RunRecord& run, const ResultItem& item, const std::vector<std::string>& variableValues)
    {
        std::string line = csvField(run.run.runId) + "," + csvField(run.attribute("configname")) + "," + run.attribute("runnumber") + "," +
                           run.attribute("repetition");
        for (const std::string& value : variableValues)
            line += "," + csvField(value);
        line += std::string(",") + resultTypeName(item.type) + "," + csvField(item.module) + "," + csvField(item.name) + "," +
                numberText(item.value);
        if (item.type == ResultType::Scalar)
            line += ",,,,,";
        else
            for (double field :
                 {item.statistics.count, item.statistics.mean, item.statistics.stddev, item.statistics.min, item.statistics.max})
                line += "," + numberText(field);
        line += '\n';
        std::fputs(line.c_str(), out);
    }

    FILE *out;
    std::optional<std::vector<std::string>> wideColumns;
};

class JsonExport : public ResultExport
{
  public:
    explicit JsonExport(FILE *out) : out(out) { std::fputs("{\"results\": [", out); }

    void add(const RunRecord& run, const ResultItem& item) override
    {
        JsonWriter json;
        json.beginObject()
            .field("run", run.run.runId)
            .field("type", resultTypeName(item.type))
            .field("module", item.module)
            .field("name", item.name);
        json.field("value", item.value);
        if (item.type != ResultType::Scalar) {
            const auto& s = item.statistics;
            json.field("count", s.count)
                .field("mean", s.mean)
                .field("stddev", s.stddev)
                .field("min", s.min)
                .field("max", s.max)
                .field("sum", s.sum);
        }
        if (!item.bins.empty()) {
            json.key("bins").beginArray();
            for (const auto& [edge, count] : item.bins)
                json.beginArray().value(edge).value(count).endArray();
            json.endArray();
        }
        pairs(json, "attributes", item.attributes);
        json.endObject();
        std::fputs(first ? "\n  " : ",\n  ", out);
        first = false;
        std::fputs(json.str().c_str(), out);
    }

    void finish(const ResultInputs& inputs) override
    {
        std::fputs("\n],\n\"runs\": {", out);
        bool firstRun = true;
        for (const auto& run : inputs.runs()) {
            JsonWriter json;
            json.beginObject();
            pairs(json, "attributes", run->run.attributes);
            pairs(json, "itervars", run->run.iterationVariables);
            json.key("files").beginArray();
            for (const std::string& file : run->files)
                json.value(file);
            json.endArray().endObject();
            std::fprintf(out, "%s\n  %s: %s", firstRun ? "" : ",", omnetpp::webenv::jsonQuoted(run->run.runId).c_str(), json.str().c_str());
            firstRun = false;
        }
        std::fputs("\n}}\n", out);
    }

  private:
    static void pairs(JsonWriter& json, const char *key, const omnetpp::results::NameValueList& list)
    {
        json.key(key).beginObject();
        for (const auto& [name, value] : list)
            json.field(name.c_str(), value);
        json.endObject();
    }

    FILE *out;
    bool first = true;
};

}  // namespace

namespace {

// The wide form's columns: every variable of the runs but the repetition, in the order first met.
std::vector<std::string> variableColumns(const ResultInputs& inputs)
{
    std::vector<std::string> names;
    for (const auto& run : inputs.runs())
        for (const auto& variable : run->measurementVariables())
            if (std::find(names.begin(), names.end(), variable.first) == names.end())
                names.push_back(variable.first);
    return names;
}

}  // namespace

void exportResults(ResultInputs& inputs, const ResultFilter& filter, const std::string& format, FILE *out)
{
    std::unique_ptr<ResultExport> exporter;
    if (format == "csv-wide") {
        inputs.readRuns();
        exporter = std::make_unique<CsvExport>(out, variableColumns(inputs));
    } else if (format == "csv")
        exporter = std::make_unique<CsvExport>(out, std::nullopt);
    else if (format == "json")
        exporter = std::make_unique<JsonExport>(out);
    else
        throw std::invalid_argument("not an export format: " + format);
    inputs.read(filter, [&](const RunRecord& run, const ResultItem& item) {
        if (std::ferror(out))
            throw std::runtime_error("cannot write the export");
        exporter->add(run, item);
    });
    exporter->finish(inputs);
}

}  // namespace results
}  // namespace quibrix
