// The result files a command reads: files named on the command line and the
// .sca and .vec files under folders named there, read one after the other,
// each result the filter selects handed on as it is read. Runs are kept (a
// run's scalars and vectors come from two files with the same run id); two
// run ids for one configuration's run number mean that files of an earlier
// study are mixed in, which is noted.
#ifndef OMNETPP_ANALYSIS_RESULTINPUTS_H
#define OMNETPP_ANALYSIS_RESULTINPUTS_H

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "results/resultfilereader.h"
#include "results/resultfilter.h"

namespace quibrix {
namespace results {

using omnetpp::results::ResultFilter;
using omnetpp::results::ResultItem;
using omnetpp::results::ResultRun;

struct RunRecord
{
    ResultRun run;
    std::vector<std::string> files;
    // The iteration variables other than the repetition, in their order.
    std::vector<std::pair<std::string, std::string>> measurementVariables() const;
    std::string attribute(const std::string& name) const;
};

class ResultInputs
{
  public:
    using Sink = std::function<void(const RunRecord& run, const ResultItem& item)>;
    // What the user should know of the files read; by default, "Note: ..." lines on stderr.
    using NoteSink = std::function<void(const std::string& message)>;

    // Throws std::runtime_error for a path that does not exist or a folder
    // without result files.
    explicit ResultInputs(const std::vector<std::string>& named, NoteSink notes = printNote);
    static void printNote(const std::string& message);

    // Reads every file. Throws ResultFormatError for a malformed one.
    // Reading again finds the same runs.
    void read(const ResultFilter& filter, const Sink& sink);
    // Reads the runs of every file, handing on no result.
    void readRuns();

    const std::vector<std::unique_ptr<RunRecord>>& runs() const { return records; }
    const std::vector<std::string>& files() const { return paths; }
    std::uint64_t bytesRead() const { return readBytes; }

  private:
    std::vector<std::string> paths;
    NoteSink notes;
    std::vector<std::unique_ptr<RunRecord>> records;
    std::unordered_map<std::string, RunRecord *> recordsById;
    std::unordered_map<std::string, RunRecord *> recordsByNumber;  // "<config>#<run number>"
    std::uint64_t readBytes = 0;

    friend class InputConsumer;
};

}  // namespace results
}  // namespace quibrix

#endif
