// Writing selected results for other tools: CSV in long form (one row per
// result, the iteration variables in one column as the run names them) or
// wide form (one column per iteration variable, for pandas, R and
// spreadsheets), and JSON (the results, then the runs with their
// attributes and iteration variables), each written as the results are
// read.
#ifndef OMNETPP_ANALYSIS_RESULTEXPORT_H
#define OMNETPP_ANALYSIS_RESULTEXPORT_H

#include <cstdio>
#include <string>

#include "analysis/resultinputs.h"

namespace quibrix {
namespace results {

// Reads the inputs and writes the results the filter selects to `out` in
// `format` (csv, csv-wide or json). The wide form reads the files twice,
// their runs first for its columns, so that no form keeps the selected
// results. Throws std::runtime_error once writing to `out` has failed (a
// full disk, a client gone), so that the reading stops there.
void exportResults(ResultInputs& inputs, const ResultFilter& filter, const std::string& format, FILE *out);

// The shortest text that reads back as `value`; "" for NaN.
std::string numberText(double value);

}  // namespace results
}  // namespace quibrix

#endif
