// The stream records on their way from the simulation thread to the
// page's connections: numbered in order, the most recent ones kept so that
// a page that connects late (or reloads) first gets the run so far, and a
// reader that falls behind learns that it missed some. When another run is
// set up the stream starts over: what was kept of the previous run is
// forgotten, and a reader still in it goes on at the new run's first record.
#ifndef OMNETPP_WEBENV_EVENTSTREAM_H
#define OMNETPP_WEBENV_EVENTSTREAM_H

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace omnetpp {
namespace webenv {

class EventStream
{
  public:
    struct Batch
    {
        std::vector<std::string> records;
        bool missed = false;  // records before these were dropped unread
        bool closed = false;  // the stream ends; nothing more will come
    };

    explicit EventStream(size_t capacity = 100000) : capacity(capacity) {}

    void publish(std::string record);
    // Forgets every record kept so far and publishes `record` as the first of a new run.
    void startOver(std::string record);
    // The records from number `next` on, waiting up to `timeout` for the
    // first; advances `next` past them.
    Batch readFrom(uint64_t& next, std::chrono::milliseconds timeout);
    void close();

  private:
    const size_t capacity;
    std::mutex mutex;
    std::condition_variable published;
    std::deque<std::string> records;
    uint64_t first = 0;     // number of records.front()
    uint64_t runStart = 0;  // number of the current run's first record
    bool closed = false;
};

}  // namespace webenv
}  // namespace omnetpp

#endif
