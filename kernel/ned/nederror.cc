// Formatting of located errors.
#include "ned/nederror.h"

#include "internal/objectlabel.h"

namespace omnetpp {
namespace ned {

NedError::NedError(const SourceLoc& where, const std::string& message)
    : std::runtime_error(where.str() + ": " + message), loc(where), msg(message)
{}

NedError::NedError(const std::string& message) : std::runtime_error(message), msg(message) {}

NedError::NedError(const SourceLoc& where, const cObject *about, const std::string& message)
    : NedError(where, internal::objectLabel(about) + ": " + message)
{}

NedError::NedError(const cObject *about, const std::string& message) : NedError(internal::objectLabel(about) + ": " + message) {}

NedError NedError::withLocation(const SourceLoc& where) const
{
    if (hasLocation())
        return *this;
    return NedError(where, msg);
}

}  // namespace ned
}  // namespace omnetpp
