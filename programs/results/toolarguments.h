// The command line of quibrix-results:
//
//   quibrix-results <command> [options] <file or folder>...
//     list                 the runs, their attributes and iteration variables
//     query                the selected results, one line each
//     export               the selected results as -F csv, csv-wide or json
//     summary              means over repetitions, as -F table, csv or json
//     plot line|bar|histogram   -o <file.svg|file.png>
//   -f <filter>   which results (resultfilter.h); default: all
//   -F <format>   output format    -o <file>   output file (default: standard output)
//   --modules each|sum|mean   reduce a run's values over modules first
//   --x <variable>  --series <variable>  --bins <n>  --title <text>
#ifndef QUIBRIX_RESULTS_TOOLARGUMENTS_H
#define QUIBRIX_RESULTS_TOOLARGUMENTS_H

#include <string>
#include <vector>

#include "plots.h"
#include "analysis/repetitionsummary.h"

namespace quibrix {
namespace results {

struct ToolArguments
{
    std::string command;
    std::string plotKind;
    std::string filter;
    std::string format;
    std::string output;
    ModuleReduction modules = ModuleReduction::Each;
    PlotRequest plot;
    std::vector<std::string> inputs;

    // Throws std::invalid_argument with a message for the user.
    static ToolArguments parse(int argc, char **argv);
    static const char *usage();
};

}  // namespace results
}  // namespace quibrix

#endif
