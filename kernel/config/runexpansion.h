// The runs of one config: the cross product of its iteration variables,
// times `repeat`, less the combinations its `constraint` rejects, numbered
// from 0 after the rejection.
//
// Loop order: the variables nest in the order in which they first appear
// in the config's entries taken in lookup order (command line, the config,
// its bases, General), the first one being the outermost loop; the
// repetition is the innermost loop. So with ${x=1,2} then ${y=a,b} and
// repeat = 2, the runs are x1/ya/#0, x1/ya/#1, x1/yb/#0, ... x2/yb/#1.
//
// A variable defined in a base config keeps iterating when a derived config
// gives its key another value: variables come from every entry of the
// lookup order, also the ones that a nearer entry of the same key hides.
#ifndef OMNETPP_CONFIG_RUNEXPANSION_H
#define OMNETPP_CONFIG_RUNEXPANSION_H

#include "config/inidocument.h"
#include "config/iterationsyntax.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace omnetpp::config {

struct IterationVariable
{
    std::string name;  // unnamed variables are numbered "0", "1", ..., in the order they appear
    std::vector<std::string> values;
    SourceLocation where;
};

struct RunInfo
{
    int runNumber = 0;
    int repetition = 0;
    std::vector<std::pair<std::string, std::string>> variables;  // in loop order

    std::string iterationVars() const;          // "$x=1, $n=10"
    std::string iterationVarsForFiles() const;  // "x=1,n=10-" ("x=1,3-" with an unnamed one), or
    std::string describe() const;               // "$x=1, $n=10, $repetition=0"
};

class RunExpansion
{
  public:
    // `entries` are the config's effective entries in lookup order, `hidden`
    // the entries of the lookup order that a nearer one of the same key hides,
    // each with the position in `entries` that it would take. Throws
    // ConfigError at the offending entry.
    explicit RunExpansion(std::vector<IniEntry> entries, std::vector<std::pair<size_t, IniEntry>> hidden = {});

    const std::vector<IniEntry>& entries() const { return effectiveEntries; }
    const std::vector<IterationVariable>& variables() const { return iterationVariables; }
    const std::vector<RunInfo>& runs() const { return expandedRuns; }

    // The value of entry `index` with every ${...} replaced: definitions by
    // the run's value of their variable, references through `resolve`
    // (which gets the referenced name and throws if it cannot help).
    std::string substitute(size_t index, const RunInfo& run, const std::function<std::string(const std::string&)>& resolve) const;

  private:
    struct EntryTerms
    {
        std::vector<IterationTerm> terms;
        std::vector<std::string> names;  // variable each term defines or refers to
    };

    void collectVariables(const std::vector<std::pair<size_t, IniEntry>>& hidden);
    void defineVariables(const IniEntry& entry, const EntryTerms& parsed, bool effective);
    EntryTerms parseTerms(const IniEntry& entry, int& unnamed) const;
    void checkReferences() const;
    void enumerateRuns();
    int repeatCount() const;
    const IniEntry *findEntry(const std::string& key) const;

    std::vector<IniEntry> effectiveEntries;
    std::vector<EntryTerms> terms;
    std::vector<IterationVariable> iterationVariables;
    std::vector<RunInfo> expandedRuns;
};

}  // namespace omnetpp::config

#endif
