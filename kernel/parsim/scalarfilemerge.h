// Merging the scalar files that the processes of a parallel run wrote into
// the file one process would have written: the run's header (without a
// partition), then every process's groups of results (see
// ScalarFilePlaces) in the order of their keys. Process 0 merges the keys;
// no process holds more than a few chunks of the run's results.
//
// When every process sees the file process 0 creates (one machine, or a
// shared folder), process 0 tells each process where its groups go, and
// every process copies its own groups into the merged file at once.
// Otherwise the merge streams: process 0 asks each process for its groups
// a chunk at a time and writes them all.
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
// `path` is the name this process knows it by: process 0 makes the file,
// and a process that does not find it there as process 0 wrote it leaves
// the writing to process 0.
struct MergedScalarFile
{
    std::string path;
    const results::RunHeader& header;
    bool append = false;
};

// Every process calls it once its own scalar file is written and closed.
// On an error the merge is not left looking complete, and no process waits
// for another: a process that cannot read its own file, or cannot write its
// groups into the merge, throws its error, and process 0 then throws
// cRemoteErrorException; when process 0 cannot, it throws its error and the
// others return. chunkBytes: how much of its file a process reads, or sends
// to process 0, at a time (a group of results is sent whole).
void mergeScalarFiles(cParsimCommunications& comm, const ScalarFilePart& own, const MergedScalarFile& merged, size_t chunkBytes = 1 << 20);

}  // namespace parsim
}  // namespace omnetpp

#endif
