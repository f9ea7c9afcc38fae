// The modules of the fixture program and its entry point: a ticker that
// emits a signal on every tick and logs it, a module that fails when told,
// one that ends the run when told, and one that takes wall-clock time, for
// interrupting parallel studies; and modules that draw random numbers while
// they are initialised (for parallel runs, and for the processes of
// parallel studies).
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "envir/evmain.h"
#include "omnetpp.h"

using namespace omnetpp;

class Ticker : public cSimpleModule
{
  private:
    simsignal_t valueSignal = SIMSIGNAL_NULL;
    int ticks = 0;

  protected:
    void initialize() override
    {
        valueSignal = registerSignal("value");
        scheduleAt(par("interval"), new cMessage("tick"));
    }
    void handleMessage(cMessage *msg) override
    {
        ++ticks;
        EV << "tick " << ticks << " of " << getFullName() << "\n";
        emit(valueSignal, ticks * static_cast<int>(par("step")));
        if (ticks < static_cast<int>(par("count")))
            scheduleAt(simTime() + par("interval").doubleValue(), msg);
        else
            delete msg;
    }
    void finish() override
    {
        EV << "ticked " << ticks << " times\n";
        recordScalar("ticks", ticks);
    }
};
Define_Module(Ticker);

class Failer : public cSimpleModule
{
  protected:
    void initialize() override { scheduleAt(par("at"), new cMessage("fail")); }
    void handleMessage(cMessage *msg) override
    {
        delete msg;
        if (int signal = static_cast<int>(par("signal")))
            std::raise(signal);
        if (!par("inFinish").boolValue())
            throw cRuntimeError("failing as told at t=%s", simTime().str().c_str());
    }
    void finish() override
    {
        if (par("inFinish").boolValue())
            throw cRuntimeError("failing as told in finish()");
    }
};
Define_Module(Failer);

class Ender : public cSimpleModule
{
  protected:
    void initialize() override { scheduleAt(par("at"), new cMessage("end")); }
    void handleMessage(cMessage *msg) override
    {
        delete msg;
        endSimulation();
    }
};
Define_Module(Ender);

class Sleeper : public cSimpleModule
{
  private:
    int naps = 0;

  protected:
    void initialize() override { scheduleAt(SimTime(1, SIMTIME_S), new cMessage("nap")); }
    void handleMessage(cMessage *msg) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(par("napLength"))));
        emit(registerSignal("nap"), naps);
        if (++naps < static_cast<int>(par("naps")))
            scheduleAt(simTime() + 1, msg);
        else
            delete msg;
    }
    void finish() override { recordScalar("naps", naps); }
};
Define_Module(Sleeper);

// Draws from its stream and from rand() in both stages of its
// initialisation, more numbers the higher its index, sends what it drew in
// the first to the next drawer, and records all of it.
class Drawer : public cSimpleModule
{
  private:
    std::vector<double> drawn;

  protected:
    int numInitStages() const override { return 2; }
    void initialize(int stage) override
    {
        for (int i = 0; i <= getIndex() % 3; ++i) {
            drawn.push_back(uniform(0, 1));
            drawn.push_back(std::rand() % 1000);
        }
        if (stage == 0 && gate("out")->isConnected())
            send(new cMessage(("drew " + std::to_string(drawn[0]) + " and " + std::to_string(drawn[1])).c_str()), "out");
    }
    void handleMessage(cMessage *msg) override
    {
        EV << "received " << msg->getName() << "\n";
        delete msg;
    }
    void finish() override
    {
        for (size_t i = 0; i < drawn.size(); ++i)
            recordScalar(("drawn" + std::to_string(i)).c_str(), drawn[i]);
    }
};
Define_Module(Drawer);

// Draws one number in one stage of its initialisation, the way `draws`
// says: from its stream, from rand() or random(), or from rand() after
// reseeding it with srand() or srandom(); or draws nothing. Logs and
// records it at the end.
class Picker : public cSimpleModule
{
  private:
    double drawn = -1;

  protected:
    int numInitStages() const override { return 2; }
    void initialize(int stage) override
    {
        if (stage != static_cast<int>(par("stage")))
            return;
        std::string draws = par("draws").stdstringValue();
        if (draws == "stream")
            drawn = uniform(0, 1);
        else if (draws == "rand")
            drawn = std::rand() % 1000;
        else if (draws == "random")
            drawn = random() % 1000;
        else if (draws == "srand")
            std::srand(getIndex()), drawn = std::rand() % 1000;
        else if (draws == "srandom")
            srandom(getIndex()), drawn = std::rand() % 1000;
        else if (draws != "nothing")
            throw cRuntimeError("unknown way of drawing \"%s\"", draws.c_str());
    }
    void finish() override
    {
        EV << getFullName() << " drew " << drawn << "\n";
        recordScalar("drawn", drawn);
    }
};
Define_Module(Picker);

// A channel that a module makes while it is initialised: it tells the
// module which stages it was initialised in.
class StagedChannel : public cChannel
{
  public:
    std::string *stagesSeen = nullptr;

  protected:
    int numInitStages() const override { return 2; }
    void initialize(int stage) override { *stagesSeen += std::to_string(stage); }

  public:
    void processMessage(cMessage *, SimTime, result_t&) override {}
};

// In the first stage of its initialisation links a gate of its own to the
// next module over a channel it makes; says at the end which stages the
// channel was initialised in.
class Rewirer : public cSimpleModule
{
  private:
    std::string channelStages;

  protected:
    int numInitStages() const override { return 2; }
    void initialize(int stage) override
    {
        cModule *next = getParentModule()->getSubmodule("r", getIndex() + 1);
        if (stage != 0 || !next)
            return;
        auto *channel = new StagedChannel;
        channel->stagesSeen = &channelStages;
        gate("extraOut")->connectTo(next->gate("extraIn"), channel);
    }
    void finish() override { EV << getFullName() << "'s channel was initialised in stages \"" << channelStages << "\"\n"; }
};
Define_Module(Rewirer);

// A compound module whose initialize() draws a number from its stream or
// from rand().
class DrawingCompound : public cModule
{
  protected:
    void initialize() override
    {
        if (par("fromRand").boolValue())
            EV << "drew " << std::rand() << "\n";
        else
            EV << "drew " << uniform(0, 1) << "\n";
    }
};
Define_Module(DrawingCompound);

int main(int argc, char *argv[]) { return evMain(argc, argv); }
