// The output vector file (.vec, version 2) and its index (.vci).
//
// Values are buffered per vector and written in blocks; the index lists
// every block with its byte offset and length in the vector file, so the
// analysis tools can read one vector out of a large file without scanning
// it. A vector's "vector ... ETV" declaration goes into the vector file when
// it records its first value, so the declarations of the vectors that start
// together all come before the first block, as the tools' readers expect;
// in the index it comes just before the vector's first block line. Vectors
// that never record a value do not appear.
//
// The index is written when the vector file is closed, since its first line,
// "file", holds the vector file's final size and modification time, which
// the tools compare to decide whether the index is current. Opening removes
// an old index of the same name for the same reason.
#ifndef OMNETPP_RESULTS_VECTORFILEWRITER_H
#define OMNETPP_RESULTS_VECTORFILEWRITER_H

#include <cstdint>
#include <string>
#include <vector>

#include "results/attributes.h"
#include "results/bufferedfile.h"
#include "results/runheader.h"
#include "results/vectorbuffer.h"

namespace omnetpp {
namespace results {

struct VectorFileOptions
{
    // A vector's block is written once its lines reach this size ...
    std::size_t blockBytes = 64 * 1024;
    // ... and all blocks are written once the buffers together reach this.
    std::size_t bufferedBytesLimit = 16 * 1024 * 1024;
};

class VectorFileWriter
{
  public:
    // Creates the folder, replaces old files of the names and writes the
    // vector file's header. Throws ResultFileError.
    VectorFileWriter(const std::string& path, const RunHeader& header, VectorFileOptions fileOptions = {});
    // Closes if still open, swallowing errors; call close() to learn about them.
    ~VectorFileWriter();

    // Returns the id to record with, counting from 0. `attributes` usually
    // hold interpolationmode, title, unit, source and recordingmode.
    int registerVector(const std::string& module, const std::string& name, const Attributes& attributes = {});
    void record(int vectorId, std::int64_t eventNumber, std::int64_t rawTime, double value);
    // Writes every pending block.
    void flush();
    // Flushes, closes the vector file and writes the index; a no-op when closed.
    void close();

    const std::string& path() const { return file.path(); }
    const std::string& indexPath() const { return indexFilePath; }

  private:
    struct Vector
    {
        std::string declaration;
        VectorBuffer buffer;
        bool declared = false;  // in the vector file
        bool declaredInIndex = false;
    };

    void writeBlock(Vector& vector);
    void writeIndex();

    VectorFileOptions options;
    BufferedFile file;
    std::string indexFilePath;
    std::string headerText;
    std::vector<Vector> vectors;
    std::size_t bufferedBytes = 0;
    // The index after its "file" line, built as blocks are written.
    std::string indexBody;
    bool closed = false;
};

}  // namespace results
}  // namespace omnetpp

#endif
