// What the page shows of one message and how it edits it: every field the
// message's class descriptor lists, those of the base classes first, read
// and set as text through the descriptor.
#ifndef OMNETPP_WEBENV_MESSAGEINSPECTOR_H
#define OMNETPP_WEBENV_MESSAGEINSPECTOR_H

#include <optional>
#include <string>

namespace omnetpp {

class cMessage;

namespace webenv {

// {id, name, className, fields: [{index, name, type, value, editable,
// declaredBy}]}; declaredBy names the class whose descriptor adds the field.
std::string inspectMessage(cMessage *message);

// Sets field number `field` from `text`; the reason when the field does
// not exist, is not editable or does not take the text.
std::optional<std::string> editMessageField(cMessage *message, int field, const std::string& text);

}  // namespace webenv
}  // namespace omnetpp

#endif
