// The plots of the results tool, drawn with gnuplot (gnuplot.h):
// - line: a result's mean against one iteration variable (numeric), one
//   line per value of another, with 95 % confidence intervals of the
//   repetitions as error bars;
// - bar: the same means as clustered bars, one cluster per value of the
//   first variable (any text), one bar per value of the second;
// - histogram: how a scalar's values spread over the modules that record it.
#ifndef QUIBRIX_RESULTS_PLOTS_H
#define QUIBRIX_RESULTS_PLOTS_H

#include <string>
#include <vector>

#include "analysis/repetitionsummary.h"

namespace quibrix {
namespace results {

struct PlotRequest
{
    std::string output;  // .svg or .png
    std::string title;   // empty: the result's name
    std::string x;       // iteration variable along the x axis
    std::string series;  // iteration variable with one line or bar per value; may be empty
    int bins = 0;        // histogram; 0: chosen from the values
};

// Each throws std::runtime_error when the results do not fit the plot: more
// than one result selected, a missing variable, measurements that differ in
// a variable the plot does not show.
void plotLines(const std::vector<Measurement>& measurements, const PlotRequest& request);
void plotBars(const std::vector<Measurement>& measurements, const PlotRequest& request);
void plotHistogram(const std::vector<double>& values, const std::string& resultName, const PlotRequest& request);

}  // namespace results
}  // namespace quibrix

#endif
