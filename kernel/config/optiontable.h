// The configuration options this system knows, with the type of their value
// and their default. A key that names no known option is a mistake in the
// user's ini file (often a typo), so it is reported rather than ignored.
#ifndef OMNETPP_CONFIG_OPTIONTABLE_H
#define OMNETPP_CONFIG_OPTIONTABLE_H

#include <optional>
#include <string>
#include <string_view>

namespace omnetpp::config {

enum class OptionType {
    Bool,
    Int,
    Double,
    Time,    // a number with a time unit, e.g. 100s or 2.5min
    String,  // quoted or bare text
    Filename,
    StringList,  // comma-separated
    LogLevel,
    Expression,     // text that is evaluated later
    ConfigNames,    // comma-separated config names (extends)
    TimeIntervals,  // comma-separated "from..to" times, either end open
};

enum class OptionScope {
    Global,     // written without an object path: `sim-time-limit = 10s`
    PerObject,  // written after an object path: `**.rng-0 = 1`
};

struct OptionInfo
{
    std::string name;  // numbered options hold '%' where the number goes
    OptionType type;
    OptionScope scope;
    std::optional<std::string> defaultValue;  // may hold ${...} references
    // The option is known, but only its default behaviour is built: any other
    // value is refused as not supported rather than silently ignored.
    bool onlyDefaultSupported = false;
};

// Finds an option by name; "rng-3" finds the "rng-%" entry. Null if unknown.
const OptionInfo *findOption(std::string_view name);

const char *optionTypeName(OptionType type);

}  // namespace omnetpp::config

#endif
