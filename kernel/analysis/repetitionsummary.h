// Results summarised across repetitions: the values of one result (module
// and name) in the runs of one measurement (the same iteration variables
// but the repetition) give a count, mean, standard deviation and the half
// width of a 95 % confidence interval of the mean (Student's t).
//
// With `over modules` the values of all modules a run has for a name are
// first reduced to one per run (their sum or mean), as for the number of
// queries all service nodes together forwarded.
#ifndef OMNETPP_ANALYSIS_REPETITIONSUMMARY_H
#define OMNETPP_ANALYSIS_REPETITIONSUMMARY_H

#include <map>
#include <string>
#include <vector>

#include "analysis/resultinputs.h"

namespace quibrix {
namespace results {

enum class ModuleReduction { Each, Sum, Mean };

struct Measurement
{
    std::string module;  // "(sum over modules)" when reduced
    std::string name;
    std::vector<std::pair<std::string, std::string>> variables;  // without the repetition
    std::vector<double> values;                                  // one per repetition

    double mean() const;
    double stddev() const;
    // Half the width of the 95 % confidence interval of the mean; 0 for a single value.
    double confidenceHalfWidth() const;
    const std::string *variable(const std::string& name) const;
};

class RepetitionSummary
{
  public:
    explicit RepetitionSummary(ModuleReduction reduction) : reduction(reduction) {}

    void add(const RunRecord& run, const ResultItem& item);
    // The measurements in the order they were first seen.
    std::vector<Measurement> measurements() const;

  private:
    struct RunValues
    {
        const RunRecord *run;
        std::string name;
        std::vector<double> values;
        std::string module;
    };

    ModuleReduction reduction;
    std::vector<RunValues> perRun;
    std::map<std::string, std::size_t> perRunIndex;
};

// The 97.5 % quantile of Student's t distribution with `degrees` of freedom.
double studentT975(int degrees);

}  // namespace results
}  // namespace quibrix

#endif
