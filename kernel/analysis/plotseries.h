// What the plots of results against iteration variables show, apart from
// how they are drawn: the measurements of one result grouped into series,
// one per value of a second variable, and for the bar chart their means
// and confidence half widths as clusters, one per value of the variable
// along the x axis. The results tool draws them with gnuplot; the
// browser environment's results view sends the clusters to its page.
#ifndef OMNETPP_ANALYSIS_PLOTSERIES_H
#define OMNETPP_ANALYSIS_PLOTSERIES_H

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "analysis/repetitionsummary.h"

namespace quibrix {
namespace results {

// One series: its label ("<variable>=<value>", empty without a series
// variable) and its points (value of the x variable, measurement).
struct PlotSeries
{
    std::string label;
    std::vector<std::pair<std::string, const Measurement *>> points;
};

// Throws std::runtime_error when the measurements do not fit one plot: none,
// more than one result, a missing variable, or runs that also differ in a
// variable the plot does not show. `series` may be empty.
std::vector<PlotSeries> plotSeries(const std::vector<Measurement>& measurements, const std::string& x, const std::string& series);

struct BarValue
{
    double mean;
    double confidenceHalfWidth;
};

struct ClusteredBars
{
    std::vector<std::string> categories;  // values of the x variable, as first met
    std::vector<std::string> labels;      // one per series
    // [series][category]; nothing where a series has no measurement
    std::vector<std::vector<std::optional<BarValue>>> values;
};

ClusteredBars clusteredBars(const std::vector<Measurement>& measurements, const std::string& x, const std::string& series);

}  // namespace results
}  // namespace quibrix

#endif
