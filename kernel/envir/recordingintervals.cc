// Vector recording intervals, read with the configuration's own parser.
#include "envir/recordingintervals.h"

#include <stdexcept>

#include "config/optionvalues.h"
#include "omnetpp/cexception.h"

namespace omnetpp {
namespace envir {

namespace {
SimTime timeOf(const config::TimeValue& value) { return SimTime::parse(value.secondsText.c_str()); }
}  // namespace

RecordingIntervals RecordingIntervals::parse(const std::string& text, const std::string& where)
{
    RecordingIntervals result;
    try {
        for (const config::TimeInterval& interval : config::parseTimeIntervals(text)) {
            RecordingInterval parsed;
            if (interval.from)
                parsed.from = timeOf(*interval.from);
            if (interval.to) {
                parsed.to = timeOf(*interval.to);
                parsed.unbounded = false;
            }
            result.intervals.push_back(parsed);
        }
    }
    catch (const std::invalid_argument& e) {
        throw cRuntimeError("%s: vector-recording-intervals: %s", where.c_str(), e.what());
    }
    return result;
}

bool RecordingIntervals::operator==(const RecordingIntervals& other) const { return intervals == other.intervals; }

bool RecordingIntervals::contains(SimTime t) const
{
    if (intervals.empty())
        return true;
    for (const RecordingInterval& interval : intervals)
        if (t >= interval.from && (interval.unbounded || t <= interval.to))
            return true;
    return false;
}

}  // namespace envir
}  // namespace omnetpp
