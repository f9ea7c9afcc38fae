// The message inspector's data and field editing.
#include "webenv/messageinspector.h"

#include <map>
#include <typeinfo>
#include <vector>

#include "omnetpp/cclassdescriptor.h"
#include "omnetpp/cexception.h"
#include "omnetpp/cgate.h"
#include "omnetpp/cmessage.h"
#include "omnetpp/simutil.h"
#include "webenv/jsonwriter.h"

namespace omnetpp {
namespace webenv {

namespace {
// Base classes' fields come first, so the deepest base whose count still
// covers the field is the one that declares it.
const char *declaringClass(const cClassDescriptor *descriptor, int field)
{
    for (const cClassDescriptor *base = descriptor->getBaseClassDescriptor(); base; base = base->getBaseClassDescriptor()) {
        if (field >= base->getFieldCount())
            break;
        descriptor = base;
    }
    return descriptor->getClassName();
}

// A compound field whose value is a standard container of gates or of
// numbers: its text form need not say what it holds (a return path shows
// as "{, } (size=2)"), so the inspector lists the items, gates by their
// full paths. Other compound fields keep only their text.
void writeItems(const cClassDescriptor *descriptor, cMessage *message, int field, JsonWriter& out)
{
    const char *structName = descriptor->getFieldIsCompound(field) ? descriptor->getFieldStructName(field) : nullptr;
    void *container = structName ? descriptor->getFieldStructValuePointer(message, field, 0) : nullptr;
    if (!container)
        return;
    static const std::string gates = opp_typename(typeid(std::vector<cGate *>));
    static const std::string numberMap = opp_typename(typeid(std::map<int, int>));
    if (structName == gates) {
        out.key("items").beginArray();
        for (const cGate *gate : *static_cast<const std::vector<cGate *> *>(container))
            out.value(gate ? gate->getFullPath() : std::string("nullptr"));
        out.endArray();
    } else if (structName == numberMap) {
        out.key("items").beginArray();
        for (const auto& [key, value] : *static_cast<const std::map<int, int> *>(container))
            out.value(std::to_string(key) + " -> " + std::to_string(value));
        out.endArray();
    }
}

void writeField(const cClassDescriptor *descriptor, cMessage *message, int field, JsonWriter& out)
{
    const char *type = descriptor->getFieldTypeString(field);
    out.beginObject().field("index", field).field("name", descriptor->getFieldName(field));
    out.field("type", type ? type : "").field("value", descriptor->getFieldValueAsString(message, field, 0));
    out.field("editable", descriptor->getFieldIsEditable(field)).field("declaredBy", declaringClass(descriptor, field));
    writeItems(descriptor, message, field, out);
    out.endObject();
}
}  // namespace

std::string inspectMessage(cMessage *message)
{
    JsonWriter out;
    out.beginObject().field("id", message->getId()).field("name", message->getName()).field("className", message->getClassName());
    out.key("fields").beginArray();
    if (const cClassDescriptor *descriptor = cClassDescriptor::getDescriptorFor(message)) {
        for (int field = 0; field < descriptor->getFieldCount(); field++)
            writeField(descriptor, message, field, out);
    }
    out.endArray().endObject();
    return out.str();
}

std::optional<std::string> editMessageField(cMessage *message, int field, const std::string& text)
{
    const cClassDescriptor *descriptor = cClassDescriptor::getDescriptorFor(message);
    if (!descriptor || field < 0 || field >= descriptor->getFieldCount())
        return "no field number " + std::to_string(field) + " in " + message->getClassName();
    std::string name = descriptor->getFieldName(field);
    if (!descriptor->getFieldIsEditable(field))
        return "field " + name + " cannot be edited";
    try {
        if (!descriptor->setFieldValueAsString(message, field, 0, text.c_str()))
            return "field " + name + " does not take \"" + text + "\"";
    }
    catch (const cRuntimeError& e) {
        return e.getMessage();
    }
    return std::nullopt;
}

}  // namespace webenv
}  // namespace omnetpp
