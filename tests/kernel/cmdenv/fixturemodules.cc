// The modules of the fixture program and its entry point: a ticker that
// emits a signal on every tick and logs it, a module that fails when told,
// one that ends the run when told, and one that takes wall-clock time, for
// interrupting parallel studies.
#include <chrono>
#include <thread>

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

int main(int argc, char *argv[]) { return evMain(argc, argv); }
