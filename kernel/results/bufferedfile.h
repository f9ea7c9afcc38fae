// An output file written through one large buffer with plain system calls:
// millions of short lines cost a memcpy each, and every failure (open, write,
// close) surfaces as a ResultFileError naming the file. It also counts the
// bytes written, which the vector index needs as block offsets.
#ifndef OMNETPP_RESULTS_BUFFEREDFILE_H
#define OMNETPP_RESULTS_BUFFEREDFILE_H

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace omnetpp {
namespace results {

class BufferedFile
{
  public:
    static constexpr std::size_t kDefaultBufferSize = 256 * 1024;

    // Creates or truncates the file; the folder must exist.
    enum class Mode { Replace, Append };
    explicit BufferedFile(std::string path, std::size_t bufferSize = kDefaultBufferSize, Mode mode = Mode::Replace);
    // Closes without reporting errors; call close() to learn about them.
    ~BufferedFile();
    BufferedFile(const BufferedFile&) = delete;
    BufferedFile& operator=(const BufferedFile&) = delete;

    void write(std::string_view text)
    {
        // Most writes are pieces of short lines: a copy into the buffer, no call.
        if (text.size() <= buffer.size() - used && fd >= 0) {
            std::memcpy(buffer.data() + used, text.data(), text.size());
            used += text.size();
            position += text.size();
            return;
        }
        writeThrough(text);
    }
    void write(char c)
    {
        if (used < buffer.size() && fd >= 0) {
            buffer[used++] = c;
            ++position;
            return;
        }
        writeThrough(std::string_view(&c, 1));
    }
    // Room for `size` more bytes at the buffer's end, for a line composed in
    // place: fill it, then pass the end of what was filled to commit().
    char *reserve(std::size_t size)
    {
        if (size <= buffer.size() - used && fd >= 0)
            return buffer.data() + used;
        return reserveThrough(size);
    }
    void commit(const char *end)
    {
        std::size_t size = static_cast<std::size_t>(end - (buffer.data() + used));
        used += size;
        position += size;
    }
    // Bytes written so far, buffered ones included.
    std::uint64_t offset() const { return position; }
    // Writes out the buffer and closes; a no-op on a closed file.
    void close();
    bool isOpen() const { return fd >= 0; }
    const std::string& path() const { return filePath; }

  private:
    // Past a full buffer or a closed file.
    void writeThrough(std::string_view text);
    // Flushes, and grows the buffer for a line longer than it.
    char *reserveThrough(std::size_t size);
    void flushBuffer();
    void writeOut(const char *data, std::size_t size);
    [[noreturn]] void fail(const char *action, int error);
    [[noreturn]] void refuseWrite() const;

    std::string filePath;
    int fd = -1;
    std::vector<char> buffer;
    std::size_t used = 0;
    std::uint64_t position = 0;
    // Why the file failed, repeated to whoever writes to it afterwards.
    int failure = 0;
};

}  // namespace results
}  // namespace omnetpp

#endif
