// The table of known options. Defaults that depend on the run are written
// with ${...} references and are substituted when a run is activated.
#include "config/optiontable.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace omnetpp::config {

namespace {

using T = OptionType;
constexpr OptionScope G = OptionScope::Global;
constexpr OptionScope O = OptionScope::PerObject;
const std::nullopt_t none = std::nullopt;
// The last field, true, marks options of which only the default is built.

const std::vector<OptionInfo>& optionTable()
{
    static const std::vector<OptionInfo> table = {
        {"network", T::String, G, none},
        {"description", T::String, G, none},
        {"extends", T::ConfigNames, G, none},
        {"constraint", T::Expression, G, none},
        {"sim-time-limit", T::Time, G, none},
        {"cpu-time-limit", T::Time, G, none},
        {"real-time-limit", T::Time, G, none},
        {"warmup-period", T::Time, G, none},
        {"num-rngs", T::Int, G, std::string("1")},
        {"seed-set", T::Int, G, std::string("${runnumber}")},
        {"seed-%-mt", T::Int, G, none},
        {"repeat", T::Int, G, std::string("1")},
        {"result-dir", T::Filename, G, std::string("results")},
        {"output-scalar-file", T::Filename, G, std::string("${resultdir}/${configname}-${iterationvarsf}#${repetition}.sca")},
        {"output-vector-file", T::Filename, G, std::string("${resultdir}/${configname}-${iterationvarsf}#${repetition}.vec")},
        {"output-scalar-file-append", T::Bool, G, std::string("false")},
        {"output-scalar-precision", T::Int, G, std::string("14"), true},
        {"output-vector-precision", T::Int, G, std::string("14"), true},
        {"record-eventlog", T::Bool, G, std::string("false")},
        {"eventlog-file", T::Filename, G, std::string("${resultdir}/${configname}-${iterationvarsf}#${repetition}.elog")},
        {"eventlog-message-detail-pattern", T::String, G, none},
        {"experiment-label", T::String, G, std::string("${configname}")},
        {"measurement-label", T::String, G, std::string("${iterationvars}")},
        {"replication-label", T::String, G, std::string("#${repetition}")},
        {"user-interface", T::String, G, none},
        {"warnings", T::Bool, G, std::string("true"), true},
        {"debug-on-errors", T::Bool, G, std::string("false"), true},
        {"print-undisposed", T::Bool, G, std::string("true")},
        {"fingerprint", T::String, G, none},
        {"fingerprint-ingredients", T::String, G, std::string("tplx")},
        {"ned-path", T::Filename, G, none},
        {"cmdenv-express-mode", T::Bool, G, std::string("true")},
        {"cmdenv-event-banners", T::Bool, G, std::string("true")},
        {"cmdenv-event-banner-details", T::Bool, G, std::string("false"), true},
        {"cmdenv-status-frequency", T::Time, G, std::string("2s")},
        {"cmdenv-performance-display", T::Bool, G, std::string("true")},
        {"cmdenv-redirect-output", T::Bool, G, std::string("false")},
        {"cmdenv-output-file", T::Filename, G, std::string("${resultdir}/${configname}-${iterationvarsf}#${repetition}.out")},
        {"cmdenv-autoflush", T::Bool, G, std::string("false"), true},
        {"cmdenv-interactive", T::Bool, G, std::string("false"), true},
        {"cmdenv-log-prefix", T::String, G, none},
        {"cmdenv-config-name", T::String, G, none},
        {"cmdenv-runs-to-execute", T::String, G, none},
        {"parallel-simulation", T::Bool, G, std::string("false")},
        {"parsim-communications-class", T::String, G, std::string("cMPICommunications")},
        {"parsim-synchronization-class", T::String, G, std::string("cNullMessageProtocol")},
        {"parsim-nullmessageprotocol-lookahead-class", T::String, G, std::string("cLinkDelayLookahead"), true},
        {"parsim-nullmessageprotocol-laziness", T::Double, G, std::string("0.5")},
        {"parsim-num-partitions", T::Int, G, none},
        // Accepted so that ini files carry over; a parallel run says they have no effect here.
        {"parsim-debug", T::Bool, G, std::string("true")},
        {"parsim-mpicommunications-mpibuffer", T::Int, G, none},
        {"parsim-idealsimulationprotocol-tablefile", T::Filename, G, none},
        {"parsim-filecommunications-prefix", T::String, G, none},
        {"parsim-filecommunications-read-prefix", T::String, G, none},
        {"parsim-filecommunications-preserve-read", T::Bool, G, none},
        {"parsim-namedpipecommunications-prefix", T::String, G, none},
        {"webenv-port", T::Int, G, none},
        {"webenv-address", T::String, G, none},
        {"rng-%", T::Int, O, none},
        {"scalar-recording", T::Bool, O, std::string("true")},
        {"vector-recording", T::Bool, O, std::string("true")},
        {"vector-recording-intervals", T::TimeIntervals, O, none},
        {"result-recording-modes", T::StringList, O, std::string("default")},
        {"statistic-recording", T::Bool, O, std::string("true")},
        {"param-record-as-scalar", T::Bool, O, std::string("false")},
        {"cmdenv-log-level", T::LogLevel, O, std::string("trace")},
        {"partition-id", T::Int, O, none},
    };
    return table;
}

// "seed-12-mt" matches "seed-%-mt": the '%' stands for one or more digits.
bool nameMatches(std::string_view templ, std::string_view name)
{
    size_t hole = templ.find('%');
    if (hole == std::string_view::npos)
        return templ == name;
    std::string_view head = templ.substr(0, hole);
    std::string_view tail = templ.substr(hole + 1);
    if (name.size() <= head.size() + tail.size() || name.substr(0, head.size()) != head || name.substr(name.size() - tail.size()) != tail)
        return false;
    std::string_view digits = name.substr(head.size(), name.size() - head.size() - tail.size());
    return std::all_of(digits.begin(), digits.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

const OptionInfo *findOption(std::string_view name)
{
    for (const OptionInfo& option : optionTable())
        if (nameMatches(option.name, name))
            return &option;
    return nullptr;
}

const char *optionTypeName(OptionType type)
{
    switch (type) {
        case T::Bool: return "bool";
        case T::Int: return "int";
        case T::Double: return "double";
        case T::Time: return "time";
        case T::String: return "string";
        case T::Filename: return "file name";
        case T::StringList: return "string list";
        case T::LogLevel: return "log level";
        case T::Expression: return "expression";
        case T::ConfigNames: return "config names";
        case T::TimeIntervals: return "time intervals";
    }
    return "?";
}

}  // namespace omnetpp::config
