// Scalar files are read as lines: a result starts with a "scalar" or
// "statistic" line and goes on with its "attr", "field" and "bin" lines;
// everything before the first result is the header.
#include "parsim/scalarfilemerge.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "omnetpp/cmodule.h"
#include "results/textfields.h"

namespace omnetpp {
namespace parsim {

namespace {
// A result's lines, in the bytes gathered from its process.
struct Result
{
    std::string_view modulePath;
    std::string_view text;
    bool ofStatistic;  // written for a declared statistic ("name:mode"), after every finish()
    size_t order;      // in the network's module order
};

// The field after the module: the result's name.
bool nameHasColon(std::string_view line, std::string_view modulePath)
{
    size_t at = line.find(modulePath);
    size_t start = at == std::string_view::npos ? 0 : at + modulePath.size();
    size_t end = line.find(' ', start + 1);
    return line.substr(start, end - start).find(':') != std::string_view::npos;
}

bool startsResult(std::string_view line) { return line.substr(0, 7) == "scalar " || line.substr(0, 10) == "statistic "; }

// The module field of a result line as written: a plain word, or quoted
// with backslash escapes.
std::string_view moduleField(std::string_view line)
{
    size_t start = line.find(' ') + 1;
    if (start >= line.size() || line[start] != '"')
        return line.substr(start, line.find(' ', start) - start);
    size_t end = start + 1;
    while (end < line.size() && line[end] != '"')
        end += line[end] == '\\' ? 2 : 1;
    return line.substr(start, end + 1 - start);
}

void numberModules(cModule *module, const std::unordered_set<std::string_view>& wanted, std::unordered_map<std::string_view, size_t>& order)
{
    std::string path = results::quoteField(module->getFullPath());
    if (auto found = wanted.find(path); found != wanted.end())
        order.emplace(*found, order.size());
    for (int i = 0; i < module->getNumSubmodules(); ++i)
        numberModules(module->getSubmoduleAt(i), wanted, order);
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

void writeMergedScalarFile(const GatheredBytes& parts, const std::string& path, cModule *network)
{
    std::string header;
    bool haveHeader = false;
    std::vector<Result> results;
    for (size_t k = 0; k < parts.numParts(); ++k) {
        std::string_view rest = parts.part(k);
        if (rest.empty())
            continue;
        bool inHeader = true;
        while (!rest.empty()) {
            size_t length = std::min(rest.find('\n'), rest.size() - 1) + 1;
            std::string_view line = rest.substr(0, length);
            rest.remove_prefix(length);
            if (inHeader && !startsResult(line)) {
                if (!haveHeader && line.substr(0, 15) != "attr partition ")
                    header += line;
                continue;
            }
            inHeader = false;
            if (startsResult(line)) {
                std::string_view module = moduleField(line);
                results.push_back(Result{module, line, nameHasColon(line, module), 0});
            } else
                results.back().text = std::string_view(results.back().text.data(), results.back().text.size() + line.size());
        }
        haveHeader = true;
    }
    if (!haveHeader)
        return;
    std::unordered_set<std::string_view> wanted;
    for (const Result& result : results)
        wanted.insert(result.modulePath);
    std::unordered_map<std::string_view, size_t> order;
    numberModules(network, wanted, order);
    for (Result& result : results) {
        auto found = order.find(result.modulePath);
        result.order = found == order.end() ? order.size() : found->second;
    }
    std::stable_sort(results.begin(), results.end(),
                     [](const Result& a, const Result& b) { return a.ofStatistic != b.ofStatistic ? b.ofStatistic : a.order < b.order; });

    std::error_code ignored;  // a folder that cannot be made shows as the failed open below
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream out(path, std::ios::binary);
    if (!out)
        throw std::runtime_error("cannot open " + path + " for the merged scalars: " + std::strerror(errno));
    out << header;
    for (const Result& result : results)
        out << result.text;
}

}  // namespace parsim
}  // namespace omnetpp
