// Parameters, random streams and signals of components.
#include "omnetpp/ccomponent.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <unordered_map>

#include "omnetpp/ccomponenttype.h"
#include "omnetpp/cenvir.h"
#include "omnetpp/cexception.h"
#include "omnetpp/cmodule.h"
#include "omnetpp/crng.h"
#include "omnetpp/csimulation.h"
#include "omnetpp/distrib.h"
#include "internal/subscriptionlist.h"

namespace omnetpp {

cComponent::cComponent(const char *name) : cSoftOwner(name)
{
    // Components belong to their parent module, not to whoever ran when
    // they were created.
    if (cObject *creator = getOwner())
        static_cast<cSoftOwner *>(creator)->dropObject(this);
}

cComponent::~cComponent()
{
    if (signalTable) {
        for (int i = 0; i < signalTable->size(); ++i) {
            cListener *listener = signalTable->listenerAt(i);
            simsignal_t signalID = signalTable->signalAt(i);
            --listener->subscribeCount;
            --listenerCounts()[signalID];
            listener->unsubscribedFrom(this, signalID);
        }
        internal::SubscriptionList::release(signalTable);
    }
    freeParams();
}

cSimulation *cComponent::getSimulation() const { return cSimulation::getActiveSimulation(); }

const char *cComponent::getNedTypeName() const { return componentType ? componentType->getFullName() : getClassName(); }

void cComponent::initialize(int stage)
{
    if (stage == 0)
        initialize();
}

void cComponent::initialize() {}

void cComponent::finish() {}

void cComponent::handleParameterChange(const char *) {}

void cComponent::callInitialize(int stage)
{
    cContextSwitcher context(this);
    if (cEnvir *envir = getEnvir())
        envir->componentInitBegin(this, stage);
    initialize(stage);
    initialized = true;
}

void cComponent::callInitializeStage(int stage, bool& moreStages)
{
    int stages = numInitStages();
    if (stage < stages)
        callInitialize(stage);
    if (stage + 1 < stages)
        moreStages = true;
}

void cComponent::callFinish()
{
    if (remote)
        return;
    cContextSwitcher context(this);
    finish();
    for (int i = 0; signalTable && i < signalTable->size(); ++i)
        signalTable->listenerAt(i)->finish(this, signalTable->signalAt(i));
}

// The parameters follow their owner, so that a parameter need not store it.
void cComponent::allocateParams(int count)
{
    freeParams();
    if (count <= 0)
        return;
    static_assert(sizeof(ParamBlock) % alignof(cPar) == 0 && offsetof(ParamBlock, owner) + sizeof(cComponent *) == sizeof(ParamBlock));
    auto block = static_cast<ParamBlock *>(::operator new(sizeof(ParamBlock) + count * sizeof(cPar)));
    block->count = count;
    block->owner = this;
    params = reinterpret_cast<cPar *>(block + 1);
    for (int k = 0; k < count; ++k)
        new (params + k) cPar();
}

void cComponent::freeParams()
{
    if (!params)
        return;
    for (int k = getNumParams() - 1; k >= 0; --k)
        params[k].~cPar();
    ::operator delete(const_cast<ParamBlock *>(paramBlock()));
    params = nullptr;
}

cPar& cComponent::par(int k)
{
    if (k < 0 || k >= getNumParams())
        throw cRuntimeError(this, "no parameter number %d", k);
    return params[k];
}

const cPar& cComponent::par(int k) const { return const_cast<cComponent *>(this)->par(k); }

// Network set-up looks parameters up by name for every expression that
// names one; most names differ in their first letter.
int cComponent::findPar(const char *name) const
{
    for (int i = 0, count = getNumParams(); i < count; ++i) {
        if (!params[i].getDecl())
            continue;
        const char *candidate = params[i].getName();
        if (candidate[0] == name[0] && std::strcmp(candidate, name) == 0)
            return i;
    }
    return -1;
}

cPar& cComponent::par(const char *name)
{
    int k = findPar(name);
    if (k < 0)
        throw cRuntimeError(this, "type %s has no parameter named \"%s\"", getNedTypeName(), name);
    return params[k];
}

const cPar& cComponent::par(const char *name) const { return const_cast<cComponent *>(this)->par(name); }

// Random streams.

int cComponent::getNumRNGs() const
{
    const std::vector<int> *rngMap = getRNGMap();
    return rngMap ? static_cast<int>(rngMap->size()) : getSimulation()->getNumRNGs();
}

cRNG *cComponent::getRNG(int k) const
{
    cSimulation *sim = getSimulation();
    int global = k;
    if (const std::vector<int> *rngMap = getRNGMap()) {
        if (k < 0 || k >= static_cast<int>(rngMap->size()))
            throw cRuntimeError(this, "random number stream %d is out of range", k);
        global = (*rngMap)[k];
    }
    if (global < 0 || global >= sim->getNumRNGs())
        throw cRuntimeError(this, "random number stream %d maps to generator %d, but there are only %d (see num-rngs)", k, global,
                            sim->getNumRNGs());
    return sim->getRNG(global);
}

double cComponent::uniform(double a, double b, int rng) const { return omnetpp::uniform(getRNG(rng), a, b); }
SimTime cComponent::uniform(SimTime a, SimTime b, int rng) const { return omnetpp::uniform(getRNG(rng), a, b); }
double cComponent::exponential(double mean, int rng) const { return omnetpp::exponential(getRNG(rng), mean); }
SimTime cComponent::exponential(SimTime mean, int rng) const { return omnetpp::exponential(getRNG(rng), mean); }
double cComponent::normal(double mean, double stddev, int rng) const { return omnetpp::normal(getRNG(rng), mean, stddev); }
SimTime cComponent::normal(SimTime mean, SimTime stddev, int rng) const { return omnetpp::normal(getRNG(rng), mean, stddev); }
double cComponent::truncnormal(double mean, double stddev, int rng) const { return omnetpp::truncnormal(getRNG(rng), mean, stddev); }
SimTime cComponent::truncnormal(SimTime mean, SimTime stddev, int rng) const { return omnetpp::truncnormal(getRNG(rng), mean, stddev); }
double cComponent::gamma_d(double alpha, double theta, int rng) const { return omnetpp::gamma_d(getRNG(rng), alpha, theta); }
double cComponent::beta(double alpha1, double alpha2, int rng) const { return omnetpp::beta(getRNG(rng), alpha1, alpha2); }
double cComponent::erlang_k(unsigned int k, double mean, int rng) const { return omnetpp::erlang_k(getRNG(rng), k, mean); }
double cComponent::chi_square(unsigned int k, int rng) const { return omnetpp::chi_square(getRNG(rng), k); }
double cComponent::student_t(unsigned int i, int rng) const { return omnetpp::student_t(getRNG(rng), i); }
double cComponent::cauchy(double a, double b, int rng) const { return omnetpp::cauchy(getRNG(rng), a, b); }
double cComponent::triang(double a, double b, double c, int rng) const { return omnetpp::triang(getRNG(rng), a, b, c); }
double cComponent::lognormal(double m, double w, int rng) const { return omnetpp::lognormal(getRNG(rng), m, w); }
double cComponent::weibull(double a, double b, int rng) const { return omnetpp::weibull(getRNG(rng), a, b); }
double cComponent::pareto_shifted(double a, double b, double c, int rng) const { return omnetpp::pareto_shifted(getRNG(rng), a, b, c); }
int cComponent::intuniform(int a, int b, int rng) const { return omnetpp::intuniform(getRNG(rng), a, b); }
int cComponent::intuniformexcl(int a, int b, int rng) const { return omnetpp::intuniformexcl(getRNG(rng), a, b); }
bool cComponent::bernoulli(double p, int rng) const { return omnetpp::bernoulli(getRNG(rng), p); }
int cComponent::binomial(int n, double p, int rng) const { return omnetpp::binomial(getRNG(rng), n, p); }
int cComponent::geometric(double p, int rng) const { return omnetpp::geometric(getRNG(rng), p); }
int cComponent::negbinomial(int n, double p, int rng) const { return omnetpp::negbinomial(getRNG(rng), n, p); }
int cComponent::poisson(double lambda, int rng) const { return omnetpp::poisson(getRNG(rng), lambda); }
uint32_t cComponent::intrand(int32_t n, int rng) const
{
    if (n <= 0)
        throw cRuntimeError("intrand(%d): the argument must be positive", n);
    return getRNG(rng)->intRand(static_cast<uint32_t>(n));
}
double cComponent::dblrand(int rng) const { return getRNG(rng)->doubleRand(); }

// Signals.

std::vector<std::string>& cComponent::signalNames()
{
    static std::vector<std::string> names;
    return names;
}

std::vector<int>& cComponent::listenerCounts()
{
    static std::vector<int> counts;
    return counts;
}

simsignal_t cComponent::registerSignal(const char *name)
{
    static std::unordered_map<std::string, simsignal_t> ids;
    auto found = ids.find(name);
    if (found != ids.end())
        return found->second;
    simsignal_t id = static_cast<simsignal_t>(signalNames().size());
    signalNames().push_back(name);
    listenerCounts().push_back(0);
    ids.emplace(name, id);
    return id;
}

const char *cComponent::getSignalName(simsignal_t signalID)
{
    if (signalID < 0 || signalID >= static_cast<int>(signalNames().size()))
        return nullptr;
    return signalNames()[signalID].c_str();
}

bool cComponent::mayHaveListeners(simsignal_t signalID)
{
    const std::vector<int>& counts = listenerCounts();
    return static_cast<unsigned>(signalID) < counts.size() && counts[signalID] > 0;
}

void cComponent::checkSignal(simsignal_t signalID) const
{
    if (signalID < 0 || signalID >= static_cast<int>(signalNames().size()))
        throw cRuntimeError(this, "signal id %d was not registered", signalID);
}

bool cComponent::hasLocalListeners(simsignal_t signalID) const
{
    for (int i = 0; signalTable && i < signalTable->size(); ++i)
        if (signalTable->signalAt(i) == signalID)
            return true;
    return false;
}

// Listeners of the component and of every module above it hear the signal.
template<typename T>
void cComponent::fire(simsignal_t signalID, T value, cObject *details)
{
    if (!mayHaveListeners(signalID)) {
        checkSignal(signalID);
        return;
    }
    for (cComponent *c = this; c; c = c->getParentModule()) {
        // The list read again after every listener: a listener may
        // unsubscribe itself, which shortens the list under the loop, or
        // subscribe another, which may move it.
        for (int i = c->signalTable ? c->signalTable->next(signalID, 0) : -1; i >= 0;) {
            cListener *listener = c->signalTable->listenerAt(i);
            listener->receiveSignal(this, signalID, value, details);
            const internal::SubscriptionList *list = c->signalTable;
            bool stayed = i < list->size() && list->listenerAt(i) == listener;
            if (stayed && list->hasEachSignalOnce())
                break;  // the one subscription to the signal here was heard
            // When it removed itself, the next one moved into its place.
            i = list->next(signalID, stayed ? i + 1 : i);
        }
    }
}

void cComponent::emit(simsignal_t signalID, bool b, cObject *details) { fire(signalID, b, details); }
void cComponent::emit(simsignal_t signalID, long l, cObject *details) { fire(signalID, l, details); }
void cComponent::emit(simsignal_t signalID, unsigned long l, cObject *details) { fire(signalID, l, details); }
void cComponent::emit(simsignal_t signalID, double d, cObject *details) { fire(signalID, d, details); }
void cComponent::emit(simsignal_t signalID, const SimTime& t, cObject *details) { fire<const SimTime&>(signalID, t, details); }
void cComponent::emit(simsignal_t signalID, const char *s, cObject *details) { fire(signalID, s, details); }
void cComponent::emit(simsignal_t signalID, cObject *obj, cObject *details) { fire(signalID, obj, details); }

void cComponent::subscribe(simsignal_t signalID, cListener *listener)
{
    checkSignal(signalID);
    if (!listener)
        throw cRuntimeError(this, "subscribe(): the listener is null");
    if (isSubscribed(signalID, listener))
        throw cRuntimeError(this, "listener is already subscribed to signal \"%s\"", getSignalName(signalID));
    signalTable = internal::SubscriptionList::append(signalTable, signalID, listener);
    ++listener->subscribeCount;
    ++listenerCounts()[signalID];
}

void cComponent::unsubscribe(simsignal_t signalID, cListener *listener)
{
    int found = signalTable ? signalTable->find(signalID, listener) : -1;
    if (found < 0)
        return;
    signalTable->erase(found);
    --listener->subscribeCount;
    --listenerCounts()[signalID];
    listener->unsubscribedFrom(this, signalID);
}

bool cComponent::isSubscribed(simsignal_t signalID, cListener *listener) const
{
    return signalTable && signalTable->find(signalID, listener) >= 0;
}

bool cComponent::hasListeners(simsignal_t signalID) const
{
    if (!mayHaveListeners(signalID))
        return false;
    for (const cComponent *c = this; c; c = c->getParentModule()) {
        if (c->hasLocalListeners(signalID))
            return true;
    }
    return false;
}

std::vector<cListener *> cComponent::getLocalSignalListeners(simsignal_t signalID) const
{
    std::vector<cListener *> listeners;
    for (int i = 0; signalTable && i < signalTable->size(); ++i)
        if (signalTable->signalAt(i) == signalID)
            listeners.push_back(signalTable->listenerAt(i));
    return listeners;
}

std::vector<simsignal_t> cComponent::getLocalListenedSignals() const
{
    std::vector<simsignal_t> result;
    for (int i = 0; signalTable && i < signalTable->size(); ++i)
        if (std::find(result.begin(), result.end(), signalTable->signalAt(i)) == result.end())
            result.push_back(signalTable->signalAt(i));
    return result;
}

void cComponent::bubble(const char *text) const
{
    if (cEnvir *envir = getEnvir())
        envir->bubble(const_cast<cComponent *>(this), text);
}

void cComponent::recordScalar(const char *name, double value, const char *unit)
{
    cEnvir *envir = getEnvir();
    if (!envir)
        return;
    std::map<std::string, std::string> attributes;
    if (unit)
        attributes["unit"] = unit;
    envir->recordScalar(this, name, value, unit ? &attributes : nullptr);
}

}  // namespace omnetpp
