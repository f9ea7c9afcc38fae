// Grouping measurements for the plots.
#include "analysis/plotseries.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>

#include "results/linefields.h"

namespace quibrix {
namespace results {

std::vector<PlotSeries> plotSeries(const std::vector<Measurement>& measurements, const std::string& x, const std::string& seriesVariable)
{
    if (measurements.empty())
        throw std::runtime_error("the filter selects no results");
    std::set<std::string> results;
    std::set<std::string> otherAssignments;
    for (const Measurement& m : measurements) {
        results.insert(m.module + " " + m.name);
        std::string others;
        for (const auto& [name, value] : m.variables)
            if (name != x && name != seriesVariable)
                others += (others.empty() ? "$" : ", $") + name + "=" + value;
        otherAssignments.insert(others);
        if (!m.variable(x))
            throw std::runtime_error("the runs of " + m.module + " " + m.name + " have no iteration variable " + x);
        if (!seriesVariable.empty() && !m.variable(seriesVariable))
            throw std::runtime_error("the runs of " + m.module + " " + m.name + " have no iteration variable " + seriesVariable);
    }
    if (results.size() > 1)
        throw std::runtime_error("the filter selects " + std::to_string(results.size()) + " results (" + *results.begin() + ", " +
                                 *std::next(results.begin()) + ", ...): a plot shows one; narrow the filter or add --modules sum");
    if (otherAssignments.size() > 1)
        throw std::runtime_error("the runs also differ in variables the plot does not show (" + *otherAssignments.begin() + " / " +
                                 *std::next(otherAssignments.begin()) + "): select one value with the filter");
    std::vector<PlotSeries> series;
    std::map<std::string, std::size_t> index;
    for (const Measurement& m : measurements) {
        std::string label = seriesVariable.empty() ? "" : seriesVariable + "=" + *m.variable(seriesVariable);
        auto [found, isNew] = index.emplace(label, series.size());
        if (isNew)
            series.push_back(PlotSeries{label, {}});
        series[found->second].points.emplace_back(*m.variable(x), &m);
    }
    return series;
}

namespace {

double numericX(const std::string& text)
{
    double value = 0;
    if (!omnetpp::results::parseNumber(text, value))
        throw std::runtime_error("a line plot needs numbers along the x axis, not '" + text + "'; use a bar plot");
    return value;
}

}  // namespace

std::vector<PlotLine> meanLines(const std::vector<Measurement>& measurements, const std::string& x, const std::string& seriesVariable)
{
    std::vector<PlotLine> lines;
    for (const PlotSeries& s : plotSeries(measurements, x, seriesVariable)) {
        PlotLine& line = lines.emplace_back(PlotLine{s.label, {}});
        for (const auto& [value, m] : s.points)
            line.points.push_back(LinePoint{numericX(value), m->mean(), m->confidenceHalfWidth()});
        std::sort(line.points.begin(), line.points.end(), [](const LinePoint& a, const LinePoint& b) { return a.x < b.x; });
    }
    return lines;
}

ClusteredBars clusteredBars(const std::vector<Measurement>& measurements, const std::string& x, const std::string& seriesVariable)
{
    std::vector<PlotSeries> series = plotSeries(measurements, x, seriesVariable);
    ClusteredBars bars;
    for (const PlotSeries& s : series)
        for (const auto& point : s.points)
            if (std::find(bars.categories.begin(), bars.categories.end(), point.first) == bars.categories.end())
                bars.categories.push_back(point.first);
    for (const PlotSeries& s : series) {
        bars.labels.push_back(s.label);
        std::vector<std::optional<BarValue>>& values = bars.values.emplace_back();
        for (const std::string& category : bars.categories) {
            auto point = std::find_if(s.points.begin(), s.points.end(), [&](const auto& p) { return p.first == category; });
            values.push_back(point == s.points.end()
                                 ? std::nullopt
                                 : std::optional<BarValue>(BarValue{point->second->mean(), point->second->confidenceHalfWidth()}));
        }
    }
    return bars;
}

}  // namespace results
}  // namespace quibrix
