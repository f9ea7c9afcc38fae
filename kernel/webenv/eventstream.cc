// The event stream.
#include "webenv/eventstream.h"

namespace omnetpp {
namespace webenv {

void EventStream::publish(std::string record)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        records.push_back(std::move(record));
        if (records.size() > capacity) {
            records.pop_front();
            first++;
        }
    }
    published.notify_all();
}

void EventStream::startOver(std::string record)
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        first += records.size();
        records.clear();
        runStart = first;
        records.push_back(std::move(record));
    }
    published.notify_all();
}

EventStream::Batch EventStream::readFrom(uint64_t& next, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(mutex);
    published.wait_for(lock, timeout, [&] { return closed || first + records.size() > next; });
    Batch batch;
    batch.closed = closed;
    // A reader still in a previous run misses nothing the page would keep:
    // it starts over with the new run, unless that run's beginning is gone too.
    if (next < first) {
        batch.missed = first > runStart;
        next = first;
    }
    for (uint64_t i = next - first; i < records.size(); i++)
        batch.records.push_back(records[i]);
    next = first + records.size();
    return batch;
}

void EventStream::close()
{
    {
        std::lock_guard<std::mutex> lock(mutex);
        closed = true;
    }
    published.notify_all();
}

}  // namespace webenv
}  // namespace omnetpp
