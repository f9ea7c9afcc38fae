// Formatting of error texts and capture of the module in which they arose.
#include "omnetpp/cexception.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "internal/contextinfo.h"
#include "internal/objectlabel.h"
#include "omnetpp/ccomponent.h"

namespace omnetpp {

namespace {
std::string vformat(const char *format, va_list args)
{
    if (!format)
        return std::string();
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length < 0)
        return format;
    std::vector<char> buffer(length + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), length);
}
}  // namespace

// An error about an object other than the module in context names it first,
// a channel always (a channel is never the context module):
// "(omnetpp::cDelayChannel)Net.a.out.channel: Negative delay -0.001"
std::string cException::aboutObject(const cObject *where, const std::string& text) const
{
    if (!where)
        return text;
    std::string path = where->getFullPath();
    auto component = dynamic_cast<const cComponent *>(where);
    if (component && component->isModule() && path == contextPath)
        return text;
    return internal::objectLabel(where) + ": " + text;
}

cException::cException() { storeContext(); }

cException::cException(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    msg = vformat(format, args);
    va_end(args);
    storeContext();
}

cException::cException(const cObject *where, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    storeContext();
    msg = aboutObject(where, text);
}

void cException::storeContext()
{
    internal::ContextInfo info = internal::currentContext();
    contextModuleId = info.moduleId;
    contextPath = info.fullPath;
    contextClassName = info.className;
}

std::string cException::getFormattedMessage() const
{
    if (!hasContext())
        return msg;
    return msg + " -- in module (" + contextClassName + ") " + contextPath + " (id=" + std::to_string(contextModuleId) + ")";
}

cRuntimeError::cRuntimeError(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    msg = vformat(format, args);
    va_end(args);
}

cRuntimeError::cRuntimeError(const cObject *where, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = vformat(format, args);
    va_end(args);
    msg = aboutObject(where, text);
}

}  // namespace omnetpp
