// The one error type of the configuration reader. Every problem with an ini
// file or a command-line option is reported through it, carrying the place
// (file and line) so that the user can go straight to the offending text.
#ifndef OMNETPP_CONFIG_CONFIGERROR_H
#define OMNETPP_CONFIG_CONFIGERROR_H

#include <stdexcept>
#include <string>

namespace omnetpp::config {

// Where a configuration entry came from. Line 0 means "no particular line",
// as for a whole file or for an option given on the command line.
struct SourceLocation
{
    std::string file;
    int line = 0;
};

// Reads as "file:line: message", or "file: message" when there is no line.
class ConfigError : public std::runtime_error
{
  public:
    ConfigError(const SourceLocation& where, const std::string& message);

    const SourceLocation& where() const { return location; }
    const std::string& message() const { return text; }

  private:
    SourceLocation location;
    std::string text;
};

// The pseudo file name under which command-line options are reported.
inline const char *const COMMAND_LINE = "command line";

}  // namespace omnetpp::config

#endif
