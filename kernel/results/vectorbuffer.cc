// One vector's pending block.
#include "results/vectorbuffer.h"

#include "results/numbertext.h"
#include "results/simtimetext.h"

namespace omnetpp {
namespace results {

VectorBuffer::VectorBuffer(int vectorId) : idPrefix(std::to_string(vectorId) + "\t") {}

void VectorBuffer::add(std::int64_t eventNumber, std::int64_t rawTime, double value)
{
    if (count == 0) {
        firstEvent = eventNumber;
        firstTime = rawTime;
    }
    ++count;
    lastEvent = eventNumber;
    lastTime = rawTime;
    statistics.collect(value);

    char line[3 * kMaxNumberLength + kMaxSimTimeLength + 4];
    char *end = formatInteger(line, eventNumber);
    *end++ = '\t';
    end = formatSimTime(end, rawTime);
    *end++ = '\t';
    end = formatNumber(end, value);
    *end++ = '\n';
    lines += idPrefix;
    lines.append(line, end);
}

std::string VectorBuffer::indexLine(std::uint64_t offset) const
{
    std::string line = idPrefix;
    line += std::to_string(offset) + '\t' + std::to_string(lines.size()) + '\t';
    appendInteger(line, firstEvent);
    line += '\t';
    appendInteger(line, lastEvent);
    line += '\t';
    appendSimTime(line, firstTime);
    line += '\t';
    appendSimTime(line, lastTime);
    line += '\t';
    appendInteger(line, count);
    for (double value : {statistics.min(), statistics.max(), statistics.sum(), statistics.sumOfSquares()}) {
        line += '\t';
        appendNumber(line, value);
    }
    line += '\n';
    return line;
}

void VectorBuffer::clear()
{
    // Give the memory back: a flushed buffer must not keep a block's worth
    // for each of thousands of vectors.
    lines = std::string();
    count = 0;
    statistics = SummaryStatistics();
}

}  // namespace results
}  // namespace omnetpp
