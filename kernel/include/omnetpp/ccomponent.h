// What modules and channels have in common: an id, parameters, random
// streams, signals, a log level and the initialise/finish life cycle.
#ifndef OMNETPP_CCOMPONENT_H
#define OMNETPP_CCOMPONENT_H

#include <cstdint>
#include <string>
#include <vector>

#include "clistener.h"
#include "clog.h"
#include "cownedobject.h"
#include "cpar.h"
#include "simtime.h"

namespace omnetpp {

namespace internal {
class SubscriptionList;
}

class cComponentType;
class cModule;
class cRNG;
class cSimulation;

class cComponent : public cSoftOwner
{
    friend class cSimulation;
    friend class cModule;
    friend class cPar;

  private:
    // Ordered to leave no padding: networks have millions of components,
    // and a simple module of 120 bytes leaves the model's fields the most
    // room below the allocator's next size.
    int componentId = -1;
    // After their count and their owner (ParamBlock), so that neither is a
    // member of every component.
    cPar *params = nullptr;
    const cComponentType *componentType = nullptr;
    // All of the component's subscriptions, in the order they were made:
    // most components have a few, and a list per signal would cost an
    // allocation each.
    internal::SubscriptionList *signalTable = nullptr;
    int8_t logLevel = LOGLEVEL_TRACE;
    bool initialized = false;
    bool remote = false;  // in a parallel run: another process's module

    struct ParamBlock
    {
        int count;
        cComponent *owner;  // right before the parameters, where cPar finds it
    };
    const ParamBlock *paramBlock() const { return reinterpret_cast<const ParamBlock *>(params) - 1; }

  protected:
    // Set by cSimpleModule when its constructor asks for an activity()
    // stack, which the kernel refuses once the module is created.
    bool coroutineStackAsked = false;

  private:
    void freeParams();
    static std::vector<std::string>& signalNames();
    static std::vector<int>& listenerCounts();
    bool hasLocalListeners(simsignal_t signalID) const;
    template<typename T>
    void fire(simsignal_t signalID, T value, cObject *details);
    void checkSignal(simsignal_t signalID) const;

  protected:
    virtual void initialize(int stage);
    virtual void initialize();
    virtual int numInitStages() const { return 1; }
    virtual void finish();
    virtual void handleParameterChange(const char *parameterName);

  public:
    explicit cComponent(const char *name = nullptr);
    ~cComponent() override;

    int getId() const { return componentId; }
    cSimulation *getSimulation() const;
    virtual bool isModule() const = 0;
    virtual cModule *getParentModule() const = 0;
    const cComponentType *getComponentType() const { return componentType; }
    const char *getNedTypeName() const;

    // Called by the kernel; not meant for model code.
    void setComponentType(const cComponentType *type) { componentType = type; }
    void allocateParams(int count);
    // Local stream -> global generator; none means identity. Few components
    // have one, so it is kept where the component keeps its rarer parts.
    virtual const std::vector<int> *getRNGMap() const { return nullptr; }
    int callNumInitStages() const { return numInitStages(); }
    void callInitialize(int stage);
    // Runs `stage` if the component has it; sets moreStages when it has a later one.
    void callInitializeStage(int stage, bool& moreStages);
    void callFinish();
    bool isInitialized() const { return initialized; }
    // A module of another process in a parallel run: a placeholder here,
    // never initialised here; what it would send is dropped, it receives
    // nothing, and its finish() runs in its own process.
    bool isRemote() const { return remote; }
    bool asksForCoroutineStack() const { return coroutineStackAsked; }
    void setRemote() { remote = true; }

    int getNumParams() const { return params ? paramBlock()->count : 0; }
    cPar& par(int k);
    const cPar& par(int k) const;
    cPar& par(const char *name);
    const cPar& par(const char *name) const;
    int findPar(const char *name) const;
    bool hasPar(const char *name) const { return findPar(name) >= 0; }

    int getLogLevel() const { return logLevel; }
    void setLogLevel(int level) { logLevel = static_cast<int8_t>(level); }

    int getNumRNGs() const;
    cRNG *getRNG(int k) const;
    // The distributions of distrib.h, drawn from the module's stream rng
    double uniform(double a, double b, int rng = 0) const;
    SimTime uniform(SimTime a, SimTime b, int rng = 0) const;
    double exponential(double mean, int rng = 0) const;
    SimTime exponential(SimTime mean, int rng = 0) const;
    double normal(double mean, double stddev, int rng = 0) const;
    SimTime normal(SimTime mean, SimTime stddev, int rng = 0) const;
    double truncnormal(double mean, double stddev, int rng = 0) const;
    SimTime truncnormal(SimTime mean, SimTime stddev, int rng = 0) const;
    double gamma_d(double alpha, double theta, int rng = 0) const;
    double beta(double alpha1, double alpha2, int rng = 0) const;
    double erlang_k(unsigned int k, double mean, int rng = 0) const;
    double chi_square(unsigned int k, int rng = 0) const;
    double student_t(unsigned int i, int rng = 0) const;
    double cauchy(double a, double b, int rng = 0) const;
    double triang(double a, double b, double c, int rng = 0) const;
    double lognormal(double m, double w, int rng = 0) const;
    double weibull(double a, double b, int rng = 0) const;
    double pareto_shifted(double a, double b, double c, int rng = 0) const;
    int intuniform(int a, int b, int rng = 0) const;
    int intuniformexcl(int a, int b, int rng = 0) const;
    bool bernoulli(double p, int rng = 0) const;
    int binomial(int n, double p, int rng = 0) const;
    int geometric(double p, int rng = 0) const;
    int negbinomial(int n, double p, int rng = 0) const;
    int poisson(double lambda, int rng = 0) const;
    uint32_t intrand(int32_t n, int rng = 0) const;
    double dblrand(int rng = 0) const;

    static simsignal_t registerSignal(const char *name);
    static const char *getSignalName(simsignal_t signalID);
    void emit(simsignal_t signalID, bool b, cObject *details = nullptr);
    void emit(simsignal_t signalID, long l, cObject *details = nullptr);
    void emit(simsignal_t signalID, unsigned long l, cObject *details = nullptr);
    void emit(simsignal_t signalID, double d, cObject *details = nullptr);
    void emit(simsignal_t signalID, const SimTime& t, cObject *details = nullptr);
    void emit(simsignal_t signalID, const char *s, cObject *details = nullptr);
    void emit(simsignal_t signalID, cObject *obj, cObject *details = nullptr);
    void emit(simsignal_t signalID, const cObject *obj, cObject *details = nullptr) { emit(signalID, const_cast<cObject *>(obj), details); }
    void emit(simsignal_t signalID, char c, cObject *details = nullptr) { emit(signalID, (long)c, details); }
    void emit(simsignal_t signalID, unsigned char c, cObject *details = nullptr) { emit(signalID, (unsigned long)c, details); }
    void emit(simsignal_t signalID, short i, cObject *details = nullptr) { emit(signalID, (long)i, details); }
    void emit(simsignal_t signalID, unsigned short i, cObject *details = nullptr) { emit(signalID, (unsigned long)i, details); }
    void emit(simsignal_t signalID, int i, cObject *details = nullptr) { emit(signalID, (long)i, details); }
    void emit(simsignal_t signalID, unsigned int i, cObject *details = nullptr) { emit(signalID, (unsigned long)i, details); }
    void emit(simsignal_t signalID, long long l, cObject *details = nullptr) { emit(signalID, (long)l, details); }
    void emit(simsignal_t signalID, unsigned long long l, cObject *details = nullptr) { emit(signalID, (unsigned long)l, details); }
    void emit(simsignal_t signalID, float f, cObject *details = nullptr) { emit(signalID, (double)f, details); }
    void emit(simsignal_t signalID, long double d, cObject *details = nullptr) { emit(signalID, (double)d, details); }

    void subscribe(simsignal_t signalID, cListener *listener);
    void subscribe(const char *signalName, cListener *listener) { subscribe(registerSignal(signalName), listener); }
    void unsubscribe(simsignal_t signalID, cListener *listener);
    void unsubscribe(const char *signalName, cListener *listener) { unsubscribe(registerSignal(signalName), listener); }
    bool isSubscribed(simsignal_t signalID, cListener *listener) const;
    // Whether anyone anywhere listens to the signal; cheap.
    static bool mayHaveListeners(simsignal_t signalID);
    bool hasListeners(simsignal_t signalID) const;
    std::vector<cListener *> getLocalSignalListeners(simsignal_t signalID) const;
    std::vector<simsignal_t> getLocalListenedSignals() const;

    void bubble(const char *text) const;
    void recordScalar(const char *name, double value, const char *unit = nullptr);
};

}  // namespace omnetpp

#endif
