// Selecting message fields for the event log.
#include "envir/messagedetail.h"

#include <cstring>
#include <stdexcept>
#include <typeinfo>

#include "omnetpp/cclassdescriptor.h"
#include "omnetpp/cexception.h"
#include "omnetpp/cmessage.h"
#include "internal/stringutil.h"
#include "config/textutils.h"

namespace omnetpp {
namespace envir {

namespace {

config::PatternMatcher matcherOf(const std::string& text, const std::string& alternative)
{
    try {
        return config::PatternMatcher(text);
    }
    catch (const std::invalid_argument& error) {
        throw cRuntimeError("eventlog-message-detail-pattern: \"%s\": %s", alternative.c_str(), error.what());
    }
}

// The fields numbered below this belong to the kernel's classes, which are
// the base of every message class and the only ones in namespace omnetpp.
int kernelFieldCount(const cClassDescriptor *descriptor)
{
    for (; descriptor; descriptor = descriptor->getBaseClassDescriptor())
        if (std::strncmp(descriptor->getClassName(), "omnetpp::", 9) == 0)
            return descriptor->getFieldCount();
    return 0;
}

// The ':' between class and fields; those of "::" belong to the class name.
size_t fieldSeparator(const std::string& text)
{
    for (size_t colon = text.find(':'); colon != std::string::npos; colon = text.find(':', colon + 2)) {
        if (colon + 1 >= text.size() || text[colon + 1] != ':')
            return colon;
    }
    return std::string::npos;
}

std::string withoutNamespace(const std::string& className)
{
    size_t colons = className.rfind("::");
    return colons == std::string::npos ? className : className.substr(colons + 2);
}

}  // namespace

MessageDetailPattern::MessageDetailPattern(const std::string& text)
{
    for (const std::string& alternative : splitString(text, '|'))
        alternatives.push_back(parseAlternative(config::trim(alternative)));
}

MessageDetailPattern::Alternative MessageDetailPattern::parseAlternative(const std::string& text)
{
    size_t colon = fieldSeparator(text);
    std::string classPattern = config::trim(text.substr(0, colon));
    if (classPattern.empty())
        throw cRuntimeError("eventlog-message-detail-pattern: \"%s\" names no message class", text.c_str());
    Alternative alternative{matcherOf(classPattern, text), {}};
    std::string fields = colon == std::string::npos ? "*" : text.substr(colon + 1);
    for (const std::string& field : splitString(fields, ',')) {
        std::string pattern = config::trim(field);
        if (pattern.empty())
            throw cRuntimeError("eventlog-message-detail-pattern: \"%s\" has an empty field name", text.c_str());
        alternative.fieldPatterns.push_back(matcherOf(pattern, text));
    }
    return alternative;
}

bool MessageDetailPattern::selectsField(const Alternative& alternative, const char *name, bool isKernelField)
{
    for (const config::PatternMatcher& pattern : alternative.fieldPatterns)
        if ((pattern.isLiteral() || !isKernelField) && pattern.matches(name))
            return true;
    return false;
}

MessageDetailPattern::ClassSelection MessageDetailPattern::select(const cMessage *message) const
{
    ClassSelection selection;
    const std::string className = message->getClassName();
    const std::string shortName = withoutNamespace(className);
    for (const Alternative& alternative : alternatives) {
        if (!alternative.classPattern.matches(className) && !alternative.classPattern.matches(shortName))
            continue;
        selection.descriptor = cClassDescriptor::getDescriptorFor(message);
        if (!selection.descriptor)
            return selection;
        const int kernelFields = kernelFieldCount(selection.descriptor);
        for (int field = 0; field < selection.descriptor->getFieldCount(); ++field)
            if (selectsField(alternative, selection.descriptor->getFieldName(field), field < kernelFields))
                selection.fields.push_back(field);
        return selection;
    }
    return selection;
}

const MessageDetailPattern::ClassSelection& MessageDetailPattern::selectionFor(const cMessage *message) const
{
    const std::type_index type(typeid(*message));
    auto found = selections.find(type);
    if (found == selections.end())
        found = selections.emplace(type, select(message)).first;
    return found->second;
}

results::NameValueList MessageDetailPattern::fieldsOf(const cMessage *message) const
{
    const ClassSelection& selection = selectionFor(message);
    results::NameValueList fields;
    // Descriptors take the object as the address of its cObject part.
    void *object = static_cast<cObject *>(const_cast<cMessage *>(message));
    for (int field : selection.fields) {
        const char *name = selection.descriptor->getFieldName(field);
        if (!selection.descriptor->getFieldIsArray(field)) {
            fields.emplace_back(name, selection.descriptor->getFieldValueAsString(object, field, 0));
            continue;
        }
        int size = selection.descriptor->getFieldArraySize(object, field);
        for (int i = 0; i < size; ++i)
            fields.emplace_back(std::string(name) + "[" + std::to_string(i) + "]",
                                selection.descriptor->getFieldValueAsString(object, field, i));
    }
    return fields;
}

}  // namespace envir
}  // namespace omnetpp
