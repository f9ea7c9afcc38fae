// Selecting and naming recording modes.
#include "envir/recordingmodes.h"

#include <algorithm>

#include "omnetpp/cexception.h"
#include "config/textutils.h"

namespace omnetpp {
namespace envir {

namespace {

struct DeclaredMode
{
    std::string name;
    bool optional;
};

std::vector<DeclaredMode> declaredModes(const std::vector<std::string>& declared)
{
    std::vector<DeclaredMode> modes;
    for (const std::string& item : declared) {
        std::string name = config::trim(item);
        bool optional = !name.empty() && name.back() == '?';
        if (optional)
            name.pop_back();
        if (!name.empty())
            modes.push_back({name, optional});
    }
    return modes;
}

void addOnce(std::vector<std::string>& names, const std::string& name)
{
    if (std::find(names.begin(), names.end(), name) == names.end())
        names.push_back(name);
}

void addDeclared(std::vector<std::string>& names, const std::vector<DeclaredMode>& declared, bool withOptional)
{
    for (const DeclaredMode& mode : declared)
        if (withOptional || !mode.optional)
            addOnce(names, mode.name);
}

}  // namespace

// Items apply left to right. A list that starts by adding (+mode) or
// removing (-mode) adjusts the declared defaults; "-" alone records nothing.
std::vector<std::string> selectRecordingModes(const std::vector<std::string>& declared, const std::vector<std::string>& requested)
{
    const std::vector<DeclaredMode> modes = declaredModes(declared);
    std::vector<std::string> selected;
    bool first = true;
    for (const std::string& item : requested) {
        std::string name = config::trim(item);
        if (name.empty())
            continue;
        bool adjusts = name[0] == '+' || (name[0] == '-' && name != "-");
        if (first && adjusts)
            addDeclared(selected, modes, false);
        first = false;
        if (name == "-")
            selected.clear();
        else if (name[0] == '-')
            selected.erase(std::remove(selected.begin(), selected.end(), name.substr(1)), selected.end());
        else if (name == "default" || name == "all")
            addDeclared(selected, modes, name == "all");
        else
            addOnce(selected, name[0] == '+' ? name.substr(1) : name);
    }
    return selected;
}

bool RecordingModes::operator==(const RecordingModes& other) const
{
    return scalars == other.scalars && stats == other.stats && histogram == other.histogram && timeAverage == other.timeAverage &&
           vector == other.vector && vectorIntervals == other.vectorIntervals;
}

RecordingModes parseRecordingModes(const std::vector<std::string>& names, const std::string& where)
{
    RecordingModes modes;
    for (const std::string& name : names) {
        if (std::optional<results::ScalarRecordingMode> scalar = results::parseScalarRecordingMode(name))
            modes.scalars.push_back(*scalar);
        else if (name == "stats")
            modes.stats = true;
        else if (name == "histogram")
            modes.histogram = true;
        else if (name == "timeavg")
            modes.timeAverage = true;
        else if (name == "vector")
            modes.vector = true;
        else
            throw cRuntimeError("%s: unknown recording mode \"%s\" (known: count, sum, min, max, mean, last, "
                                "stats, histogram, timeavg, vector; result filters are not supported)",
                                where.c_str(), name.c_str());
    }
    return modes;
}

}  // namespace envir
}  // namespace omnetpp
