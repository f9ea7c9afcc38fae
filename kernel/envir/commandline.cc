// Parsing of the command line.
#include "commandline.h"

#include <cstring>

#include "config_error.h"
#include "stringutil.h"

namespace omnetpp {
namespace envir {

namespace {
[[noreturn]] void fail(const std::string& message) { throw config::ConfigError(config::SourceLocation{config::COMMAND_LINE, 0}, message); }

}  // namespace

std::vector<std::string> CommandLine::splitPath(const std::string& path)
{
    std::vector<std::string> folders;
    for (const std::string& part : splitString(path, ';'))
        if (!part.empty())
            folders.push_back(part);
    return folders;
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
        }
        else if (arg.size() < 2 || arg[0] != '-') {
            cmd.iniFiles.push_back(arg);
        }
        else {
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
           "  -u <ui>          user interface (Cmdenv)\n"
           "  -c <config>      the configuration to run (default: General)\n"
           "  -r <runs>        the runs to execute, e.g. 0..3,5 (default: all)\n"
           "  -f <inifile>     an ini file to read, may be repeated (default: omnetpp.ini)\n"
           "  -n <nedpath>     ';'-separated folders with network descriptions (default: NEDPATH, else .)\n"
           "  -a               list the configurations and their number of runs\n"
           "  -q <what>        with -c: print numruns, runnumbers or rundetails\n"
           "  -s               silent: print nothing but errors\n"
           "  -h               this help\n"
           "  --<option>=<value>  set a configuration option, ahead of every ini file\n";
}

}  // namespace envir
}  // namespace omnetpp
