// Parsing and application of run filters.
#include "config/runfilter.h"

#include "config/configerror.h"
#include "config/textutils.h"

#include <algorithm>
#include <cctype>

namespace omnetpp::config {

static int parseRunNumber(const std::string& text, const std::string& filter)
{
    bool digits = !text.empty() && text.size() < 10 &&
                  std::all_of(text.begin(), text.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
    if (!digits)
        throw ConfigError({COMMAND_LINE, 0}, "invalid run filter \"" + filter + "\": \"" + text + "\" is not a run number");
    return std::stoi(text);
}

RunFilter::RunFilter(const std::string& filterText) : text(filterText)
{
    if (trim(text).empty())
        throw ConfigError({COMMAND_LINE, 0}, "empty run filter");
    for (const std::string& item : splitOutsideQuotes(text, ',')) {
        size_t dots = item.find("..");
        if (dots == std::string::npos) {
            int run = parseRunNumber(item, text);
            ranges.push_back(Range{run, run, run});
            continue;
        }
        std::string low = trim(item.substr(0, dots));
        std::string high = trim(item.substr(dots + 2));
        Range range{low.empty() ? 0 : parseRunNumber(low, text), high.empty() ? -1 : parseRunNumber(high, text), -1};
        range.named = !high.empty() ? range.last : low.empty() ? -1 : range.first;
        if (range.last != -1 && range.last < range.first)
            throw ConfigError({COMMAND_LINE, 0}, "invalid run filter \"" + text + "\": range \"" + item + "\" is empty");
        ranges.push_back(range);
    }
}

bool RunFilter::contains(int runNumber) const
{
    return std::any_of(ranges.begin(), ranges.end(),
                       [runNumber](const Range& r) { return runNumber >= r.first && (r.last == -1 || runNumber <= r.last); });
}

std::vector<int> RunFilter::select(int runCount) const
{
    for (const Range& r : ranges) {
        if (r.named >= runCount)
            throw ConfigError({COMMAND_LINE, 0}, "run number " + std::to_string(r.named) + " in \"" + text +
                                                     "\" is out of range, the config has " + std::to_string(runCount) + " runs");
    }
    std::vector<int> selected;
    for (int run = 0; run < runCount; ++run)
        if (contains(run))
            selected.push_back(run);
    return selected;
}

}  // namespace omnetpp::config
