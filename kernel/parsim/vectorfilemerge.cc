// Vector files are read as lines: a "vector" line declares a vector, its
// "attr" lines follow it, and a line that starts with a number is a value
// (vector id, event, time, value); everything before the first "vector"
// line is the header. Each vector's values are in time order already.
#include "parsim/vectorfilemerge.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "omnetpp/cmodule.h"
#include "omnetpp/simtime.h"
#include "results/linefields.h"
#include "results/outputpath.h"
#include "results/vectorfilewriter.h"

namespace omnetpp {
namespace parsim {

namespace {
struct Value
{
    int64_t eventNumber;
    int64_t rawTime;
    double value;
};

struct Vector
{
    std::string module;
    std::string name;
    results::Attributes attributes;
    std::vector<Value> values;
    size_t moduleOrder = 0;
};

void numberModules(cModule *module, std::unordered_map<std::string, size_t>& order)
{
    order.emplace(module->getFullPath(), order.size());
    for (int i = 0; i < module->getNumSubmodules(); ++i)
        numberModules(module->getSubmoduleAt(i), order);
}

[[noreturn]] void malformed(size_t partition, std::string_view line)
{
    throw std::runtime_error("the vector file of process " + std::to_string(partition) +
                             " has a line that is not a vector's: " + std::string(line.substr(0, 200)));
}

// Appends the part's vectors to `vectors`.
void readPart(std::string_view rest, size_t partition, std::vector<Vector>& vectors)
{
    std::unordered_map<int64_t, size_t> byId;  // the part's vector ids
    results::LineFields fields;
    bool inHeader = true;
    while (!rest.empty()) {
        size_t end = std::min(rest.find('\n'), rest.size());
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(std::min(end + 1, rest.size()));
        if (inHeader && line.substr(0, 7) != "vector ")
            continue;
        inHeader = false;
        if (line.empty())
            continue;
        fields.split(line);
        double number;
        if (fields[0] == "vector" && fields.size() >= 4 && results::parseNumber(fields[1], number)) {
            byId[static_cast<int64_t>(number)] = vectors.size();
            vectors.push_back(Vector{std::string(fields[2]), std::string(fields[3]), {}, {}, 0});
        } else if (fields[0] == "attr" && fields.size() == 3 && !vectors.empty())
            vectors.back().attributes[std::string(fields[1])] = std::string(fields[2]);
        else if (fields.size() == 4 && results::parseNumber(fields[0], number) && byId.count(static_cast<int64_t>(number))) {
            double event, value;
            if (!results::parseNumber(fields[1], event) || !results::parseNumber(fields[3], value))
                malformed(partition, line);
            std::string time(fields[2]);
            vectors[byId[static_cast<int64_t>(number)]].values.push_back(
                Value{static_cast<int64_t>(event), SimTime::parse(time.c_str()).raw(), value});
        } else
            malformed(partition, line);
    }
}
}  // namespace

void writeMergedVectorFile(const GatheredBytes& parts, const std::string& path, const results::RunHeader& header, cModule *network)
{
    std::vector<Vector> vectors;
    for (size_t k = 0; k < parts.numParts(); ++k)
        readPart(parts.part(k), k, vectors);
    vectors.erase(std::remove_if(vectors.begin(), vectors.end(), [](const Vector& v) { return v.values.empty(); }), vectors.end());
    if (vectors.empty()) {
        // so that no earlier run's merge stands for this run's
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        std::filesystem::remove(results::vectorIndexPath(path), ignored);
        return;
    }
    std::unordered_map<std::string, size_t> order;
    numberModules(network, order);
    for (Vector& vector : vectors) {
        auto found = order.find(vector.module);
        vector.moduleOrder = found == order.end() ? order.size() : found->second;
    }
    std::stable_sort(vectors.begin(), vectors.end(), [](const Vector& a, const Vector& b) {
        int64_t aStart = a.values.front().rawTime, bStart = b.values.front().rawTime;
        return aStart != bStart ? aStart < bStart : a.moduleOrder < b.moduleOrder;
    });

    // The values go in in time order over all vectors, as a run records them,
    // so that the blocks come as they would.
    results::VectorFileWriter writer(path, header);
    struct Next
    {
        int64_t rawTime;
        size_t vector;
        bool operator>(const Next& other) const { return rawTime != other.rawTime ? rawTime > other.rawTime : vector > other.vector; }
    };
    std::vector<Next> heap;
    std::vector<size_t> position(vectors.size(), 0);
    for (size_t i = 0; i < vectors.size(); ++i) {
        writer.registerVector(vectors[i].module, vectors[i].name, vectors[i].attributes);
        heap.push_back(Next{vectors[i].values.front().rawTime, i});
    }
    std::make_heap(heap.begin(), heap.end(), std::greater<>());
    while (!heap.empty()) {
        std::pop_heap(heap.begin(), heap.end(), std::greater<>());
        Next next = heap.back();
        heap.pop_back();
        const Value& value = vectors[next.vector].values[position[next.vector]++];
        writer.record(static_cast<int>(next.vector), value.eventNumber, value.rawTime, value.value);
        if (position[next.vector] < vectors[next.vector].values.size()) {
            heap.push_back(Next{vectors[next.vector].values[position[next.vector]].rawTime, next.vector});
            std::push_heap(heap.begin(), heap.end(), std::greater<>());
        }
    }
    writer.close();
}

}  // namespace parsim
}  // namespace omnetpp
