// Signals reach the listeners of the emitting component and its ancestors,
// also while listeners unsubscribe; listeners finish in the order they
// subscribed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "omnetpp.h"
#include "scriptedmodules.h"

using namespace omnetpp;
using namespace kerneltest;

namespace {

class Counter : public cListener
{
  public:
    std::vector<long> values;
    void receiveSignal(cComponent *, simsignal_t, long l, cObject *) override { values.push_back(l); }
};

TEST(Signals, ReachListenersOfTheComponentAndItsAncestors)
{
    TestNetwork net;
    cModule *box = net.add<cModule>("box");
    auto s = net.add<Sender>("s", box);
    simsignal_t signal = cComponent::registerSignal("count");
    EXPECT_EQ(cComponent::registerSignal("count"), signal);
    EXPECT_STREQ(cComponent::getSignalName(signal), "count");
    s->emit(signal, 1);  // nobody listens yet
    Counter local, above;
    s->subscribe(signal, &local);
    net.network()->subscribe(signal, &above);
    s->emit(signal, 2);
    box->emit(signal, 3);
    EXPECT_EQ(local.values, (std::vector<long>{2}));
    EXPECT_EQ(above.values, (std::vector<long>{2, 3}));
    s->unsubscribe(signal, &local);
    net.network()->unsubscribe(signal, &above);
    EXPECT_FALSE(cComponent::mayHaveListeners(signal));
}

// Drops its listening when it hears the signal, or drops another listener
class Unsubscriber : public Counter
{
  public:
    cComponent *source = nullptr;
    cListener *victim = nullptr;  // nullptr: itself
    void receiveSignal(cComponent *c, simsignal_t id, long l, cObject *details) override
    {
        Counter::receiveSignal(c, id, l, details);
        source->unsubscribe(id, victim ? victim : this);
    }
};

TEST(Signals, UnsubscribingDuringEmitSkipsNoOtherListener)
{
    TestNetwork net;
    auto s = net.add<Sender>("s");
    simsignal_t signal = cComponent::registerSignal("unsubscribing");
    for (bool dropsItself : {true, false}) {
        Counter before, after;
        Unsubscriber dropper;
        dropper.source = s;
        dropper.victim = dropsItself ? nullptr : &before;
        s->subscribe(signal, &before);
        s->subscribe(signal, &dropper);
        s->subscribe(signal, &after);
        s->emit(signal, 1L);
        s->emit(signal, 2L);
        EXPECT_EQ(after.values, (std::vector<long>{1, 2})) << dropsItself;
        EXPECT_EQ(before.values, dropsItself ? (std::vector<long>{1, 2}) : (std::vector<long>{1})) << dropsItself;
        EXPECT_EQ(dropper.values, dropsItself ? (std::vector<long>{1}) : (std::vector<long>{1, 2})) << dropsItself;
        for (cListener *l : std::vector<cListener *>{&before, &dropper, &after})
            if (s->isSubscribed(signal, l))
                s->unsubscribe(signal, l);
    }
}

// Subscribes more listeners, to this signal and others, the first time it hears it
class Recruiter : public Counter
{
  public:
    cComponent *source = nullptr;
    std::vector<std::unique_ptr<Counter>> recruits;
    std::vector<simsignal_t> others;
    void receiveSignal(cComponent *c, simsignal_t id, long l, cObject *details) override
    {
        Counter::receiveSignal(c, id, l, details);
        if (!recruits.empty())
            return;
        for (int k = 0; k < 8; ++k) {
            recruits.push_back(std::make_unique<Counter>());
            source->subscribe(k % 2 ? id : others[k / 2 % others.size()], recruits.back().get());
        }
    }
};

// Listeners that subscribe others while they hear a signal make the
// component's list grow under the emit: the emit goes on over the grown list.
TEST(Signals, SubscribingDuringEmitReachesTheNewListenersOfThatSignal)
{
    TestNetwork net;
    auto s = net.add<Sender>("s");
    simsignal_t signal = cComponent::registerSignal("recruiting");
    Recruiter recruiter;
    recruiter.source = s;
    recruiter.others = {cComponent::registerSignal("recruitingOther"), cComponent::registerSignal("recruitingThird")};
    Counter after;
    s->subscribe(signal, &recruiter);
    s->subscribe(signal, &after);
    s->emit(signal, 1L);
    s->emit(signal, 2L);
    EXPECT_EQ(recruiter.values, (std::vector<long>{1, 2}));
    EXPECT_EQ(after.values, (std::vector<long>{1, 2}));
    for (size_t k = 0; k < recruiter.recruits.size(); ++k)
        EXPECT_EQ(recruiter.recruits[k]->values, k % 2 ? (std::vector<long>{1, 2}) : std::vector<long>{}) << k;
    s->emit(recruiter.others[0], 3L);
    EXPECT_EQ(recruiter.recruits[0]->values, (std::vector<long>{3}));
    EXPECT_EQ(recruiter.recruits[4]->values, (std::vector<long>{3}));
    s->unsubscribe(signal, &recruiter);
    s->unsubscribe(signal, &after);
    for (size_t k = 0; k < recruiter.recruits.size(); ++k)
        s->unsubscribe(k % 2 ? signal : recruiter.others[k / 2 % recruiter.others.size()], recruiter.recruits[k].get());
    EXPECT_FALSE(s->hasListeners(signal));
    EXPECT_FALSE(cComponent::mayHaveListeners(recruiter.others[0]));
}

// Writes down what it hears and when it is finished, under its name.
class Witness : public cListener
{
  public:
    std::string name;
    std::vector<std::string> *log;
    Witness(std::string n, std::vector<std::string> *l) : name(std::move(n)), log(l) {}
    void receiveSignal(cComponent *, simsignal_t id, long l, cObject *) override
    {
        log->push_back(name + " heard " + cComponent::getSignalName(id) + "=" + std::to_string(l));
    }
    void finish(cComponent *, simsignal_t id) override { log->push_back(name + " finished " + cComponent::getSignalName(id)); }
};

// A component's listeners are heard and finished in the order they
// subscribed, over several signals, also after some went and came back.
TEST(Signals, ListenersAreHeardAndFinishedInTheOrderTheySubscribed)
{
    TestNetwork net;
    auto s = net.add<Sender>("s");
    std::vector<simsignal_t> signals;
    for (const char *name : {"first", "second", "third", "fourth", "fifth", "sixth"})
        signals.push_back(cComponent::registerSignal(name));
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Witness>> witnesses;
    auto witness = [&](const char *name) { return witnesses.emplace_back(std::make_unique<Witness>(name, &log)).get(); };
    Witness *a = witness("a"), *b = witness("b"), *c = witness("c"), *d = witness("d");
    s->subscribe(signals[0], a);
    s->subscribe(signals[1], b);
    s->subscribe(signals[0], c);
    for (size_t i = 2; i < signals.size(); ++i)
        s->subscribe(signals[i], d);
    s->unsubscribe(signals[0], a);
    s->unsubscribe(signals[0], c);
    EXPECT_FALSE(s->hasListeners(signals[0]));
    s->subscribe(signals[0], b);
    s->subscribe(signals[0], a);
    EXPECT_THROW(s->subscribe(signals[0], a), cRuntimeError);
    EXPECT_EQ(s->getLocalSignalListeners(signals[0]), (std::vector<cListener *>{b, a}));
    EXPECT_EQ(s->getLocalListenedSignals(),
              (std::vector<simsignal_t>{signals[1], signals[2], signals[3], signals[4], signals[5], signals[0]}));

    s->emit(signals[0], 1L);
    s->emit(signals[5], 6L);
    s->callFinish();
    EXPECT_EQ(log, (std::vector<std::string>{"b heard first=1", "a heard first=1", "d heard sixth=6", "b finished second",
                                             "d finished third", "d finished fourth", "d finished fifth", "d finished sixth",
                                             "b finished first", "a finished first"}));
    EXPECT_EQ(d->getSubscribeCount(), 4);
    for (size_t i = 2; i < signals.size(); ++i)
        s->unsubscribe(signals[i], d);
    s->unsubscribe(signals[0], a);
    s->unsubscribe(signals[0], b);
    s->unsubscribe(signals[1], b);
    for (simsignal_t signal : signals)
        EXPECT_FALSE(cComponent::mayHaveListeners(signal)) << cComponent::getSignalName(signal);
}

// Hands its subscription to the signal over to `heir` when it hears it.
class Replacer : public Witness
{
  public:
    using Witness::Witness;
    cComponent *source = nullptr;
    Witness *heir = nullptr;
    void receiveSignal(cComponent *c, simsignal_t id, long l, cObject *details) override
    {
        Witness::receiveSignal(c, id, l, details);
        source->unsubscribe(id, this);
        source->subscribe(id, heir);
    }
};

// Most components have one listener for all their signals: it hears each of
// them alone, others may join and leave, and one that hands its only
// subscription to a signal over while hearing it has the heir hear it too.
TEST(Signals, OneListenerOfSeveralSignalsHearsEachAndOthersJoinAndLeave)
{
    TestNetwork net;
    auto s = net.add<Sender>("s");
    std::vector<simsignal_t> signals;
    for (const char *name : {"one", "two", "three"})
        signals.push_back(cComponent::registerSignal(name));
    std::vector<std::string> log;
    Witness a("a", &log), b("b", &log), heir("heir", &log);
    for (simsignal_t signal : signals)
        s->subscribe(signal, &a);
    s->emit(signals[1], 1L);
    s->emit(signals[2], 2L);
    EXPECT_TRUE(s->isSubscribed(signals[0], &a));
    EXPECT_FALSE(s->isSubscribed(signals[0], &b));
    s->subscribe(signals[1], &b);
    s->emit(signals[1], 3L);
    for (simsignal_t signal : signals)
        s->unsubscribe(signal, &a);
    s->emit(signals[0], 4L);
    s->emit(signals[1], 5L);
    s->unsubscribe(signals[1], &b);
    EXPECT_EQ(s->getLocalListenedSignals(), std::vector<simsignal_t>{});

    auto t = net.add<Sender>("t");
    Replacer replacer("replacer", &log);
    replacer.source = t;
    replacer.heir = &heir;
    t->subscribe(signals[0], &replacer);
    t->emit(signals[0], 6L);
    t->subscribe(signals[2], &b);
    t->emit(signals[0], 7L);
    t->emit(signals[2], 8L);
    EXPECT_EQ(log, (std::vector<std::string>{"a heard two=1", "a heard three=2", "a heard two=3", "b heard two=3", "b heard two=5",
                                             "replacer heard one=6", "heir heard one=6", "heir heard one=7", "b heard three=8"}));
    t->unsubscribe(signals[0], &heir);
    t->unsubscribe(signals[2], &b);
    for (simsignal_t signal : signals)
        EXPECT_FALSE(cComponent::mayHaveListeners(signal)) << cComponent::getSignalName(signal);
}

}  // namespace
