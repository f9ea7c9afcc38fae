// Formatting of configuration errors.
#include "config/configerror.h"

namespace omnetpp::config {

static std::string formatError(const SourceLocation& where, const std::string& message)
{
    if (where.line <= 0)
        return where.file + ": " + message;
    return where.file + ":" + std::to_string(where.line) + ": " + message;
}

ConfigError::ConfigError(const SourceLocation& where, const std::string& message)
    : std::runtime_error(formatError(where, message)), location(where), text(message)
{}

}  // namespace omnetpp::config
