// Parsing of the command line.
#include "envir/commandline.h"

#include <sched.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "config/configerror.h"
#include "config/runconfiguration.h"
#include "internal/stringutil.h"

namespace omnetpp {
namespace envir {

namespace {
[[noreturn]] void fail(const std::string& message) { throw config::ConfigError(config::SourceLocation{config::COMMAND_LINE, 0}, message); }

bool isCount(const std::string& text)
{
    return !text.empty() && text.size() < 6 && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The cores this process may run on: a batch scheduler, a container or
// taskset may give it fewer than the machine has, and one run per core of
// the machine would then crowd the cores it was given.
int coreCount()
{
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0)
        return CPU_COUNT(&allowed);
    unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores) : 1;
}

// -j4, -j 4, or -j alone (one per core this process may use) when no count follows.
int parallelRunsOption(const std::string& arg, int argc, char **argv, int& i)
{
    std::string count = arg.substr(2);
    if (count.empty() && i + 1 < argc && isCount(argv[i + 1]))
        count = argv[++i];
    if (count.empty())
        return coreCount();
    if (!isCount(count) || std::stoi(count) == 0)
        fail("-j takes a positive number of runs at a time, not '" + count + "'");
    return std::stoi(count);
}

}  // namespace

// Folders are separated by ';' or, as in search paths of the shell, by ':'
std::vector<std::string> CommandLine::splitPath(const std::string& path)
{
    std::vector<std::string> folders;
    for (const std::string& group : splitString(path, ';'))
        for (const std::string& part : splitString(group, ':'))
            if (!part.empty())
                folders.push_back(part);
    return folders;
}

std::vector<std::string> CommandLine::nedFoldersOf(const config::RunConfiguration& run) const
{
    if (!nedPath.empty())
        return nedPath;
    const char *fromEnvironment = std::getenv("NEDPATH");
    return splitPath(run.getString("ned-path").value_or(fromEnvironment ? fromEnvironment : "."));
}

CommandLine CommandLine::parse(int argc, char **argv)
{
    CommandLine cmd;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&](const char *option) -> std::string {
            if (arg.size() > 2)
                return arg.substr(2);  // -cStudy
            if (i + 1 >= argc)
                fail(std::string("option ") + option + " needs a value");
            return argv[++i];
        };
        if (arg.rfind("--", 0) == 0) {
            size_t equals = arg.find('=');
            if (equals == std::string::npos || equals == 2)
                fail("'" + arg + "': options are written as --name=value");
            cmd.overrides.emplace_back(arg.substr(2, equals - 2), arg.substr(equals + 1));
        } else if (arg.size() < 2 || arg[0] != '-') {
            cmd.iniFiles.push_back(arg);
        } else {
            switch (arg[1]) {
                case 'u': cmd.userInterface = value("-u"); break;
                case 'c': cmd.configName = value("-c"); break;
                case 'r': cmd.runFilter = value("-r"); break;
                case 'f': cmd.iniFiles.push_back(value("-f")); break;
                case 'n': {
                    std::vector<std::string> folders = splitPath(value("-n"));
                    cmd.nedPath.insert(cmd.nedPath.end(), folders.begin(), folders.end());
                    break;
                }
                case 'q': cmd.query = value("-q"); break;
                case 'a': cmd.listConfigs = true; break;
                case 's': cmd.silent = true; break;
                case 'h': cmd.help = true; break;
                case 'j': cmd.parallelRuns = parallelRunsOption(arg, argc, argv, i); break;
                default: fail("unknown option '" + arg + "' (see -h)");
            }
            if ((arg[1] == 'a' || arg[1] == 's' || arg[1] == 'h') && arg.size() > 2)
                fail("unknown option '" + arg + "' (see -h)");
        }
    }
    if (!cmd.query.empty() && cmd.query != "numruns" && cmd.query != "runnumbers" && cmd.query != "rundetails")
        fail("-q takes numruns, runnumbers or rundetails, not '" + cmd.query + "'");
    return cmd;
}

const char *CommandLine::usage()
{
    return "Usage: <program> [options] [inifile...]\n"
           "  -u <ui>          the user interface to run in (default: Cmdenv; the list follows)\n"
           "  -c <config>      the configuration to run (default: General)\n"
           "  -r <runs>        the runs to execute, e.g. 0..3,5 (default: all)\n"
           "  -f <inifile>     an ini file to read, may be repeated (default: omnetpp.ini)\n"
           "  -n <nedpath>     ';'- or ':'-separated folders with network descriptions (default: NEDPATH, else .)\n"
           "  -a               list the configurations and their number of runs\n"
           "  -q <what>        with -c: print numruns, runnumbers or rundetails\n"
           "  -s               silent: print nothing but errors\n"
           "  -j [N]           run N runs at a time, each in its own process (-j alone: one per core);\n"
           "                   each run's output goes to its cmdenv-output-file\n"
           "  -h               this help\n"
           "  --<option>=<value>  set a configuration option, ahead of every ini file\n";
}

}  // namespace envir
}  // namespace omnetpp
