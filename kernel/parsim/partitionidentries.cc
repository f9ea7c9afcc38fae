// partition-id entries decided by pattern parts matched once.
#include "parsim/partitionidentries.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

#include "config/optionvalues.h"
#include "config/runconfiguration.h"

namespace omnetpp {
namespace parsim {

namespace {

// Answers which partition-id the configuration gives a module, or a whole vector of modules,
// without matching every pattern against every path. The constructor splits each pattern into a
// parent part and a last part and classifies the last part. startGroup then narrows the entries to
// those that can match one parent and name, and partitionIdOf and vectorRuns take the first of
// these candidates that covers an index. The entries stay in look-up order throughout, as the
// first match decides. Just one group is remembered, so look-ups are cheap when modules of the
// same vector follow each other.
const char *const kOption = "partition-id";

// Wildcards, brackets, braces, dots and hyphens are not name characters, so text that passes as a
// plain name can be compared as a string instead of matched as a pattern.
bool isNameChar(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

bool isPlainName(std::string_view text) { return !text.empty() && std::all_of(text.begin(), text.end(), isNameChar); }

// True for an empty text as well; numberOf refuses that case itself.
bool allDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A decimal number that fits comfortably in a long long; nullopt otherwise.
std::optional<long long> numberOf(std::string_view digits)
{
    long long value = 0;
    // Leading zeros do not count towards the limit of 18 digits. Any number of 18 digits is below
    // the largest long long (about 9.2e18), so the conversion below cannot overflow. For "000" no
    // significant digit is found and the value is 0.
    std::size_t significant = digits.find_first_not_of('0');
    if (digits.empty() || !allDigits(digits) || (significant != std::string_view::npos && digits.size() - significant > 18))
        return std::nullopt;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

// "[*]", "[n]" or "[a..b]" with either end open: the indices [low, high] it
// stands for, as the pattern matcher reads them ("[n]" is the literal text,
// so a number with a leading zero matches no index).
bool indicesOf(std::string_view indices, long long& low, long long& high)
{
    if (indices == "*") {
        low = 0;
        high = std::numeric_limits<long long>::max();
        return true;
    }
    std::size_t dots = indices.find("..");
    if (dots == std::string_view::npos) {
        std::optional<long long> n = numberOf(indices);
        // "[0]" is an index, "[07]" is not. Returning false makes the constructor treat the last
        // part as a general pattern, so the entry is kept.
        if (!n || (indices.size() > 1 && indices[0] == '0'))
            return false;
        low = high = *n;
        return true;
    }
    std::string_view first = indices.substr(0, dots), last = indices.substr(dots + 2);
    // An open end takes the limit of its side: "3.." gives 3 to the largest long long, "..5" gives
    // 0 to 5. Ends in reverse order, such as "5..3", are accepted and give a range that contains
    // no index.
    std::optional<long long> from = first.empty() ? 0 : numberOf(first);
    std::optional<long long> to = last.empty() ? std::numeric_limits<long long>::max() : numberOf(last);
    if (!from || !to)
        return false;
    low = *from;
    high = *to;
    return true;
}

}  // namespace

PartitionIdEntries::PartitionIdEntries(const config::RunConfiguration& runConfiguration) : run(runConfiguration)
{
    // The two lists run in parallel: values[e] belongs to patterns[e]. The entries keep pointers
    // to the matchers, so the run configuration has to outlive this object.
    std::vector<const config::PatternMatcher *> patterns = run.objectPatterns(kOption);
    std::vector<std::string> values = run.objectValues(kOption);
    for (std::size_t e = 0; e < patterns.size(); ++e) {
        Entry entry;
        entry.whole = patterns[e];
        entry.value = config::parseInt(values[e]);
        const std::string& text = entry.whole->pattern();
        std::size_t separator = config::lastPartSeparator(text);
        if (separator != std::string::npos) {
            try {
                std::string parentPart = text.substr(0, separator);
                std::string_view last = std::string_view(text).substr(separator + 1);
                std::size_t open = last.find('[');
                if (isPlainName(last)) {
                    entry.lastPart = LastPart::Name;
                    entry.name = last;
                } else if (open != std::string_view::npos && last.back() == ']' && isPlainName(last.substr(0, open)) &&
                           indicesOf(last.substr(open + 1, last.size() - open - 2), entry.low, entry.high)) {
                    entry.lastPart = LastPart::Indices;
                    entry.name = last.substr(0, open);
                } else {
                    entry.lastPattern.emplace(last);
                    entry.lastPart = LastPart::NamePattern;
                }
                // A parent part of "**" matches every parent path, so no matcher is built for it
                // and startGroup skips the comparison.
                entry.anyParent = parentPart == "**";
                if (!entry.anyParent)
                    entry.parentPattern.emplace(parentPart);
            }
            catch (const std::invalid_argument&) {
                // A part that is no pattern of its own: the whole path is matched.
                entry.lastPart = LastPart::NotSplit;
            }
        }
        entries.push_back(std::move(entry));
    }
}

// Replaces the remembered group. Candidates are indices into entries, in ascending order, which
// keeps the look-up order.
void PartitionIdEntries::startGroup(std::string_view parentPath, std::string_view name, bool inVector)
{
    group = Group{std::string(parentPath), std::string(name), inVector, {}};
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const Entry& entry = entries[e];
        // An entry that is not split has no parent part to test, so it stays a candidate for every
        // group and is matched against the full path later.
        if (entry.lastPart != LastPart::NotSplit && !entry.anyParent && !entry.parentPattern->matches(parentPath))
            continue;
        bool everyModule = false;
        switch (entry.lastPart) {
            case LastPart::Name:
                // The continue goes on with the next entry, not just out of the switch. A plain
                // name does not cover vector elements: "**.cse" answers for cse but not for
                // cse[3].
                if (inVector || entry.name != name)
                    continue;
                everyModule = true;
                break;
            case LastPart::Indices:
                if (!inVector || entry.name != name)
                    continue;
                // True for "[*]" and for ranges open at the top that start at 0, such as "[0..]".
                everyModule = entry.low == 0 && entry.high == std::numeric_limits<long long>::max();
                break;
            case LastPart::NamePattern:
            case LastPart::NotSplit: break;
        }
        group->candidates.push_back(e);
        if (everyModule)
            break;  // the entries after it never answer for this group
    }
}

// Only for candidates of the current group: the parent part, and the name where it is plain, were
// settled by startGroup and are not tested again here.
bool PartitionIdEntries::matches(const Entry& entry, long long index, std::string_view lastComponent, const std::string& fullPath) const
{
    switch (entry.lastPart) {
        case LastPart::Name: return true;  // startGroup kept it for its name
        case LastPart::Indices: return index >= entry.low && index <= entry.high;
        case LastPart::NamePattern: return entry.lastPattern->matches(lastComponent);
        case LastPart::NotSplit: break;
    }
    return entry.whole->matches(fullPath);
}

std::optional<long long> PartitionIdEntries::partitionIdOf(const std::string& fullPath)
{
    std::size_t dot = fullPath.rfind('.');
    // A path without a dot has no parent to group by, so it is looked up directly.
    if (dot == std::string::npos || entries.empty())
        return run.getObjectInt(fullPath, kOption);
    std::string_view parentPath = std::string_view(fullPath).substr(0, dot);
    std::string_view lastComponent = std::string_view(fullPath).substr(dot + 1);
    std::string_view name = lastComponent;
    // -1 stands for a module outside a vector. numberOf never yields a negative number, so the
    // sign alone tells the two cases apart afterwards.
    long long index = -1;
    std::size_t open = lastComponent.find('[');
    if (open != std::string_view::npos) {
        std::optional<long long> number = lastComponent.back() == ']'
                                              ? numberOf(lastComponent.substr(open + 1, lastComponent.size() - open - 2))
                                              : std::nullopt;
        if (!number)
            return run.getObjectInt(fullPath, kOption);
        name = lastComponent.substr(0, open);
        index = *number;
    }
    bool inVector = index >= 0;
    // cse and cse[0] under the same parent are different groups, because different entries can
    // match them; hence inVector is part of the comparison.
    if (!group || group->parentPath != parentPath || group->name != name || group->inVector != inVector)
        startGroup(parentPath, name, inVector);
    for (std::size_t e : group->candidates)
        if (matches(entries[e], index, lastComponent, fullPath))
            return entries[e].value;
    // No candidate covers the module, so the configuration gives the answer for the full path.
    return run.getObjectInt(fullPath, kOption);
}

// Each candidate entry covers one range of indices, and the first that
// covers an index answers for it; between the ends of the ranges the same
// entry answers, so the vector splits at those ends. Indices no entry
// covers stay without a value (the configuration has none for them, and
// the look-up by path says so with the module's path).
std::vector<PartitionIdEntries::IndexRun> PartitionIdEntries::vectorRuns(std::string_view parentPath, std::string_view name, long long size)
{
    if (size <= 0)
        return {};
    if (!group || group->parentPath != parentPath || group->name != name || !group->inVector)
        startGroup(parentPath, name, true);
    std::vector<long long> ends{0};
    for (std::size_t e : group->candidates) {
        const Entry& entry = entries[e];
        // Where such an entry ends cannot be told from numbers, so the whole vector becomes one
        // run without a value and each element is asked by its path.
        if (entry.lastPart != LastPart::Indices)
            return {IndexRun{0, std::nullopt}};
        if (entry.low > entry.high || entry.low >= size)
            continue;
        ends.push_back(entry.low);
        // Without this test an open range would add 1 to the largest long long and overflow; an
        // end beyond the vector would not split it anyway.
        if (entry.high < size - 1)
            ends.push_back(entry.high + 1);
    }
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    std::vector<IndexRun> runs;
    // With [20..29] giving 1, then [*] giving 0, and size 40, the ends are 0, 20 and 30. Asking at
    // each of them yields the runs 0 with value 0, 20 with value 1 and 30 with value 0.
    for (long long first : ends) {
        std::optional<long long> value;
        for (std::size_t e : group->candidates)
            if (entries[e].low <= first && first <= entries[e].high) {
                value = entries[e].value;
                break;
            }
        // Neighbouring stretches with equal values, or both without one, are joined, so a new run
        // starts only where the answer changes.
        if (runs.empty() || runs.back().value != value)
            runs.push_back(IndexRun{first, value});
    }
    return runs;
}

}  // namespace parsim
}  // namespace omnetpp
