// Merging the scalar files that the processes of a parallel run wrote into
// the file one process would have written: the run's header (without a
// partition), then every process's groups of results (see
// ScalarFilePlaces) in the order of their keys. The merge streams: process
// 0 asks each process for its groups a chunk at a time, so no process holds
// more than a few chunks of the run's results.
#ifndef OMNETPP_PARSIM_SCALARFILEMERGE_H
#define OMNETPP_PARSIM_SCALARFILEMERGE_H

#include <cstddef>
#include <string>
#include <vector>

#include "parsim/cparsimcommunications.h"
#include "parsim/scalarfileplaces.h"
#include "results/runheader.h"

namespace omnetpp {
namespace parsim {

// The file's bytes; none when there is no such file.
std::vector<char> readWholeFile(const std::string& path);

// One process's part of the merge: its own scalar file and where its groups are.
struct ScalarFilePart
{
    std::string path;
    const ScalarFilePlaces& places;
};

// Where the merge goes: written as a run in one process writes its scalar
// file (replaced, or appended to), and nothing when no process recorded a
// scalar (an earlier file of that name is then removed, unless appending).
struct MergedScalarFile
{
    std::string path;
    const results::RunHeader& header;
    bool append = false;
};

// Every process calls it once its own scalar file is written and closed.
// Process 0 writes the merge; the others hand it their groups. On an error
// the merge is not left looking complete, and no process waits for another:
// a process that cannot read its own file throws its error, and process 0
// then throws cRemoteErrorException; when process 0 cannot write the merge
// it throws its error and the others return. chunkBytes: how much of its
// file a process sends at a time (a group of results is never split).
void mergeScalarFiles(cParsimCommunications& comm, const ScalarFilePart& own, const MergedScalarFile& merged, size_t chunkBytes = 1 << 20);

}  // namespace parsim
}  // namespace omnetpp

#endif
