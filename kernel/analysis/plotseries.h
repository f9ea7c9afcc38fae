// What the plots of results against iteration variables show, apart from
// how they are drawn: the measurements of one result grouped into series,
// one per value of a second variable; for the line chart each series' means
// and confidence half widths in the order of the x variable's values, for
// the bar chart as clusters, one per value of the variable along the x
// axis. The results tool draws them with gnuplot; the browser
// environment's results view sends them to its page.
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

struct LinePoint
{
    double x;
    double mean;
    double confidenceHalfWidth;
};

struct PlotLine
{
    std::string label;
    std::vector<LinePoint> points;  // in the order of x
};

// Also throws when a value of `x` is not a number.
std::vector<PlotLine> meanLines(const std::vector<Measurement>& measurements, const std::string& x, const std::string& series);

ClusteredBars clusteredBars(const std::vector<Measurement>& measurements, const std::string& x, const std::string& series);

}  // namespace results
}  // namespace quibrix

#endif
