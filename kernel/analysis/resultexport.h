// Writing selected results for other tools: CSV in long form (one row per
// result, the iteration variables in one column as the run names them) or
// wide form (one column per iteration variable, for pandas, R and
// spreadsheets), and JSON (the results, then the runs with their
// attributes and iteration variables). Long CSV and JSON are written as the
// results are read; the wide form needs every run's variables for its
// header and keeps the selected results until the end.
#ifndef OMNETPP_ANALYSIS_RESULTEXPORT_H
#define OMNETPP_ANALYSIS_RESULTEXPORT_H

#include <cstdio>
#include <memory>
#include <string>

#include "analysis/resultinputs.h"

namespace quibrix {
namespace results {

class ResultExport
{
  public:
    virtual ~ResultExport() = default;
    virtual void add(const RunRecord& run, const ResultItem& item) = 0;
    virtual void finish(const ResultInputs& inputs) = 0;
};

// `format` is csv, csv-wide or json; nullptr for another.
std::unique_ptr<ResultExport> makeResultExport(const std::string& format, FILE *out);

// The shortest text that reads back as `value`; "" for NaN.
std::string numberText(double value);

}  // namespace results
}  // namespace quibrix

#endif
