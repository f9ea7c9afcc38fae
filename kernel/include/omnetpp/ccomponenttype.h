// What a network description says about a module or channel type: its name,
// its qualified name, the C++ class that implements it and the display
// strings its gate declarations give the connections that leave them.
// Shared by every component of the type.
#ifndef OMNETPP_CCOMPONENTTYPE_H
#define OMNETPP_CCOMPONENTTYPE_H

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "cdisplaystring.h"

namespace omnetpp {

class cComponentType
{
  private:
    std::string name;
    std::string fullName;
    std::string className;
    std::map<std::string, cDisplayString, std::less<>> gateDisplayStrings;  // by gate name, only the gates that have one

  public:
    cComponentType(const std::string& name, const std::string& fullName, const std::string& className)
        : name(name), fullName(fullName), className(className)
    {}
    const char *getName() const { return name.c_str(); }
    const char *getFullName() const { return fullName.c_str(); }
    const char *getClassName() const { return className.c_str(); }

    void setGateDisplayString(const char *gateName, const char *text) { gateDisplayStrings[gateName].set(text); }
    // None when the gate declaration has no display string.
    const cDisplayString *findGateDisplayString(const char *gateName) const
    {
        auto it = gateDisplayStrings.find(std::string_view(gateName));
        return it == gateDisplayStrings.end() ? nullptr : &it->second;
    }
};

}  // namespace omnetpp

#endif
