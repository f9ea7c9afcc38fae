// Lines of a large text file, read through one buffer with plain system
// calls and handed out as views into it: reading a result file of hundreds
// of MiB allocates nothing per line. A last line without its line break
// means the writer was cut off, and is an error, never a line.
#ifndef OMNETPP_RESULTS_LINEREADER_H
#define OMNETPP_RESULTS_LINEREADER_H

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace omnetpp {
namespace results {

class LineReader
{
  public:
    static constexpr std::size_t kBufferSize = 4 * 1024 * 1024;

    // Throws ResultFormatError when the file cannot be opened.
    explicit LineReader(std::string path);
    ~LineReader();
    LineReader(const LineReader&) = delete;
    LineReader& operator=(const LineReader&) = delete;

    // The next line without its line break (nor a '\r' before it); valid
    // until the next call. False at the end of the file.
    bool next(std::string_view& line);
    long lineNumber() const { return currentLine; }
    const std::string& path() const { return filePath; }
    std::uint64_t bytesRead() const { return byteCount; }
    // Throws ResultFormatError at the current line.
    [[noreturn]] void fail(const std::string& message) const;

  private:
    bool refill();

    std::string filePath;
    int fd = -1;
    std::vector<char> buffer;
    std::size_t begin = 0;
    std::size_t end = 0;
    bool atEnd = false;
    long currentLine = 0;
    std::uint64_t byteCount = 0;
};

}  // namespace results
}  // namespace omnetpp

#endif
