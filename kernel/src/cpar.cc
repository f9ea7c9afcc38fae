// Parameter values and their conversions. Reading a parameter as a type it
// cannot convert to is an error that names the parameter's full path.
#include "omnetpp/cpar.h"

#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "omnetpp/ccomponent.h"
#include "omnetpp/cexception.h"
#include "internal/unitconversion.h"

namespace omnetpp {

// A parameter's value, shared by parameters of one declaration until one of
// them is changed (then that one gets a copy of its own).
class cPar::Stored
{
  public:
    const Decl *decl;
    union
    {
        bool boolValue;
        intpar_t intValue;
        double doubleValue;
        std::string *stringValue;
    } value;
    Evaluator *evaluator = nullptr;  // shared, owned by whoever built the network
    uint32_t refs = 1;
    bool isSet = false;
    bool isString;

    explicit Stored(const Decl *declaration) : decl(declaration), isString(declaration->type == STRING)
    {
        value.intValue = 0;
        if (isString)
            value.stringValue = new std::string();
    }
    Stored(const Stored& other)
        : decl(other.decl), value(other.value), evaluator(other.evaluator), isSet(other.isSet), isString(other.isString)
    {
        if (isString)
            value.stringValue = new std::string(*other.value.stringValue);
    }
    Stored& operator=(const Stored&) = delete;
    ~Stored()
    {
        if (isString)
            delete value.stringValue;
    }
};

namespace {
cPar::Stored *retained(cPar::Stored *stored)
{
    if (stored)
        ++stored->refs;
    return stored;
}

void release(cPar::Stored *stored)
{
    if (stored && --stored->refs == 0)
        delete stored;
}

// The same bits: 0.0 and -0.0 are different values to share.
bool sameDouble(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

cPar::Decl::Decl(Decl&& other) noexcept
    : name(std::move(other.name)), type(other.type), unit(std::move(other.unit)), isVolatile(other.isVolatile), index(other.index),
      unset(other.unset), recent(other.recent)
{
    other.unset = nullptr;
    other.recent = nullptr;
}

cPar::Decl::~Decl()
{
    release(unset);
    release(recent);
}

cPar::~cPar() { release(stored); }

void cPar::init(const Decl *declaration, cComponent *ownerComponent)
{
    int index = declaration->index;
    if (index < 0 || index >= ownerComponent->getNumParams() || ownerComponent->params + index != this)
        throw cRuntimeError(ownerComponent, "parameter %s is not at place %d among its component's parameters", declaration->name.c_str(),
                            index);
    if (!declaration->unset)
        declaration->unset = new Stored(declaration);
    release(stored);
    stored = retained(declaration->unset);
}

const cPar::Decl *cPar::getDecl() const { return stored ? stored->decl : nullptr; }

cComponent *cPar::getOwner() const { return reinterpret_cast<cComponent *const *>(this - stored->decl->index)[-1]; }

bool cPar::hasValue() const { return stored->isSet || stored->evaluator; }

bool cPar::sharesValue() const
{
    uint32_t heldByDecl = (stored == stored->decl->unset) + (stored == stored->decl->recent);
    return stored->refs - heldByDecl > 1;
}

cPar::Stored& cPar::ownCopy()
{
    if (stored->refs > 1) {
        Stored *copy = new Stored(*stored);
        release(stored);
        stored = copy;
    }
    return *stored;
}

void cPar::setEvaluator(Evaluator *e) { ownCopy().evaluator = e; }

// A parameter's first value is the one the latest parameter of its
// declaration got first when they are the same: modules of one type are
// built one after the other from the same lines.
template<typename Assign, typename Same>
void cPar::store(Assign assign, Same same)
{
    const Decl *declaration = stored->decl;
    bool first = stored == declaration->unset;
    if (first && declaration->recent && same(*declaration->recent)) {
        release(stored);
        stored = retained(declaration->recent);
        return;
    }
    Stored& own = ownCopy();
    assign(own);
    own.isSet = true;
    if (first) {
        release(declaration->recent);
        declaration->recent = retained(&own);
    }
}

std::string cPar::getFullPath() const
{
    cComponent *owner = getOwner();
    return owner ? owner->getFullPath() + "." + getName() : std::string(getName());
}

const char *cPar::getTypeName(Type type)
{
    switch (type) {
        case BOOL: return "bool";
        case DOUBLE: return "double";
        case INT: return "int";
        case STRING: return "string";
        case XML: return "xml";
    }
    return "unknown";
}

void cPar::typeError(const char *wanted) const
{
    throw cRuntimeError(getOwner(), "parameter %s is of type %s, it cannot be read as %s", getName(), getTypeName(getType()), wanted);
}

void cPar::refresh() const
{
    if (stored->evaluator && (stored->decl->isVolatile || !stored->isSet))
        stored->evaluator->evaluate(const_cast<cPar&>(*this));
    if (!stored->isSet)
        throw cRuntimeError(getOwner(), "parameter %s has no value", getName());
}

cPar& cPar::setBoolValue(bool b)
{
    if (getType() != BOOL)
        typeError("bool");
    store([b](Stored& s) { s.value.boolValue = b; }, [b](const Stored& s) { return s.value.boolValue == b; });
    return *this;
}

cPar& cPar::setIntValue(intpar_t l)
{
    if (getType() == DOUBLE)
        return setDoubleValue(static_cast<double>(l));
    if (getType() != INT)
        typeError("int");
    store([l](Stored& s) { s.value.intValue = l; }, [l](const Stored& s) { return s.value.intValue == l; });
    return *this;
}

cPar& cPar::setDoubleValue(double d)
{
    if (getType() != DOUBLE)
        typeError("double");
    store([d](Stored& s) { s.value.doubleValue = d; }, [d](const Stored& s) { return sameDouble(s.value.doubleValue, d); });
    return *this;
}

cPar& cPar::setStringValue(const char *s)
{
    if (getType() != STRING)
        typeError("string");
    const char *text = s ? s : "";
    store([text](Stored& st) { *st.value.stringValue = text; }, [text](const Stored& st) { return *st.value.stringValue == text; });
    return *this;
}

bool cPar::boolValue() const
{
    refresh();
    if (getType() != BOOL)
        typeError("bool");
    return stored->value.boolValue;
}

intpar_t cPar::intValue() const
{
    refresh();
    if (getType() != INT)
        typeError("int");
    return stored->value.intValue;
}

double cPar::doubleValue() const
{
    refresh();
    if (getType() == INT)
        return static_cast<double>(stored->value.intValue);
    if (getType() != DOUBLE)
        typeError("double");
    return stored->value.doubleValue;
}

double cPar::doubleValueInUnit(const char *targetUnit) const
{
    double d = doubleValue();
    try {
        return UnitConversion::convertUnit(d, getUnit(), targetUnit);
    }
    catch (const cRuntimeError& e) {
        throw cRuntimeError(getOwner(), "parameter %s: %s", getName(), e.what());
    }
}

const char *cPar::stringValue() const
{
    refresh();
    if (getType() != STRING)
        typeError("string");
    return stored->value.stringValue->c_str();
}

std::string cPar::stdstringValue() const { return stringValue(); }

std::string cPar::str() const
{
    if (!hasValue())
        return std::string();
    char buffer[64];
    switch (getType()) {
        case BOOL: return boolValue() ? "true" : "false";
        case INT: std::snprintf(buffer, sizeof buffer, "%" PRId64, intValue()); break;
        case DOUBLE: std::snprintf(buffer, sizeof buffer, "%.17g", doubleValue()); break;
        case STRING: return "\"" + stdstringValue() + "\"";
        case XML: return std::string();
    }
    std::string text = buffer;
    if (getUnit())
        text += getUnit();
    return text;
}

cPar::operator int() const
{
    intpar_t l = intValue();
    if (l < INT_MIN || l > INT_MAX)
        throw cRuntimeError(getOwner(), "parameter %s: value %" PRId64 " does not fit into an int", getName(), l);
    return static_cast<int>(l);
}

cPar::operator unsigned int() const
{
    intpar_t l = intValue();
    if (l < 0 || l > static_cast<intpar_t>(UINT_MAX))
        throw cRuntimeError(getOwner(), "parameter %s: value %" PRId64 " does not fit into an unsigned int", getName(), l);
    return static_cast<unsigned int>(l);
}

cPar::operator SimTime() const
{
    if (!isNumeric())
        typeError("simtime_t");
    const char *unit = getUnit();
    if (unit && !UnitConversion::areCompatible(unit, "s"))
        throw cRuntimeError(getOwner(), "parameter %s has unit '%s', it cannot be read as a simulation time", getName(), unit);
    if (getType() == INT && (!unit || std::string(unit) == "s"))
        return SimTime(static_cast<int64_t>(intValue()), SIMTIME_S);
    return SimTime(doubleValueInUnit("s"));
}

}  // namespace omnetpp
