// Buffered writing with system calls, so that errno reaches the error text.
#include "results/bufferedfile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "results/resultfileerror.h"

namespace omnetpp {
namespace results {

BufferedFile::BufferedFile(std::string path, std::size_t bufferSize, Mode mode) : filePath(std::move(path)), buffer(bufferSize)
{
    fd = ::open(filePath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (mode == Mode::Append ? O_APPEND : O_TRUNC), 0666);
    if (fd < 0)
        fail("Cannot open file", errno);
}

BufferedFile::~BufferedFile()
{
    if (fd < 0)
        return;
    try {
        close();
    }
    catch (const ResultFileError&) {
        // Destructors run during unwinding; the caller who cares calls close().
    }
}

void BufferedFile::writeThrough(std::string_view text)
{
    if (fd < 0)
        refuseWrite();
    position += text.size();
    if (text.size() > buffer.size() - used)
        flushBuffer();
    if (text.size() >= buffer.size()) {
        writeOut(text.data(), text.size());
        return;
    }
    std::memcpy(buffer.data() + used, text.data(), text.size());
    used += text.size();
}

char *BufferedFile::reserveThrough(std::size_t size)
{
    if (fd < 0)
        refuseWrite();
    flushBuffer();
    if (size > buffer.size())
        buffer.resize(size);
    return buffer.data();
}

void BufferedFile::close()
{
    if (fd < 0)
        return;
    flushBuffer();
    int closing = fd;
    fd = -1;
    if (::close(closing) != 0)
        fail("Cannot close file", errno);
}

void BufferedFile::flushBuffer()
{
    std::size_t size = used;
    used = 0;
    writeOut(buffer.data(), size);
}

void BufferedFile::writeOut(const char *data, std::size_t size)
{
    while (size > 0) {
        ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            fail("Cannot write file", errno);
        data += written;
        size -= static_cast<std::size_t>(written);
    }
}

void BufferedFile::fail(const char *action, int error)
{
    // A failed file stays failed: later writes must not append to a torn file.
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    used = 0;
    failure = error;
    throw ResultFileError(action, filePath, std::error_code(error, std::generic_category()));
}

void BufferedFile::refuseWrite() const
{
    if (failure != 0)
        throw ResultFileError("Cannot write file", filePath, std::error_code(failure, std::generic_category()));
    throw ResultFileError("Cannot write closed file", filePath, std::error_code(EBADF, std::generic_category()));
}

}  // namespace results
}  // namespace omnetpp
