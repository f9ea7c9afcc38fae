// Lazily opened result files.
#include "envir/resultfiles.h"

#include <filesystem>

#include "results/outputpath.h"

namespace omnetpp {
namespace envir {

results::RunHeader runHeaderOf(const config::RunConfiguration& run)
{
    results::RunHeader header;
    header.runId = run.runId();
    for (const auto& [name, value] : run.runAttributes())
        header.attributes[name] = value;
    header.iterationVariables = run.iterationVariables();
    header.parameterAssignments = run.parameterAssignments();
    return header;
}

std::string partitionFilePath(const std::string& path, int partition)
{
    size_t dot = path.rfind('.');
    size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        dot = path.size();
    return path.substr(0, dot) + "-p" + std::to_string(partition) + path.substr(dot);
}

ResultFiles::ResultFiles(const config::RunConfiguration& run, int partition)
    : header(runHeaderOf(run)), scalarFilePath(run.getString("output-scalar-file").value_or("")),
      vectorFilePath(run.getString("output-vector-file").value_or("")),
      appendScalars(run.getBool("output-scalar-file-append").value_or(false))
{
    if (partition >= 0) {
        header.attributes["partition"] = std::to_string(partition);
        scalarFilePath = partitionFilePath(scalarFilePath, partition);
        vectorFilePath = partitionFilePath(vectorFilePath, partition);
    }
    removeEarlierFiles();
}

// The files are made on first use, so a run that records no vector value
// would otherwise leave an earlier run's vector file of the same name beside
// its own scalars, to be read as this run's.
void ResultFiles::removeEarlierFiles() const
{
    std::vector<std::string> earlier{vectorFilePath, results::vectorIndexPath(vectorFilePath)};
    if (!appendScalars)
        earlier.push_back(scalarFilePath);
    for (const std::string& path : earlier) {
        std::error_code ignored;  // a file that cannot go shows when the run opens it
        if (!path.empty())
            std::filesystem::remove(path, ignored);
    }
}

results::ScalarFileWriter& ResultFiles::scalars()
{
    if (!scalarWriter)
        scalarWriter = std::make_unique<results::ScalarFileWriter>(scalarFilePath, header, appendScalars);
    return *scalarWriter;
}

results::VectorFileWriter& ResultFiles::vectors()
{
    if (!vectorWriter)
        vectorWriter = std::make_unique<results::VectorFileWriter>(vectorFilePath, header);
    return *vectorWriter;
}

void ResultFiles::close()
{
    if (scalarWriter)
        scalarWriter->close();
    if (vectorWriter)
        vectorWriter->close();
}

}  // namespace envir
}  // namespace omnetpp
