// Event log record composition.
#include "eventlog/eventlogline.h"

#include "results/numbertext.h"
#include "results/simtimetext.h"
#include "results/textfields.h"

namespace omnetpp {
namespace eventlog {

EventLogLine& EventLogLine::begin(std::string_view recordType)
{
    line.assign(recordType);
    return *this;
}

EventLogLine& EventLogLine::integer(std::string_view key, std::int64_t value)
{
    appendKey(key);
    results::appendInteger(line, value);
    return *this;
}

EventLogLine& EventLogLine::text(std::string_view key, std::string_view value)
{
    appendKey(key);
    results::appendField(line, value);
    return *this;
}

EventLogLine& EventLogLine::time(std::string_view key, std::int64_t rawTime)
{
    appendKey(key);
    results::appendSimTime(line, rawTime);
    return *this;
}

EventLogLine& EventLogLine::flag(std::string_view key, bool value)
{
    appendKey(key);
    line += value ? '1' : '0';
    return *this;
}

std::string_view EventLogLine::finish()
{
    line += '\n';
    return line;
}

void EventLogLine::appendKey(std::string_view key)
{
    line += ' ';
    line += key;
    line += ' ';
}

}  // namespace eventlog
}  // namespace omnetpp
