// Grouping and statistics.
#include "analysis/repetitionsummary.h"

#include <cmath>

namespace quibrix {
namespace results {

// Exact table values up to 30 degrees of freedom; beyond, interpolated
// linearly in 1/degrees between tabulated points, which is accurate to the
// third decimal.
double studentT975(int degrees)
{
    static const double table[] = {12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
                                   2.201,  2.179, 2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086,
                                   2.080,  2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048, 2.045, 2.042};
    static const std::pair<double, double> beyond[] = {{30, 2.042}, {40, 2.021}, {60, 2.000}, {120, 1.980}, {INFINITY, 1.960}};
    if (degrees < 1)
        return NAN;
    if (degrees <= 30)
        return table[degrees - 1];
    for (std::size_t i = 1;; ++i) {
        auto [upper, upperValue] = beyond[i];
        if (degrees > upper)
            continue;
        auto [lower, lowerValue] = beyond[i - 1];
        double position = (1 / lower - 1 / static_cast<double>(degrees)) / (1 / lower - 1 / upper);
        return lowerValue + (upperValue - lowerValue) * position;
    }
}

double Measurement::mean() const
{
    double sum = 0;
    for (double value : values)
        sum += value;
    return values.empty() ? NAN : sum / static_cast<double>(values.size());
}

double Measurement::stddev() const
{
    if (values.size() < 2)
        return values.empty() ? NAN : 0.0;
    double m = mean();
    double squares = 0;
    for (double value : values)
        squares += (value - m) * (value - m);
    return std::sqrt(squares / static_cast<double>(values.size() - 1));
}

double Measurement::confidenceHalfWidth() const
{
    if (values.size() < 2)
        return values.empty() ? NAN : 0.0;
    int degrees = static_cast<int>(values.size()) - 1;
    return studentT975(degrees) * stddev() / std::sqrt(static_cast<double>(values.size()));
}

const std::string *Measurement::variable(const std::string& name) const
{
    for (const auto& entry : variables)
        if (entry.first == name)
            return &entry.second;
    return nullptr;
}

void RepetitionSummary::add(const RunRecord& run, const ResultItem& item)
{
    std::string module = reduction == ModuleReduction::Each ? item.module : std::string();
    std::string key = run.run.runId + '\n' + module + '\n' + item.name;
    auto [found, isNew] = perRunIndex.emplace(key, perRun.size());
    if (isNew)
        perRun.push_back(RunValues{&run, item.name, {}, module});
    perRun[found->second].values.push_back(item.value);
}

std::vector<Measurement> RepetitionSummary::measurements() const
{
    std::vector<Measurement> result;
    std::map<std::string, std::size_t> index;
    for (const RunValues& values : perRun) {
        double reduced = 0;
        for (double value : values.values)
            reduced += value;
        if (reduction == ModuleReduction::Mean)
            reduced /= static_cast<double>(values.values.size());
        std::string module = values.module;
        if (reduction != ModuleReduction::Each)
            module = reduction == ModuleReduction::Sum ? "(sum over modules)" : "(mean over modules)";
        Measurement measurement{module, values.name, values.run->measurementVariables(), {}};
        std::string key = values.module + '\n' + values.name;
        for (const auto& [name, value] : measurement.variables)
            key += '\n' + name + '=' + value;
        auto [found, isNew] = index.emplace(key, result.size());
        if (isNew)
            result.push_back(std::move(measurement));
        result[found->second].values.push_back(reduced);
    }
    return result;
}

}  // namespace results
}  // namespace quibrix
