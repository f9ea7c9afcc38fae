// The frames of the merge. Process 0 asks, the others answer:
//   'Q' how many groups have you?       -> 'A' and the count (8 bytes)
//   'V' from, length, hash (8 bytes each): do you see the merged file as
//       process 0 wrote it, ending after `length` bytes from `from` whose
//       hash is `hash`?                  -> 'Y' (and the file is kept open
//       for writing) or 'X'
//   'N' your next chunk of groups, 'K' the same without their text
//                                        -> 'C', the number of groups (4
//       bytes), each group's key length (4 bytes), key and text length (8
//       bytes), then (for 'N') the groups' text as it is in the file; 'C'
//       alone when the part has no more
//   'W' runs of groups to write into the merged file, each its first group,
//       number of groups and offset in the merged file (8 bytes each)
//                                        -> nothing
//   'E' every run is sent                -> 'D' once written and closed
//   'S' stop                             -> nothing
// A process that failed answers 'F' from then on, and writes nothing more.
#include "parsim/scalarfilemerge.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <deque>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "parsim/cnullmessageprotocol.h"
#include "results/resultfileerror.h"
#include "results/scalarfilewriter.h"

namespace omnetpp {
namespace parsim {

namespace {
constexpr char kCountGroups = 'Q';
constexpr char kGroupCount = 'A';
constexpr char kVerify = 'V';
constexpr char kSeen = 'Y';
constexpr char kNotSeen = 'X';
constexpr char kNextChunk = 'N';
constexpr char kNextKeys = 'K';
constexpr char kWriteRuns = 'W';
constexpr char kRunsSent = 'E';
constexpr char kWritten = 'D';
constexpr char kStop = 'S';
constexpr char kChunk = 'C';
constexpr char kFailed = 'F';
// Requests process 0 keeps on their way to each process: the next chunk
// is read and sent while process 0 merges the one before.
constexpr int kChunksAhead = 2;
constexpr size_t kRunBytes = 3 * sizeof(std::uint64_t);

template<class Number>
void appendNumber(std::vector<char>& out, Number number)
{
    const char *bytes = reinterpret_cast<const char *>(&number);
    out.insert(out.end(), bytes, bytes + sizeof number);
}

template<class Number>
Number readNumber(const std::vector<char>& in, size_t& position)
{
    Number number;
    std::memcpy(&number, in.data() + position, sizeof number);
    position += sizeof number;
    return number;
}

[[noreturn]] void unexpectedFrame(int source)
{
    throw cRuntimeError("Parsim error: unexpected frame from process %d while merging the scalar files", source);
}

// FNV-1a: tells the header process 0 wrote from any other text there.
std::uint64_t hashOf(std::string_view bytes)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

// A process's own scalar file, read at its groups' places.
class PartFile
{
  public:
    explicit PartFile(const std::string& path) : path(path) {}
    ~PartFile()
    {
        if (fd >= 0)
            ::close(fd);
    }
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;

    void read(std::uint64_t from, char *out, size_t length)
    {
        if (fd < 0) {
            fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0)
                fail(std::strerror(errno));
        }
        while (length > 0) {
            ssize_t got = ::pread(fd, out, length, static_cast<off_t>(from));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                fail(std::strerror(errno));
            if (got == 0)
                fail("it ends before the results that this process wrote into it");
            out += got;
            from += static_cast<std::uint64_t>(got);
            length -= static_cast<size_t>(got);
        }
    }

  private:
    [[noreturn]] void fail(const std::string& why) const
    {
        throw std::runtime_error("cannot read " + path + " for the merged scalars: " + why);
    }

    const std::string& path;
    int fd = -1;
};

// A process's own groups, a chunk at a time.
class PartChunks
{
  public:
    PartChunks(const ScalarFilePart& part, PartFile& file, size_t chunkBytes) : part(part), file(file), chunkBytes(chunkBytes) {}

    // The next groups, at least one unless none is left; their text with
    // them or not.
    std::vector<char> next(bool withText)
    {
        std::vector<char> chunk{kChunk};
        appendNumber(chunk, std::uint32_t{0});  // the count, once known
        size_t first = nextGroup, count = 0;
        while (nextGroup + count < part.places.numGroups() &&
               (count == 0 || chunk.size() + (withText ? textBytes(first, count) : 0) < chunkBytes)) {
            ScalarFilePlaces::Group group = part.places.group(nextGroup + count++);
            appendNumber(chunk, static_cast<std::uint32_t>(group.key.size()));
            chunk.insert(chunk.end(), group.key.begin(), group.key.end());
            appendNumber(chunk, static_cast<std::uint64_t>(group.end - group.begin));
        }
        nextGroup += count;
        if (count == 0)
            return std::vector<char>{kChunk};
        auto count32 = static_cast<std::uint32_t>(count);
        std::memcpy(chunk.data() + 1, &count32, sizeof count32);
        if (withText) {
            // A part's groups follow each other in its file: their text is read at once.
            size_t at = chunk.size();
            chunk.resize(at + textBytes(first, count));
            file.read(part.places.group(first).begin, chunk.data() + at, chunk.size() - at);
        }
        return chunk;
    }

  private:
    std::uint64_t textBytes(size_t first, size_t count) const
    {
        return count == 0 ? 0 : part.places.group(first + count - 1).end - part.places.group(first).begin;
    }

    const ScalarFilePart& part;
    PartFile& file;
    size_t chunkBytes;
    size_t nextGroup = 0;
};

// A process's hold on the merged file, into which it writes its own groups
// where process 0 says.
class MergedFileHold
{
  public:
    explicit MergedFileHold(size_t pieceBytes) : pieceBytes(std::max<size_t>(pieceBytes, 1)) {}
    ~MergedFileHold()
    {
        if (fd >= 0)
            ::close(fd);
    }
    MergedFileHold(const MergedFileHold&) = delete;
    MergedFileHold& operator=(const MergedFileHold&) = delete;

    // Whether `path` here is the file that ends after `length` bytes from
    // `from` with that hash: then it stays open for the groups.
    bool openIfSeen(const std::string& path, std::uint64_t from, std::uint64_t length, std::uint64_t hash)
    {
        std::optional<std::uint64_t> seen = open(path) ? hashAt(from, length) : std::nullopt;
        if (seen == hash)
            return true;
        closeQuietly();
        return false;
    }
    bool open(const std::string& path)
    {
        filePath = path;
        fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        return fd >= 0;
    }
    // The hash of the `length` bytes from `from`; none when the file does
    // not end there or they cannot be read.
    std::optional<std::uint64_t> hashAt(std::uint64_t from, std::uint64_t length)
    {
        struct stat status;
        if (::fstat(fd, &status) != 0 || static_cast<std::uint64_t>(status.st_size) != from + length)
            return std::nullopt;
        std::string bytes(length, '\0');
        for (size_t done = 0; done < bytes.size();) {
            ssize_t got = ::pread(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(from + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return std::nullopt;
            done += static_cast<size_t>(got);
        }
        return hashOf(bytes);
    }

    // The runs of a 'W' frame: each a part's groups that follow each other
    // in the merged file as in the part.
    void writeRuns(const std::vector<char>& frame, PartFile& part, const ScalarFilePlaces& places)
    {
        if (fd < 0)
            throw cRuntimeError("Parsim error: groups to write into the merged scalars, which this process does not hold");
        for (size_t position = 1; position + kRunBytes <= frame.size();) {
            auto first = readNumber<std::uint64_t>(frame, position);
            auto count = readNumber<std::uint64_t>(frame, position);
            auto at = readNumber<std::uint64_t>(frame, position);
            if (count == 0 || first + count > places.numGroups())
                throw cRuntimeError("Parsim error: groups %llu..%llu to write into the merged scalars, of %zu",
                                    static_cast<unsigned long long>(first), static_cast<unsigned long long>(first + count - 1),
                                    places.numGroups());
            copy(part, places.group(first).begin, places.group(first + count - 1).end, at);
        }
    }

    void close()
    {
        if (fd < 0)
            return;
        int closing = fd;
        fd = -1;
        if (::close(closing) != 0)
            throw results::ResultFileError("Cannot close file", filePath, std::error_code(errno, std::generic_category()));
    }
    void closeQuietly()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }

  private:
    // The pages that lie wholly in [at, at + length) go through a mapping of
    // the file: processes write their pages at once, where writes into one
    // file would wait for each other. The pages at its ends, which other
    // processes' runs may share, are written as bytes, so that no process
    // writes back a page of another's text (as a shared folder's client
    // would with a mapped page).
    void copy(PartFile& part, std::uint64_t begin, std::uint64_t end, std::uint64_t at)
    {
        const std::uint64_t length = end - begin;
        const auto page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
        std::uint64_t pagesFrom = (at + page - 1) / page * page, pagesTo = (at + length) / page * page;
        // The file's room for the run first: no page written through the
        // mapping can then fail for want of space, or lie past the end.
        bool mapped = pagesFrom < pagesTo && ::fallocate(fd, 0, static_cast<off_t>(at), static_cast<off_t>(length)) == 0;
        if (!mapped && pagesFrom < pagesTo && errno != EOPNOTSUPP)
            fail(errno);
        if (!mapped) {
            copyBytes(part, begin, length, at);
            return;
        }
        copyBytes(part, begin, pagesFrom - at, at);
        for (std::uint64_t from = pagesFrom; from < pagesTo;) {
            auto size = static_cast<size_t>(std::min<std::uint64_t>(kMappedBytes, pagesTo - from));
            copyMapped(part, begin + (from - at), size, from);
            from += size;
        }
        copyBytes(part, begin + (pagesTo - at), at + length - pagesTo, pagesTo);
    }
    void copyMapped(PartFile& part, std::uint64_t begin, size_t size, std::uint64_t at)
    {
        void *map = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, static_cast<off_t>(at));
        if (map == MAP_FAILED) {
            copyBytes(part, begin, size, at);
            return;
        }
        struct Unmap
        {
            void *map;
            size_t size;
            ~Unmap() { ::munmap(map, size); }
        } unmap{map, size};
        // The pages are made first, so that a page the file system cannot
        // give is this file's error, not one of reading the part.
        if (::madvise(map, size, MADV_POPULATE_WRITE) != 0 && errno != EINVAL)
            fail(errno);
        part.read(begin, static_cast<char *>(map), size);
    }
    void copyBytes(PartFile& part, std::uint64_t begin, std::uint64_t length, std::uint64_t at)
    {
        piece.resize(static_cast<size_t>(std::min<std::uint64_t>(pieceBytes, length)));
        while (length > 0) {
            auto size = static_cast<size_t>(std::min<std::uint64_t>(piece.size(), length));
            part.read(begin, piece.data(), size);
            write(piece.data(), size, at);
            begin += size;
            at += size;
            length -= size;
        }
    }
    void write(const char *data, size_t length, std::uint64_t at)
    {
        while (length > 0) {
            ssize_t written = ::pwrite(fd, data, length, static_cast<off_t>(at));
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                fail(written < 0 ? errno : EIO);
            data += written;
            at += static_cast<std::uint64_t>(written);
            length -= static_cast<size_t>(written);
        }
    }
    [[noreturn]] void fail(int error) const
    {
        throw results::ResultFileError("Cannot write file", filePath, std::error_code(error, std::generic_category()));
    }

    // A mapping at a time: its pages count as the process's while it is there.
    static constexpr size_t kMappedBytes = 16 << 20;
    size_t pieceBytes;
    std::string filePath;
    int fd = -1;
    std::vector<char> piece;
};

// Groups of one part that follow each other in the merged file.
struct Run
{
    std::uint64_t first;
    std::uint64_t count;
    std::uint64_t offset;  // in the merged file
    std::uint64_t length;
};

// Process 0's view of a part: its current chunk and the group at its head.
struct PartCursor
{
    std::vector<char> chunk;
    size_t position = 0;        // of the next group's key length, in the chunk's list of groups
    size_t text = 0;            // where the next group's text starts
    std::uint32_t inChunk = 0;  // groups of the chunk not yet at the head
    bool ended = false;
    int requested = 0;                      // chunks on their way
    std::deque<std::vector<char>> arrived;  // not yet needed
    std::string_view headKey;
    std::string_view headText;  // when the chunks hold text
    std::uint64_t headLength = 0;
    std::uint64_t headIndex = 0;  // in the part
    std::uint64_t nextIndex = 0;
    std::vector<Run> runs;  // placed, not yet sent
};

class FirstProcessMerge
{
  public:
    FirstProcessMerge(cParsimCommunications& comm, const ScalarFilePart& own, const MergedScalarFile& merged, size_t chunkBytes)
        : comm(comm), own(own), merged(merged), ownFile(own.path), ownChunks(own, ownFile, chunkBytes), hold(chunkBytes),
          runsPerFrame(std::max<size_t>(1, chunkBytes / kRunBytes)), parts(static_cast<size_t>(comm.getNumPartitions()))
    {}

    void run()
    {
        std::exception_ptr failure;
        try {
            merge();
        }
        catch (...) {
            failure = std::current_exception();
        }
        // Nothing is removed while another process may still write into the file.
        int failedElsewhere = releaseTheOthers();
        if ((failure || failedElsewhere >= 0) && written)
            removeWhatWasWritten();
        if (failure)
            std::rethrow_exception(failure);
        if (failedElsewhere >= 0)
            throw cRemoteErrorException(failedElsewhere);
    }

  private:
    void merge()
    {
        if (!merged.append) {
            // so that no earlier run's merge stands for this run's, whatever happens
            std::error_code ignored;
            std::filesystem::remove(merged.path, ignored);
        }
        if (countGroups() == 0)
            return;
        std::error_code error;
        sizeBefore = merged.append ? std::filesystem::file_size(merged.path, error) : 0;
        if (error)
            sizeBefore = 0;
        std::uint64_t resultsStart = writeHeader();
        if (othersSeeTheFile(resultsStart)) {
            placeGroups(resultsStart);
            return;
        }
        removeWhatWasWritten();
        streamGroups();
    }

    std::uint64_t countGroups()
    {
        askAll(kCountGroups);
        std::uint64_t total = own.places.numGroups();
        std::vector<std::vector<char>> answers = answersOfAll();
        for (size_t k = 1; k < answers.size(); ++k) {
            size_t position = 1;
            if (answers[k].size() != 1 + sizeof(std::uint64_t) || answers[k][0] != kGroupCount)
                unexpectedFrame(static_cast<int>(k));
            total += readNumber<std::uint64_t>(answers[k], position);
        }
        return total;
    }

    // Where the results start: after the header (and the runs appended to).
    std::uint64_t writeHeader()
    {
        std::optional<results::ScalarFileWriter> writer;
        try {
            writer.emplace(merged.path, merged.header, merged.append);
        }
        catch (const std::exception& e) {
            throw std::runtime_error("cannot open " + merged.path + " for the merged scalars: " + e.what());
        }
        written = true;
        std::uint64_t resultsStart = writer->offset();
        writer->close();
        return resultsStart;
    }

    // Whether every process sees the file with the header just written.
    bool othersSeeTheFile(std::uint64_t resultsStart)
    {
        std::uint64_t length = resultsStart - sizeBefore;
        std::optional<std::uint64_t> hash = hold.open(merged.path) ? hold.hashAt(sizeBefore, length) : std::nullopt;
        if (!hash) {
            hold.closeQuietly();
            return false;
        }
        std::vector<char> verify{kVerify};
        appendNumber(verify, sizeBefore);
        appendNumber(verify, length);
        appendNumber(verify, *hash);
        askAll(verify);
        bool seen = true;
        std::vector<std::vector<char>> answers = answersOfAll();
        for (size_t k = 1; k < answers.size(); ++k) {
            if (answers[k].size() != 1 || (answers[k][0] != kSeen && answers[k][0] != kNotSeen))
                unexpectedFrame(static_cast<int>(k));
            seen = seen && answers[k][0] == kSeen;
        }
        placing = seen;
        if (!seen)
            hold.closeQuietly();
        return seen;
    }

    // Every process writes its own groups where the keys put them.
    void placeGroups(std::uint64_t resultsStart)
    {
        startParts(kNextKeys);
        std::uint64_t offset = resultsStart;
        while (!allEnded()) {
            size_t first = headFirst();
            place(first, offset);
            offset += parts[first].headLength;
            advance(first, kNextKeys);
        }
        for (size_t k = 0; k < parts.size(); ++k)
            sendRuns(k);
        hold.close();
    }

    // A process gets its runs once the merge is done (or a frame of them
    // is full): the merge of the keys is short, and a process that answers
    // for its keys is best not kept busy writing meanwhile.
    void place(size_t k, std::uint64_t offset)
    {
        PartCursor& part = parts[k];
        Run *last = part.runs.empty() ? nullptr : &part.runs.back();
        if (last && last->first + last->count == part.headIndex && last->offset + last->length == offset) {
            ++last->count;
            last->length += part.headLength;
            return;
        }
        if (part.runs.size() >= runsPerFrame)
            sendRuns(k);
        part.runs.push_back(Run{part.headIndex, 1, offset, part.headLength});
    }

    void sendRuns(size_t k)
    {
        if (parts[k].runs.empty())
            return;
        std::vector<char> frame{kWriteRuns};
        for (const Run& run : parts[k].runs) {
            appendNumber(frame, run.first);
            appendNumber(frame, run.count);
            appendNumber(frame, run.offset);
        }
        parts[k].runs.clear();
        if (k == 0)
            hold.writeRuns(frame, ownFile, own.places);
        else
            comm.send(static_cast<int>(k), std::move(frame));
    }

    // Process 0 writes every group.
    void streamGroups()
    {
        startParts(kNextChunk);
        if (allEnded())
            return;
        std::optional<results::ScalarFileWriter> writer;
        try {
            writer.emplace(merged.path, merged.header, merged.append);
        }
        catch (const std::exception& e) {
            throw std::runtime_error("cannot open " + merged.path + " for the merged scalars: " + e.what());
        }
        written = true;
        while (!allEnded()) {
            size_t first = headFirst();
            writer->copyResults(parts[first].headText);
            advance(first, kNextChunk);
        }
        writer->close();
    }

    void removeWhatWasWritten()
    {
        hold.closeQuietly();
        std::error_code ignored;
        if (sizeBefore == 0)
            std::filesystem::remove(merged.path, ignored);
        else
            std::filesystem::resize_file(merged.path, sizeBefore, ignored);
        written = false;
    }

    // Once the merge is written or has failed: the chunks on their way are
    // received, so that no frame of the merge is left over, and every other
    // process is told to stop, or, when they write into the file, to say
    // when they are done. The lowest process that failed at writing, -1
    // when none did.
    int releaseTheOthers()
    {
        for (size_t k = 1; k < parts.size(); ++k)
            while (parts[k].requested > 0)
                receiveAny();
        if (!placing) {
            askAll(kStop);
            return -1;
        }
        askAll(kRunsSent);
        int failed = -1;
        std::vector<std::vector<char>> answers = answersOfAll();
        for (size_t k = 1; k < answers.size(); ++k) {
            if (answers[k].size() != 1 || (answers[k][0] != kWritten && answers[k][0] != kFailed))
                unexpectedFrame(static_cast<int>(k));
            if (answers[k][0] == kFailed && failed < 0)
                failed = static_cast<int>(k);
        }
        return failed;
    }

    void askAll(char request) { askAll(std::vector<char>{request}); }
    void askAll(const std::vector<char>& request)
    {
        for (size_t k = 1; k < parts.size(); ++k)
            comm.send(static_cast<int>(k), request);
    }

    // One answer of every other process, by process (none of process 0),
    // when no chunk is on its way.
    std::vector<std::vector<char>> answersOfAll()
    {
        std::vector<std::vector<char>> answers(parts.size());
        for (size_t n = 1; n < parts.size(); ++n) {
            int source;
            std::vector<char> frame;
            comm.receive(true, source, frame);
            if (source <= 0 || static_cast<size_t>(source) >= parts.size() || !answers[source].empty() || frame.empty())
                unexpectedFrame(source);
            answers[source] = std::move(frame);
        }
        return answers;
    }

    bool allEnded() const
    {
        for (const PartCursor& part : parts)
            if (!part.ended)
                return false;
        return true;
    }

    size_t headFirst() const
    {
        size_t first = 0;
        for (size_t k = 1; k < parts.size(); ++k)
            if (!parts[k].ended && (parts[first].ended || parts[k].headKey < parts[first].headKey))
                first = k;
        return first;
    }

    void startParts(char request)
    {
        for (size_t k = 1; k < parts.size(); ++k)
            for (int i = 0; i < kChunksAhead; ++i)
                ask(k, request);
        for (size_t k = 0; k < parts.size(); ++k)
            advance(k, request);
    }

    void ask(size_t k, char request)
    {
        comm.send(static_cast<int>(k), std::vector<char>{request});
        ++parts[k].requested;
    }

    void receiveAny()
    {
        int source;
        std::vector<char> frame;
        comm.receive(true, source, frame);
        if (source <= 0 || static_cast<size_t>(source) >= parts.size() || parts[source].requested == 0 || frame.empty())
            unexpectedFrame(source);
        --parts[source].requested;
        parts[source].arrived.push_back(std::move(frame));
    }

    std::vector<char> nextChunk(size_t k, char request)
    {
        if (k == 0)
            return ownChunks.next(request == kNextChunk);
        while (parts[k].arrived.empty())
            receiveAny();
        std::vector<char> chunk = std::move(parts[k].arrived.front());
        parts[k].arrived.pop_front();
        if (chunk[0] == kFailed) {
            parts[k].ended = true;
            throw cRemoteErrorException(static_cast<int>(k));
        }
        if (chunk.size() > 1)
            ask(k, request);  // so that the next ones are on their way while this one is merged
        return chunk;
    }

    // The part's next group becomes its head.
    void advance(size_t k, char request)
    {
        PartCursor& part = parts[k];
        if (part.inChunk == 0) {
            part.chunk = nextChunk(k, request);
            if (part.chunk.size() <= 1) {
                part.ended = true;
                return;
            }
            part.position = 1;
            part.inChunk = readNumber<std::uint32_t>(part.chunk, part.position);
            // the text follows the list of groups
            part.text = part.position;
            for (std::uint32_t i = 0; i < part.inChunk; ++i) {
                part.text += readNumber<std::uint32_t>(part.chunk, part.text);
                part.text += sizeof(std::uint64_t);
            }
        }
        auto keyLength = readNumber<std::uint32_t>(part.chunk, part.position);
        part.headKey = std::string_view(part.chunk.data() + part.position, keyLength);
        part.position += keyLength;
        part.headLength = readNumber<std::uint64_t>(part.chunk, part.position);
        if (request == kNextChunk) {
            part.headText = std::string_view(part.chunk.data() + part.text, part.headLength);
            part.text += part.headLength;
        }
        part.headIndex = part.nextIndex++;
        --part.inChunk;
    }

    cParsimCommunications& comm;
    const ScalarFilePart& own;
    const MergedScalarFile& merged;
    PartFile ownFile;
    PartChunks ownChunks;
    MergedFileHold hold;
    size_t runsPerFrame;
    std::vector<PartCursor> parts;
    std::uint64_t sizeBefore = 0;  // of the file appended to
    bool written = false;          // something of this run is in the merged file
    bool placing = false;          // the others hold the merged file
};

void expectLength(const std::vector<char>& request, size_t length)
{
    if (request.size() != length)
        unexpectedFrame(0);
}

// Answers every request until process 0 says stop, so that no request is
// left over; after a failure, every answer says so.
void handPartToFirst(cParsimCommunications& comm, const ScalarFilePart& own, const MergedScalarFile& merged, size_t chunkBytes)
{
    PartFile file(own.path);
    PartChunks chunks(own, file, chunkBytes);
    MergedFileHold hold(chunkBytes);
    std::exception_ptr failure;
    auto attempt = [&failure](auto work) {
        if (failure)
            return;
        try {
            work();
        }
        catch (...) {
            failure = std::current_exception();
        }
    };
    for (bool stopped = false; !stopped;) {
        int source;
        std::vector<char> request;
        comm.receive(true, source, request);
        if (source != 0 || request.empty())
            unexpectedFrame(source);
        switch (request[0]) {
            case kCountGroups: {
                expectLength(request, 1);
                std::vector<char> answer{kGroupCount};
                appendNumber(answer, static_cast<std::uint64_t>(own.places.numGroups()));
                comm.send(0, std::move(answer));
                break;
            }
            case kVerify: {
                expectLength(request, 1 + 3 * sizeof(std::uint64_t));
                size_t position = 1;
                auto from = readNumber<std::uint64_t>(request, position);
                auto length = readNumber<std::uint64_t>(request, position);
                auto hash = readNumber<std::uint64_t>(request, position);
                comm.send(0, std::vector<char>{hold.openIfSeen(merged.path, from, length, hash) ? kSeen : kNotSeen});
                break;
            }
            case kNextChunk:
            case kNextKeys: {
                expectLength(request, 1);
                std::vector<char> chunk;
                attempt([&] { chunk = chunks.next(request[0] == kNextChunk); });
                comm.send(0, failure ? std::vector<char>{kFailed} : std::move(chunk));
                break;
            }
            case kWriteRuns:
                if ((request.size() - 1) % kRunBytes != 0)
                    unexpectedFrame(0);
                attempt([&] { hold.writeRuns(request, file, own.places); });
                break;
            case kRunsSent:
                expectLength(request, 1);
                attempt([&] { hold.close(); });
                comm.send(0, std::vector<char>{failure ? kFailed : kWritten});
                stopped = true;
                break;
            case kStop:
                expectLength(request, 1);
                stopped = true;
                break;
            default: unexpectedFrame(0);
        }
    }
    if (failure)
        std::rethrow_exception(failure);
}
}  // namespace

std::vector<char> readWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in)
        return {};
    std::vector<char> bytes(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void mergeScalarFiles(cParsimCommunications& comm, const ScalarFilePart& own, const MergedScalarFile& merged, size_t chunkBytes)
{
    if (comm.getProcId() != 0)
        handPartToFirst(comm, own, merged, chunkBytes);
    else
        FirstProcessMerge(comm, own, merged, chunkBytes).run();
}

}  // namespace parsim
}  // namespace omnetpp
