// Composing the gnuplot scripts. The data go into the script as data blocks.
#include "plots.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "gnuplot.h"
#include "results/linefields.h"
#include "analysis/plotseries.h"
#include "analysis/resultexport.h"

namespace quibrix {
namespace results {

namespace {

std::string dataValue(double value) { return std::isfinite(value) ? numberText(value) : "NaN"; }

// A label in a data block: data are not commands, so double quotes only
// group the words; a double quote inside cannot be written and is dropped.
std::string dataLabel(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
        if (c != '"' && static_cast<unsigned char>(c) >= 0x20)
            out += c;
    return out + "\"";
}

std::string heading(const PlotRequest& request, const std::string& resultName, const std::string& yLabel)
{
    std::string script = gnuplotOutput(request.output);
    script += "set title " + gnuplotString(request.title.empty() ? resultName : request.title) + "\n";
    script += "set xlabel " + gnuplotString(request.x) + "\n";
    script += "set ylabel " + gnuplotString(yLabel) + "\n";
    script += "set grid ytics\nset key outside right top\n";
    return script;
}

std::string meanLabel(const Measurement& m) { return m.name + " (mean, 95% confidence interval)"; }

}  // namespace

void plotLines(const std::vector<Measurement>& measurements, const PlotRequest& request)
{
    std::vector<PlotLine> lines = meanLines(measurements, request.x, request.series);
    std::string script = heading(request, measurements.front().name, meanLabel(measurements.front()));
    std::string plot = "plot ";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        script += "$series" + std::to_string(i) + " << EOD\n";
        for (const LinePoint& point : lines[i].points)
            script += dataValue(point.x) + " " + dataValue(point.mean) + " " + dataValue(point.confidenceHalfWidth) + "\n";
        script += "EOD\n";
        plot += (i ? ", " : "") + std::string("$series") + std::to_string(i) + " using 1:2:3 with yerrorlines lw 2 pt 7 title " +
                gnuplotString(lines[i].label);
    }
    runGnuplot(script + plot + "\n");
}

void plotBars(const std::vector<Measurement>& measurements, const PlotRequest& request)
{
    ClusteredBars bars = clusteredBars(measurements, request.x, request.series);
    std::string script = heading(request, measurements.front().name, meanLabel(measurements.front()));
    script += "set style data histogram\nset style histogram errorbars gap 2 lw 1\nset style fill solid 0.7 border -1\nset yrange [0:*]\n";
    script += "$bars << EOD\n";
    for (std::size_t c = 0; c < bars.categories.size(); ++c) {
        script += dataLabel(bars.categories[c]);
        for (const auto& values : bars.values)
            script += values[c] ? " " + dataValue(values[c]->mean) + " " + dataValue(values[c]->confidenceHalfWidth) : " NaN NaN";
        script += "\n";
    }
    script += "EOD\nplot ";
    for (std::size_t i = 0; i < bars.labels.size(); ++i)
        script += (i ? ", " : "") + std::string("$bars using ") + std::to_string(2 + 2 * i) + ":" + std::to_string(3 + 2 * i) +
                  (i == 0 ? ":xtic(1)" : "") + " title " + gnuplotString(bars.labels[i]);
    runGnuplot(script + "\n");
}

void plotHistogram(const std::vector<double>& values, const std::string& resultName, const PlotRequest& request)
{
    if (values.empty())
        throw std::runtime_error("the filter selects no results");
    auto [low, high] = std::minmax_element(values.begin(), values.end());
    double lowest = *low, highest = *high;
    bool integers = std::all_of(values.begin(), values.end(), [](double v) { return v == std::floor(v); });
    int bins = request.bins;
    if (bins <= 0)
        bins = integers && highest - lowest < 50 ? static_cast<int>(highest - lowest) + 1
                                                 : std::clamp(static_cast<int>(std::ceil(std::sqrt(values.size()))), 1, 50);
    double width = integers && request.bins <= 0 ? 1.0 : (highest > lowest ? (highest - lowest) / bins : 1.0);
    double start = integers && request.bins <= 0 ? lowest - 0.5 : lowest;
    std::vector<long> counts(static_cast<std::size_t>(bins), 0);
    for (double value : values)
        ++counts[std::min<std::size_t>(static_cast<std::size_t>((value - start) / width), counts.size() - 1)];
    PlotRequest axes = request;
    axes.x = resultName;
    std::string script = heading(axes, resultName, "modules");
    script += "set style fill solid 0.7 border -1\nset boxwidth " + numberText(width * 0.9) + " absolute\nset yrange [0:*]\nunset key\n";
    script += "$bins << EOD\n";
    for (int i = 0; i < bins; ++i)
        script += numberText(start + width * (i + 0.5)) + " " + std::to_string(counts[static_cast<std::size_t>(i)]) + "\n";
    script += "EOD\nplot $bins using 1:2 with boxes title " + gnuplotString(resultName) + "\n";
    runGnuplot(script);
}

}  // namespace results
}  // namespace quibrix
