// The command line as users of the framework write it: -u, -c, -r, -f, -n,
// -a, -q, -s, -h and --option=value, ini files also as plain arguments;
// -j runs the selected runs in parallel processes.
#ifndef OMNETPP_ENVIR_COMMANDLINE_H
#define OMNETPP_ENVIR_COMMANDLINE_H

#include <string>
#include <utility>
#include <vector>

namespace omnetpp {

namespace config {
class RunConfiguration;
}

namespace envir {

struct CommandLine
{
    std::string userInterface;          // -u; empty: the configured or default one
    std::string configName;             // -c; empty: General
    std::string runFilter;              // -r; empty: all runs
    std::vector<std::string> iniFiles;  // -f and plain arguments; empty: omnetpp.ini
    std::vector<std::string> nedPath;   // -n, ';'-separated; empty: NEDPATH or "."
    bool listConfigs = false;           // -a
    std::string query;                  // -q numruns|runnumbers|rundetails
    bool silent = false;                // -s
    bool help = false;                  // -h
    // -j N: that many runs at a time, each in a process of its own; -j alone:
    // one per core this process may run on; 0 (no -j): one after the other in this process.
    int parallelRuns = 0;
    std::vector<std::pair<std::string, std::string>> overrides;  // --key=value

    // Throws config::ConfigError located at the command line.
    static CommandLine parse(int argc, char **argv);
    // The folders of a ';'-separated path, as -n, NEDPATH and ned-path give them.
    static std::vector<std::string> splitPath(const std::string& path);
    // The folders `run` loads its NED files from: -n first, then the run's
    // ned-path, then the NEDPATH variable, then ".".
    std::vector<std::string> nedFoldersOf(const config::RunConfiguration& run) const;
    static const char *usage();
};

}  // namespace envir
}  // namespace omnetpp

#endif
