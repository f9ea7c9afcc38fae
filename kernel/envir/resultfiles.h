// The scalar and vector files of one run, each created on its first use:
// a run that records no scalar leaves no scalar file, one that records no
// vector value leaves no vector file. Both carry the same run header.
#ifndef OMNETPP_ENVIR_RESULTFILES_H
#define OMNETPP_ENVIR_RESULTFILES_H

#include <memory>
#include <string>

#include "config/runconfiguration.h"
#include "results/runheader.h"
#include "results/scalarfilewriter.h"
#include "results/vectorfilewriter.h"

namespace omnetpp {
namespace envir {

// The path of a file of one process of a parallel run: "-p<partition>" before the extension.
std::string partitionFilePath(const std::string& path, int partition);

// The header the result files of `run` start with.
results::RunHeader runHeaderOf(const config::RunConfiguration& run);

class ResultFiles
{
  public:
    // Paths from output-scalar-file and output-vector-file. The files of
    // one process of a parallel run (partition >= 0) get "-p<partition>"
    // before their extension and the partition among their run attributes.
    explicit ResultFiles(const config::RunConfiguration& run, int partition = -1);

    // Open the file on first use; throw ResultFileError when it cannot be.
    results::ScalarFileWriter& scalars();
    results::VectorFileWriter& vectors();
    // Whether the scalar file has been opened.
    bool hasScalars() const { return scalarWriter != nullptr; }
    // Closes what was opened; throws ResultFileError for a write that failed.
    void close();

    const std::string& scalarPath() const { return scalarFilePath; }
    const std::string& vectorPath() const { return vectorFilePath; }

  private:
    void removeEarlierFiles() const;

    results::RunHeader header;
    std::string scalarFilePath;
    std::string vectorFilePath;
    bool appendScalars;  // output-scalar-file-append: runs add to the file
    std::unique_ptr<results::ScalarFileWriter> scalarWriter;
    std::unique_ptr<results::VectorFileWriter> vectorWriter;
};

}  // namespace envir
}  // namespace omnetpp

#endif
