// Buffered line reading.
#include "results/linereader.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "results/resultformaterror.h"

namespace omnetpp {
namespace results {

LineReader::LineReader(std::string path) : filePath(std::move(path)), buffer(kBufferSize)
{
    fd = ::open(filePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw ResultFormatError(filePath, 0, std::string("cannot open: ") + std::strerror(errno));
}

LineReader::~LineReader()
{
    if (fd >= 0)
        ::close(fd);
}

bool LineReader::next(std::string_view& line)
{
    for (;;) {
        const char *start = buffer.data() + begin;
        const char *newline = static_cast<const char *>(std::memchr(start, '\n', end - begin));
        if (newline) {
            std::size_t length = static_cast<std::size_t>(newline - start);
            begin += length + 1;
            ++currentLine;
            if (length > 0 && start[length - 1] == '\r')
                --length;
            line = std::string_view(start, length);
            return true;
        }
        if (atEnd) {
            if (begin == end)
                return false;
            ++currentLine;
            fail("truncated: the last line ends without a line break");
        }
        if (!refill())
            atEnd = true;
    }
}

// Moves the unfinished line to the front and reads behind it; a line longer
// than the buffer grows it.
bool LineReader::refill()
{
    std::size_t pending = end - begin;
    std::memmove(buffer.data(), buffer.data() + begin, pending);
    begin = 0;
    end = pending;
    if (end == buffer.size())
        buffer.resize(buffer.size() * 2);
    for (;;) {
        ssize_t count = ::read(fd, buffer.data() + end, buffer.size() - end);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            fail(std::string("cannot read: ") + std::strerror(errno));
        end += static_cast<std::size_t>(count);
        byteCount += static_cast<std::uint64_t>(count);
        return count > 0;
    }
}

void LineReader::fail(const std::string& message) const { throw ResultFormatError(filePath, currentLine, message); }

}  // namespace results
}  // namespace omnetpp
