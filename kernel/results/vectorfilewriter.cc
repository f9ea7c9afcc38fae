// Vector file and index writing.
#include "results/vectorfilewriter.h"

#include <sys/stat.h>

#include <cerrno>

#include "results/outputpath.h"
#include "results/resultfileerror.h"
#include "results/textfields.h"

namespace omnetpp {
namespace results {

namespace {

std::string declarationText(int id, const std::string& module, const std::string& name, const Attributes& attributes)
{
    std::string text = "vector " + std::to_string(id) + " ";
    appendField(text, module);
    text += ' ';
    appendField(text, name);
    text += " ETV\n";
    for (const auto& [attribute, value] : attributes)
        appendNameValueLine(text, "attr", attribute, value);
    return text;
}

std::string fileLine(const std::string& path)
{
    struct stat status;
    if (::stat(path.c_str(), &status) != 0)
        throw ResultFileError("Cannot read size of file", path, std::error_code(errno, std::generic_category()));
    return "file " + std::to_string(status.st_size) + " " + std::to_string(status.st_mtime) + "\n";
}

}  // namespace

VectorFileWriter::VectorFileWriter(const std::string& path, const RunHeader& header, VectorFileOptions fileOptions)
    : options(fileOptions), file(openOutputFile(path)), indexFilePath(vectorIndexPath(path)), headerText(header.format())
{
    prepareOutputFile(indexFilePath);
    file.write("version 2\n");
    file.write(headerText);
}

VectorFileWriter::~VectorFileWriter()
{
    try {
        close();
    }
    catch (const ResultFileError&) {
        // Unwinding already; the caller who cares calls close().
    }
}

int VectorFileWriter::registerVector(const std::string& module, const std::string& name, const Attributes& attributes)
{
    int id = static_cast<int>(vectors.size());
    vectors.push_back(Vector{declarationText(id, module, name, attributes), VectorBuffer(id)});
    return id;
}

void VectorFileWriter::record(int vectorId, std::int64_t eventNumber, std::int64_t rawTime, double value)
{
    Vector& vector = vectors.at(static_cast<std::size_t>(vectorId));
    if (!vector.declared) {
        file.write(vector.declaration);
        vector.declared = true;
    }
    std::size_t before = vector.buffer.text().size();
    vector.buffer.add(eventNumber, rawTime, value);
    bufferedBytes += vector.buffer.text().size() - before;
    if (vector.buffer.text().size() >= options.blockBytes)
        writeBlock(vector);
    else if (bufferedBytes >= options.bufferedBytesLimit)
        flush();
}

void VectorFileWriter::flush()
{
    for (Vector& vector : vectors)
        writeBlock(vector);
}

void VectorFileWriter::close()
{
    if (closed)
        return;
    closed = true;
    flush();
    file.close();
    writeIndex();
}

void VectorFileWriter::writeBlock(Vector& vector)
{
    if (vector.buffer.empty())
        return;
    if (!vector.declaredInIndex) {
        indexBody += vector.declaration;
        vector.declaredInIndex = true;
    }
    indexBody += vector.buffer.indexLine(file.offset());
    file.write(vector.buffer.text());
    bufferedBytes -= vector.buffer.text().size();
    vector.buffer.clear();
}

void VectorFileWriter::writeIndex()
{
    BufferedFile index(indexFilePath);
    index.write(fileLine(file.path()));
    index.write("version 2\n");
    index.write(headerText);
    index.write(indexBody);
    index.close();
}

}  // namespace results
}  // namespace omnetpp
