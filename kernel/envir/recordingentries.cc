// Recording options answered by pattern parts matched once.
#include "envir/recordingentries.h"

#include <stdexcept>

namespace omnetpp {
namespace envir {

RecordingEntries::RecordingEntries(const config::RunConfiguration& run)
{
    for (std::size_t k = 0; k < kOptions.size(); ++k) {
        firstEntry[k] = entries.size();
        for (const config::PatternMatcher *pattern : run.objectPatterns(kOptions[k])) {
            Entry entry;
            entry.whole = pattern;
            const std::string& text = pattern->pattern();
            std::size_t separator = config::lastPartSeparator(text);
            if (text == "**") {  // every object, as "**.**" would be
                entry.namePattern.emplace("**");
                entry.anyModule = true;
                entry.splits = true;
            } else if (separator != std::string::npos) {
                try {
                    std::string modulePart = text.substr(0, separator);
                    entry.namePattern.emplace(text.substr(separator + 1));
                    entry.anyModule = modulePart == "**";
                    if (!entry.anyModule)
                        entry.modulePattern.emplace(modulePart);
                    entry.splits = true;
                }
                catch (const std::invalid_argument&) {
                    // A part that is no pattern of its own: the whole path is matched.
                }
            }
            entries.push_back(std::move(entry));
        }
    }
    firstEntry[kOptions.size()] = entries.size();
    moduleMatches.assign(entries.size(), -1);
}

void RecordingEntries::startModule() { moduleMatches.assign(entries.size(), -1); }

const std::vector<RecordingEntries::Verdict>& RecordingEntries::verdictsFor(const StatisticDeclaration& statistic)
{
    auto known = verdicts.find(&statistic);
    if (known != verdicts.end())
        return known->second;
    std::vector<Verdict> found;
    for (const Entry& entry : entries) {
        if (!entry.splits)
            found.push_back(Verdict::ByPath);
        else if (!entry.namePattern->matches(statistic.name))
            found.push_back(Verdict::Never);
        else
            found.push_back(entry.anyModule ? Verdict::Always : Verdict::ByModule);
    }
    return verdicts.emplace(&statistic, std::move(found)).first->second;
}

bool RecordingEntries::matchesModule(std::size_t entry, LazyModulePath& modulePath)
{
    if (moduleMatches[entry] < 0)
        moduleMatches[entry] = entries[entry].modulePattern->matches(modulePath.text()) ? 1 : 0;
    return moduleMatches[entry] == 1;
}

RecordingEntries::Choice RecordingEntries::choiceFor(const StatisticDeclaration& statistic, LazyModulePath& modulePath)
{
    Choice choice;
    choice.fill(-1);
    if (entries.empty())
        return choice;
    const std::vector<Verdict>& verdictOf = verdictsFor(statistic);
    std::string objectPath;  // made only for a pattern that needs the whole path
    for (std::size_t k = 0; k < kOptions.size(); ++k) {
        for (std::size_t e = firstEntry[k]; e < firstEntry[k + 1]; ++e) {
            bool matches = false;
            switch (verdictOf[e]) {
                case Verdict::Never: break;
                case Verdict::Always: matches = true; break;
                case Verdict::ByModule: matches = matchesModule(e, modulePath); break;
                case Verdict::ByPath:
                    if (objectPath.empty())
                        objectPath = modulePath.text() + "." + statistic.name;
                    matches = entries[e].whole->matches(objectPath);
                    break;
            }
            if (matches) {
                choice[k] = static_cast<int>(e - firstEntry[k]);
                break;
            }
        }
    }
    return choice;
}

}  // namespace envir
}  // namespace omnetpp
