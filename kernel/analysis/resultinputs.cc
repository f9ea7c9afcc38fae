// Finding and reading result files.
#include "analysis/resultinputs.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace quibrix {
namespace results {

namespace fs = std::filesystem;
using omnetpp::results::findValue;

std::vector<std::pair<std::string, std::string>> RunRecord::measurementVariables() const
{
    std::vector<std::pair<std::string, std::string>> variables;
    for (const auto& variable : run.iterationVariables)
        if (variable.first != "repetition")
            variables.push_back(variable);
    return variables;
}

std::string RunRecord::attribute(const std::string& name) const
{
    const std::string *value = findValue(run.attributes, name);
    return value ? *value : std::string();
}

namespace {
bool isResultFile(const fs::path& path) { return path.extension() == ".sca" || path.extension() == ".vec"; }
}  // namespace

ResultInputs::ResultInputs(const std::vector<std::string>& named, NoteSink notes) : notes(std::move(notes))
{
    for (const std::string& path : named) {
        std::error_code error;
        if (!fs::is_directory(path, error)) {
            if (!fs::exists(path, error))
                throw std::runtime_error(path + ": no such file or folder");
            paths.push_back(path);
            continue;
        }
        std::vector<std::string> found;
        for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error))
            if (it->is_regular_file() && isResultFile(it->path()))
                found.push_back(it->path().string());
        if (found.empty())
            throw std::runtime_error(path + ": no .sca or .vec files in this folder");
        std::sort(found.begin(), found.end());
        paths.insert(paths.end(), found.begin(), found.end());
    }
}

class InputConsumer : public omnetpp::results::ResultConsumer
{
  public:
    InputConsumer(ResultInputs& inputs, const ResultFilter& filter, const ResultInputs::Sink& sink)
        : inputs(inputs), filter(filter), sink(sink)
    {}

    void run(const ResultRun& run, const std::string& file) override
    {
        auto found = inputs.recordsById.find(run.runId);
        if (found != inputs.recordsById.end()) {
            current = found->second;
            if (std::find(current->files.begin(), current->files.end(), file) == current->files.end())
                current->files.push_back(file);
            return;
        }
        inputs.records.push_back(std::make_unique<RunRecord>(RunRecord{run, {file}}));
        current = inputs.records.back().get();
        inputs.recordsById[run.runId] = current;
        std::string number = current->attribute("configname") + "#" + current->attribute("runnumber");
        auto [earlier, isNew] = inputs.recordsByNumber.emplace(number, current);
        if (!isNew)
            note("run " + current->attribute("runnumber") + " of " + current->attribute("configname") + " is in " +
                 earlier->second->files.front() + " (" + earlier->second->run.runId + ") and in " + file + " (" + run.runId +
                 "): results of two studies are mixed; remove the older files or name one folder");
    }

    void result(const ResultRun& run, const ResultItem& item) override
    {
        if (filter.matches(run, item))
            sink(*current, item);
    }

    void note(const std::string& message) override { inputs.notes(message); }

  private:
    ResultInputs& inputs;
    const ResultFilter& filter;
    const ResultInputs::Sink& sink;
    RunRecord *current = nullptr;
};

void ResultInputs::printNote(const std::string& message) { std::fprintf(stderr, "Note: %s\n", message.c_str()); }

void ResultInputs::readRuns()
{
    // No result has an empty type.
    static const ResultFilter nothing("type =~ \"\"");
    read(nothing, [](const RunRecord&, const ResultItem&) {});
}

void ResultInputs::read(const ResultFilter& filter, const Sink& sink)
{
    InputConsumer consumer(*this, filter, sink);
    for (const std::string& file : paths)
        readBytes += omnetpp::results::readResultFile(file, consumer).bytes;
}

}  // namespace results
}  // namespace quibrix
