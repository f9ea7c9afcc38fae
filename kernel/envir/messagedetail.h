// Which message fields the event log adds to message records, from the
// eventlog-message-detail-pattern option: alternatives separated by '|',
// each a class name pattern, ':' and a comma-separated list of field name
// patterns, e.g. "*:kind,hopCount" or "discoveryMessage:*|AEMessage:URI*".
// A class pattern matches the class name with or without its namespace;
// one without a field list selects every field. Field values are read
// through the message's class descriptor.
//
// Wildcard field patterns select only the fields of model classes: the
// kernel's own fields (id, name, kind, ...) are in the record already, and
// "*" would otherwise repeat them on every line. They can still be named.
#ifndef OMNETPP_ENVIR_MESSAGEDETAIL_H
#define OMNETPP_ENVIR_MESSAGEDETAIL_H

#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "results/attributes.h"
#include "config/patternmatcher.h"

namespace omnetpp {

class cClassDescriptor;
class cMessage;

namespace envir {

class MessageDetailPattern
{
  public:
    // Throws cRuntimeError for a malformed pattern.
    explicit MessageDetailPattern(const std::string& text);

    // "name value" pairs of the selected fields, array elements as
    // "name[i]"; empty for a message of a class no alternative selects.
    results::NameValueList fieldsOf(const cMessage *message) const;

  private:
    struct Alternative
    {
        config::PatternMatcher classPattern;
        std::vector<config::PatternMatcher> fieldPatterns;
    };
    struct ClassSelection
    {
        const cClassDescriptor *descriptor = nullptr;
        std::vector<int> fields;
    };

    static Alternative parseAlternative(const std::string& text);
    const ClassSelection& selectionFor(const cMessage *message) const;
    ClassSelection select(const cMessage *message) const;
    static bool selectsField(const Alternative& alternative, const char *name, bool isKernelField);

    std::vector<Alternative> alternatives;
    // Fields chosen per class, since every message record asks again.
    mutable std::unordered_map<std::type_index, ClassSelection> selections;
};

}  // namespace envir
}  // namespace omnetpp

#endif
