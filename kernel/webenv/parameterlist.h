// A component's parameters as its inspector lists them, modules and
// channels alike.
#ifndef OMNETPP_WEBENV_PARAMETERLIST_H
#define OMNETPP_WEBENV_PARAMETERLIST_H

namespace omnetpp {

class cComponent;

namespace webenv {

class JsonWriter;

// "parameters": [{name, value}], each value as the parameter writes itself.
void writeParameters(cComponent *component, JsonWriter& out);

}  // namespace webenv
}  // namespace omnetpp

#endif
