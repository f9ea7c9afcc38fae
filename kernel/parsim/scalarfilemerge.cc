// The frames of the merge: process 0 sends a one-byte request (the next
// chunk, or stop); a process answers with a chunk: a status byte, the
// number of groups (4 bytes), each group's key length (4 bytes), key and
// text length (8 bytes), then the groups' text, as it is in the file. A
// chunk of the status byte alone says the part has no more; a failed
// process answers with its status byte only.
#include "parsim/scalarfilemerge.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <deque>
#include <exception>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "parsim/cnullmessageprotocol.h"
#include "results/scalarfilewriter.h"

namespace omnetpp {
namespace parsim {

namespace {
constexpr char kNextChunk = 'N';
constexpr char kStop = 'S';
constexpr char kChunk = 'C';
constexpr char kFailed = 'F';
// Requests process 0 keeps on their way to each process: the next chunk
// is read and sent while process 0 merges the one before.
constexpr int kChunksAhead = 2;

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

// A process's own groups, read from its file a chunk at a time.
class PartChunks
{
  public:
    PartChunks(const ScalarFilePart& part, size_t chunkBytes) : part(part), chunkBytes(chunkBytes) {}

    // The next groups, at least one unless none is left.
    std::vector<char> next()
    {
        std::vector<char> chunk{kChunk};
        appendNumber(chunk, std::uint32_t{0});  // the count, once known
        size_t first = nextGroup, count = 0;
        while (nextGroup + count < part.places.numGroups() && (count == 0 || chunk.size() + textBytes(first, count) < chunkBytes)) {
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
        if (!file.is_open()) {
            file.open(part.path, std::ios::binary);
            if (!file)
                throw std::runtime_error("cannot read " + part.path + " for the merged scalars: " + std::strerror(errno));
        }
        // A part's groups follow each other in its file: their text is read at once.
        std::uint64_t begin = part.places.group(first).begin, length = textBytes(first, count);
        size_t at = chunk.size();
        chunk.resize(at + length);
        file.seekg(static_cast<std::streamoff>(begin));
        if (!file.read(chunk.data() + at, static_cast<std::streamsize>(length)))
            throw std::runtime_error("cannot read " + part.path + " for the merged scalars: it ends before the results " +
                                     "that this process wrote into it");
        return chunk;
    }

  private:
    std::uint64_t textBytes(size_t first, size_t count) const
    {
        return count == 0 ? 0 : part.places.group(first + count - 1).end - part.places.group(first).begin;
    }

    const ScalarFilePart& part;
    size_t chunkBytes;
    std::ifstream file;
    size_t nextGroup = 0;
};

// Process 0's view of a part: its current chunk and the group at its head.
struct PartCursor
{
    std::vector<char> chunk;
    size_t position = 0;  // of the next group's key length, in the chunk's list of groups
    size_t text = 0;      // where the next group's text starts
    bool ended = false;
    int requested = 0;                      // chunks on their way
    std::deque<std::vector<char>> arrived;  // not yet needed
    std::string_view headKey;
    std::string_view headText;
};

class FirstProcessMerge
{
  public:
    FirstProcessMerge(cParsimCommunications& comm, const ScalarFilePart& own, size_t chunkBytes)
        : comm(comm), own(own, chunkBytes), parts(static_cast<size_t>(comm.getNumPartitions()))
    {}

    void write(const MergedScalarFile& merged)
    {
        if (!merged.append) {
            // so that no earlier run's merge stands for this run's, whatever happens
            std::error_code ignored;
            std::filesystem::remove(merged.path, ignored);
        }
        for (size_t k = 1; k < parts.size(); ++k)
            for (int i = 0; i < kChunksAhead; ++i)
                request(k);
        for (size_t k = 0; k < parts.size(); ++k)
            advance(k);
        if (allEnded())
            return;
        std::error_code error;
        std::uintmax_t sizeBefore = merged.append ? std::filesystem::file_size(merged.path, error) : 0;
        if (error)
            sizeBefore = 0;
        std::optional<results::ScalarFileWriter> writer;
        try {
            writer.emplace(merged.path, merged.header, merged.append);
        }
        catch (const std::exception& e) {
            throw std::runtime_error("cannot open " + merged.path + " for the merged scalars: " + e.what());
        }
        try {
            while (!allEnded()) {
                size_t first = 0;
                for (size_t k = 1; k < parts.size(); ++k)
                    if (!parts[k].ended && (parts[first].ended || parts[k].headKey < parts[first].headKey))
                        first = k;
                writer->copyResults(parts[first].headText);
                advance(first);
            }
            writer->close();
        }
        catch (...) {
            writer.reset();
            // what was written is not the whole merge
            std::error_code ignored;
            if (sizeBefore == 0)
                std::filesystem::remove(merged.path, ignored);
            else
                std::filesystem::resize_file(merged.path, sizeBefore, ignored);
            throw;
        }
    }

    // Once the merge is written or has failed: the chunks on their way are
    // received, so that no frame of the merge is left over, and every other
    // process is told to stop.
    void releaseTheOthers()
    {
        for (size_t k = 1; k < parts.size(); ++k) {
            while (parts[k].requested > 0)
                receiveAny();
            comm.send(static_cast<int>(k), std::vector<char>{kStop});
            parts[k].ended = true;
        }
    }

  private:
    bool allEnded() const
    {
        for (const PartCursor& part : parts)
            if (!part.ended)
                return false;
        return true;
    }

    void request(size_t k)
    {
        comm.send(static_cast<int>(k), std::vector<char>{kNextChunk});
        ++parts[k].requested;
    }

    void receiveAny()
    {
        int source;
        std::vector<char> frame;
        comm.receive(true, source, frame);
        if (source <= 0 || static_cast<size_t>(source) >= parts.size() || parts[source].requested == 0 || frame.empty())
            throw cRuntimeError("Parsim error: unexpected frame from process %d while merging the scalar files", source);
        --parts[source].requested;
        parts[source].arrived.push_back(std::move(frame));
    }

    std::vector<char> nextChunk(size_t k)
    {
        if (k == 0)
            return own.next();
        while (parts[k].arrived.empty())
            receiveAny();
        std::vector<char> chunk = std::move(parts[k].arrived.front());
        parts[k].arrived.pop_front();
        if (chunk[0] == kFailed) {
            parts[k].ended = true;
            throw cRemoteErrorException(static_cast<int>(k));
        }
        if (chunk.size() > 1)
            request(k);  // so that the next ones are on their way while this one is merged
        return chunk;
    }

    // The part's next group becomes its head.
    void advance(size_t k)
    {
        PartCursor& part = parts[k];
        if (part.text >= part.chunk.size()) {
            part.chunk = nextChunk(k);
            part.position = 1;
            if (part.chunk.size() <= 1) {
                part.ended = true;
                return;
            }
            // past the list of groups
            part.text = part.position;
            for (auto count = readNumber<std::uint32_t>(part.chunk, part.text); count > 0; --count) {
                part.text += readNumber<std::uint32_t>(part.chunk, part.text);
                part.text += sizeof(std::uint64_t);
            }
            part.position += sizeof(std::uint32_t);
        }
        auto keyLength = readNumber<std::uint32_t>(part.chunk, part.position);
        part.headKey = std::string_view(part.chunk.data() + part.position, keyLength);
        part.position += keyLength;
        auto textLength = readNumber<std::uint64_t>(part.chunk, part.position);
        part.headText = std::string_view(part.chunk.data() + part.text, textLength);
        part.text += textLength;
    }

    cParsimCommunications& comm;
    PartChunks own;
    std::vector<PartCursor> parts;
};

// Answers every request until process 0 says stop, so that no request is
// left over; after a failure, every answer says so.
void handPartToFirst(cParsimCommunications& comm, const ScalarFilePart& own, size_t chunkBytes)
{
    PartChunks chunks(own, chunkBytes);
    std::exception_ptr failure;
    for (;;) {
        int source;
        std::vector<char> request;
        comm.receive(true, source, request);
        if (source != 0 || request.size() != 1 || (request[0] != kNextChunk && request[0] != kStop))
            throw cRuntimeError("Parsim error: unexpected frame from process %d while merging the scalar files", source);
        if (request[0] == kStop)
            break;
        std::vector<char> chunk;
        if (!failure) {
            try {
                chunk = chunks.next();
            }
            catch (...) {
                failure = std::current_exception();
            }
        }
        comm.send(0, failure ? std::vector<char>{kFailed} : std::move(chunk));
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
    if (comm.getProcId() != 0) {
        handPartToFirst(comm, own, chunkBytes);
        return;
    }
    FirstProcessMerge merge(comm, own, chunkBytes);
    try {
        merge.write(merged);
    }
    catch (...) {
        merge.releaseTheOthers();
        throw;
    }
    merge.releaseTheOthers();
}

}  // namespace parsim
}  // namespace omnetpp
