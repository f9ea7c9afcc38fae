// One event log record being composed: the record type followed by
// "key value" pairs separated by single blanks, strings quoted where the
// reader would split them. The text is reused from line to line, so
// composing a record allocates nothing once it has grown.
#ifndef OMNETPP_EVENTLOG_EVENTLOGLINE_H
#define OMNETPP_EVENTLOG_EVENTLOGLINE_H

#include <cstdint>
#include <string>
#include <string_view>

namespace omnetpp {
namespace eventlog {

class EventLogLine
{
  public:
    EventLogLine& begin(std::string_view recordType);
    EventLogLine& integer(std::string_view key, std::int64_t value);
    EventLogLine& text(std::string_view key, std::string_view value);
    EventLogLine& time(std::string_view key, std::int64_t rawTime);
    EventLogLine& flag(std::string_view key, bool value);
    // The record with its newline.
    std::string_view finish();

  private:
    void appendKey(std::string_view key);

    std::string line;
};

}  // namespace eventlog
}  // namespace omnetpp

#endif
