// The event stream: records in order, late readers told what they missed,
// readers on other threads woken by new records and by the end.
#include <thread>

#include <gtest/gtest.h>

#include "webenv/eventstream.h"
#include "webenv/streamrecords.h"

using namespace omnetpp::webenv;
using namespace std::chrono_literals;

TEST(EventStream, HandsEachReaderEveryRecordOnceInOrder)
{
    EventStream stream;
    for (const char *r : {"a", "b", "c"})
        stream.publish(r);
    uint64_t first = 0, second = 0;
    EXPECT_EQ(stream.readFrom(first, 0ms).records, (std::vector<std::string>{"a", "b", "c"}));
    stream.publish("d");
    EXPECT_EQ(stream.readFrom(first, 0ms).records, (std::vector<std::string>{"d"}));
    EXPECT_TRUE(stream.readFrom(first, 0ms).records.empty());
    EXPECT_EQ(stream.readFrom(second, 0ms).records.size(), 4u);
}

TEST(EventStream, TellsAReaderThatFellBehindWhatWasDropped)
{
    EventStream stream(2);
    uint64_t next = 0;
    for (const char *r : {"a", "b", "c", "d"})
        stream.publish(r);
    EventStream::Batch batch = stream.readFrom(next, 0ms);
    EXPECT_TRUE(batch.missed);
    EXPECT_EQ(batch.records, (std::vector<std::string>{"c", "d"}));
    stream.publish("e");
    EXPECT_FALSE(stream.readFrom(next, 0ms).missed);
}

// Another run set up: readers in the old one, and readers that come
// later, go on at the new run's first record; what the old run left
// unread is no loss, what the new one dropped is.
TEST(EventStream, StartsOverWithTheNextRun)
{
    EventStream stream(3);
    uint64_t behind = 0, current = 0;
    stream.publish("a");
    stream.publish("b");
    stream.readFrom(current, 0ms);
    stream.startOver("setup");
    stream.publish("x");
    EventStream::Batch batch = stream.readFrom(behind, 0ms);
    EXPECT_FALSE(batch.missed);
    EXPECT_EQ(batch.records, (std::vector<std::string>{"setup", "x"}));
    EXPECT_EQ(stream.readFrom(current, 0ms).records, (std::vector<std::string>{"setup", "x"}));
    uint64_t later = 0;
    EXPECT_EQ(stream.readFrom(later, 0ms).records, (std::vector<std::string>{"setup", "x"}));
    for (const char *r : {"y", "z"})
        stream.publish(r);
    uint64_t last = 0;
    batch = stream.readFrom(last, 0ms);
    EXPECT_TRUE(batch.missed);
    EXPECT_EQ(batch.records, (std::vector<std::string>{"x", "y", "z"}));
}

TEST(EventStream, WakesAWaitingReaderOnAnotherThread)
{
    EventStream stream;
    std::vector<std::string> seen;
    bool closed = false;
    std::thread reader([&] {
        uint64_t next = 0;
        while (!closed) {
            EventStream::Batch batch = stream.readFrom(next, 60s);
            seen.insert(seen.end(), batch.records.begin(), batch.records.end());
            closed = batch.closed;
        }
    });
    stream.publish("x");
    stream.publish("y");
    stream.close();
    reader.join();
    EXPECT_EQ(seen, (std::vector<std::string>{"x", "y"}));
}

// A page that fell behind gets the last lines of what it missed, and every
// record that is not a line, in their order.
TEST(StreamRecords, KeepOnlyTheLastLinesOfABacklog)
{
    std::vector<std::string> records = {
        R"({"type":"event","n":1})",    R"({"type":"log","text":"a"})", R"({"type":"send","messageId":1})",
        R"({"type":"log","text":"b"})", R"({"type":"status","n":2})",   R"({"type":"log","text":"c"})",
    };
    std::vector<std::string> thinned = records;
    EXPECT_EQ(keepLastLines(thinned, 2), 2u);
    EXPECT_EQ(thinned, (std::vector<std::string>{records[2], records[3], records[4], records[5]}));
    std::vector<std::string> kept = records;
    EXPECT_EQ(keepLastLines(kept, 4), 0u);
    EXPECT_EQ(kept, records);
}
