// Which results a query selects, in the expression language users of
// result analysis tools know:
//
//   module =~ "**.cse[*]" AND name =~ "queries*"
//   name(resourcesFound:last) OR NOT type =~ vector
//   itervar:maxHops =~ "{2..4}" AND runattr:configname =~ Study
//   maxHops =~ 3            (an iteration variable or run attribute by name)
//
// Fields: module, name, type (scalar, statistic, histogram, vector), run
// (the run id), itervar:<name>, runattr:<name>, attr:<name> (an attribute
// of the result), config:<key>, and bare names as above. `field =~ pattern`
// and `field(pattern)` match the field's whole text with the wildcard
// patterns of ini keys (patternmatcher.h); AND, OR, NOT (any case) and
// parentheses combine them. A field the run or result lacks reads as "".
#ifndef OMNETPP_RESULTS_RESULTFILTER_H
#define OMNETPP_RESULTS_RESULTFILTER_H

#include <memory>
#include <string>
#include <string_view>

#include "results/resultfilereader.h"

namespace omnetpp {
namespace results {

class ResultFilter
{
  public:
    // An empty expression selects everything. Throws std::invalid_argument
    // with the column of the fault, as "column 12: expected '=~' or '('".
    explicit ResultFilter(std::string_view expression);
    ~ResultFilter();
    ResultFilter(ResultFilter&&) noexcept;
    ResultFilter& operator=(ResultFilter&&) noexcept;

    // Not for several threads at once: it remembers its last match.
    bool matches(const ResultRun& run, const ResultItem& item) const;

    struct Node;

  private:
    std::unique_ptr<Node> root;
};

// The text a filter's field name reads for a run and result ("" when absent).
std::string fieldValue(std::string_view field, const ResultRun& run, const ResultItem& item);

}  // namespace results
}  // namespace omnetpp

#endif
