// Channels: what a connection does to the messages that cross it. The ideal
// channel passes them on at once; the delay channel adds its delay or, when
// disabled, drops them; the datarate channel adds its delay too (transmission
// time and bit errors apply only to packets, which this kernel has none of).
#ifndef OMNETPP_CCHANNEL_H
#define OMNETPP_CCHANNEL_H

#include "ccomponent.h"

namespace omnetpp {

class cGate;
class cMessage;

class cChannel : public cComponent
{
  protected:
    // Of the channels that can be disabled. Before the pointer, in the room
    // the component's fields leave at their end: networks have millions of
    // channels, and a delay channel so takes 96 bytes.
    bool disabled = false;

  private:
    cGate *sourceGate = nullptr;

  public:
    struct result_t
    {
        SimTime delay;
        SimTime duration;
        bool discard = false;
    };

    explicit cChannel(const char *name = nullptr) : cComponent(name) {}
    ~cChannel() override;
    bool isModule() const override { return false; }
    cModule *getParentModule() const override;
    cObject *getOwner() const override;
    std::string getFullPath() const override;
    const char *getClassName() const override;
    cGate *getSourceGate() const { return sourceGate; }
    void setSourceGate(cGate *gate) { sourceGate = gate; }
    // What happens to a message entering the channel at time t.
    virtual void processMessage(cMessage *msg, SimTime t, result_t& result) = 0;
    virtual bool isTransmissionChannel() const { return false; }
};

class cIdealChannel : public cChannel
{
  public:
    explicit cIdealChannel(const char *name = nullptr) : cChannel(name) {}
    void processMessage(cMessage *, SimTime, result_t&) override {}
};

class cDelayChannel : public cChannel
{
  private:
    SimTime delay;

  protected:
    void initialize() override;

  public:
    explicit cDelayChannel(const char *name = nullptr) : cChannel(name) {}
    void processMessage(cMessage *msg, SimTime t, result_t& result) override;
    SimTime getDelay() const { return delay; }
    bool isDisabled() const { return disabled; }
};

class cDatarateChannel : public cChannel
{
  private:
    SimTime delay;
    double datarate = 0;
    double ber = 0;
    double per = 0;

  protected:
    void initialize() override;

  public:
    explicit cDatarateChannel(const char *name = nullptr) : cChannel(name) {}
    void processMessage(cMessage *msg, SimTime t, result_t& result) override;
    bool isTransmissionChannel() const override { return true; }
    SimTime getDelay() const { return delay; }
    double getDatarate() const { return datarate; }
    double getBitErrorRate() const { return ber; }
    double getPacketErrorRate() const { return per; }
    bool isDisabled() const { return disabled; }
};

}  // namespace omnetpp

#endif
