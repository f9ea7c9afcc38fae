// Properties, the language's open-ended annotations: @display("p=10,20"),
// @class(Foo), @unit(s), @statistic[delay](source=delay; record=mean,max).
// They are kept generically, as name, optional index and an ordered list of
// keys, each with a list of values; the values before any "key=" belong to
// the default key "". Values are kept as written, except that a value that
// is one string literal is kept unquoted.
#ifndef OMNETPP_NED_NEDPROPERTY_H
#define OMNETPP_NED_NEDPROPERTY_H

#include <string>
#include <utility>
#include <vector>

#include "ned/sourceloc.h"

namespace omnetpp {
namespace ned {

struct Property
{
    std::string name;   // without the '@'
    std::string index;  // the [index], empty if none
    std::vector<std::pair<std::string, std::vector<std::string>>> keys;
    SourceLoc loc;

    // nullptr when the key is absent
    const std::vector<std::string> *values(const std::string& key = "") const;
    // The k-th value of `key`, or "" when there is none
    std::string value(const std::string& key = "", size_t k = 0) const;
    // Adds or replaces the values of every key of `other`: a derived type
    // restating a property overrides it key by key.
    void mergeFrom(const Property& other);
};

using PropertyList = std::vector<Property>;

// The property with this name and index, or nullptr
const Property *findProperty(const PropertyList& list, const std::string& name, const std::string& index = "");

// The text of the @display property ("" when there is none): the display
// string of a module, or of the connections that leave a gate.
std::string displayStringOf(const PropertyList& properties);

// Merges `derived` into `base`: same name and index merge key by key, new ones are appended
void mergeProperties(PropertyList& base, const PropertyList& derived);

}  // namespace ned
}  // namespace omnetpp

#endif
