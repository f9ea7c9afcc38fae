// Module and channel parameters. A parameter holds one typed value (bool,
// integer, double, string) with an optional unit; a volatile parameter is
// evaluated again on every read. Declarations (name, type, unit) are shared
// by every parameter of the same declaration, and so are values: the
// modules of a type mostly get the same values from the same lines, so a
// parameter points to its value, which parameters of one declaration share
// until one of them is changed. A parameter is thus one pointer; its owner
// is found before the component's array of parameters, as a gate's is.
#ifndef OMNETPP_CPAR_H
#define OMNETPP_CPAR_H

#include <cstdint>
#include <memory>
#include <string>

#include "simtime.h"

namespace omnetpp {

class cComponent;

typedef int64_t intpar_t;

class cPar
{
    friend class cComponent;

  public:
    enum Type { BOOL = 'B', DOUBLE = 'D', INT = 'L', STRING = 'S', XML = 'X' };

    class Stored;

    struct Decl
    {
        std::string name;
        Type type = DOUBLE;
        std::string unit;  // empty for none
        bool isVolatile = false;
        int index = 0;  // the parameter's place among its component's parameters

        Decl() = default;
        Decl(Decl&& other) noexcept;
        Decl& operator=(Decl&&) = delete;
        ~Decl();

      private:
        friend class cPar;
        // What the parameters of this declaration share: the value before
        // one is set, and the value first set for the latest of them.
        mutable Stored *unset = nullptr;
        mutable Stored *recent = nullptr;
    };

    // Supplies the value of a volatile parameter each time it is read.
    class Evaluator
    {
      public:
        virtual ~Evaluator() = default;
        virtual void evaluate(cPar& par) = 0;
    };

  private:
    Stored *stored = nullptr;

    const Stored& current() const;
    Stored& ownCopy();
    template<typename Assign, typename Same>
    void store(Assign assign, Same same);
    void refresh() const;
    [[noreturn]] void typeError(const char *wanted) const;

  public:
    cPar() = default;
    cPar(const cPar&) = delete;
    cPar& operator=(const cPar&) = delete;
    ~cPar();

    // In the array cComponent::allocateParams made, at the declaration's index.
    void init(const Decl *declaration, cComponent *ownerComponent);
    const Decl *getDecl() const;
    const char *getName() const { return getDecl()->name.c_str(); }
    const char *getClassName() const { return "omnetpp::cPar"; }
    std::string getFullPath() const;
    cComponent *getOwner() const;
    Type getType() const { return getDecl()->type; }
    static const char *getTypeName(Type type);
    bool isNumeric() const { return getType() == INT || getType() == DOUBLE; }
    bool isVolatile() const { return getDecl()->isVolatile; }
    bool hasValue() const;
    const char *getUnit() const { return getDecl()->unit.empty() ? nullptr : getDecl()->unit.c_str(); }
    void setEvaluator(Evaluator *e);
    // Whether another parameter holds this parameter's value object.
    bool sharesValue() const;

    cPar& setBoolValue(bool b);
    cPar& setIntValue(intpar_t l);
    cPar& setDoubleValue(double d);
    cPar& setStringValue(const char *s);
    cPar& setStringValue(const std::string& s) { return setStringValue(s.c_str()); }

    bool boolValue() const;
    intpar_t intValue() const;
    double doubleValue() const;
    // The value converted from the declared unit to the given one.
    double doubleValueInUnit(const char *targetUnit) const;
    const char *stringValue() const;
    std::string stdstringValue() const;
    // The value as text, with its unit, as a network description would write it.
    std::string str() const;

    operator bool() const { return boolValue(); }
    operator char() const { return static_cast<char>(intValue()); }
    operator unsigned char() const { return static_cast<unsigned char>(intValue()); }
    operator short() const { return static_cast<short>(intValue()); }
    operator unsigned short() const { return static_cast<unsigned short>(intValue()); }
    operator int() const;
    operator unsigned int() const;
    operator long() const { return static_cast<long>(intValue()); }
    operator unsigned long() const { return static_cast<unsigned long>(intValue()); }
    operator long long() const { return intValue(); }
    operator unsigned long long() const { return static_cast<unsigned long long>(intValue()); }
    operator double() const { return doubleValue(); }
    operator long double() const { return doubleValue(); }
    operator float() const { return static_cast<float>(doubleValue()); }
    operator const char *() const { return stringValue(); }
    operator std::string() const { return stdstringValue(); }
    operator SimTime() const;
};

}  // namespace omnetpp

#endif
