// evMain(): command line, configuration files, network descriptions, then
// the runs. Every input error is reported as "<!> Error: file:line: message"
// with a non-zero exit status.
#include "envir/evmain.h"

#include <cstdio>
#include <exception>
#include <string>

#include "envir/commandline.h"
#include "config/configerror.h"
#include "config/configuration.h"
#include "ned/nederror.h"
#include "ned/nedtyperegistry.h"
#include "envir/runselection.h"
#include "envir/startupreport.h"
#include "envir/userinterface.h"

namespace omnetpp {

namespace {
void listConfigs(const config::Configuration& configuration)
{
    for (const config::ConfigSummary& summary : configuration.configs()) {
        std::printf("Config %s: %d\n", summary.name.c_str(), summary.runCount);
        if (!summary.description.empty())
            std::printf("  %s\n", summary.description.c_str());
    }
}

// Scripts that drive parameter studies parse these lines.
void query(const config::Configuration& configuration, const std::string& configName, const std::string& what)
{
    std::vector<config::RunInfo> runs = configuration.runs(configName);
    if (what == "numruns") {
        std::printf("Config: %s\nNumber of runs: %zu\n", configName.c_str(), runs.size());
        return;
    }
    if (what == "runnumbers") {
        std::string numbers;
        for (const config::RunInfo& run : runs)
            numbers += " " + std::to_string(run.runNumber);
        std::printf("Config: %s\nRun numbers:%s\n", configName.c_str(), numbers.c_str());
        return;
    }
    for (const config::RunInfo& run : runs)
        std::printf("Run %d: %s\n", run.runNumber, run.describe().c_str());
}

}  // namespace

int evMain(int argc, char *argv[])
{
    try {
        envir::CommandLine commandLine = envir::CommandLine::parse(argc, argv);
        if (commandLine.help) {
            std::fputs(envir::CommandLine::usage(), stdout);
            std::printf("User interfaces of this program (pick one with -u <name>, or user-interface = <name> in the ini file):\n");
            for (const std::string& name : envir::userInterfaceNames())
                std::printf("  %s\n", name.c_str());
            return 0;
        }
        config::Configuration configuration;
        std::vector<std::string> iniFiles = commandLine.iniFiles;
        if (iniFiles.empty())
            iniFiles.push_back("omnetpp.ini");
        for (const std::string& file : iniFiles)
            configuration.loadFile(file);
        envir::StartupReport startup;
        for (const std::string& warning : configuration.warnings())
            startup.print(stderr, "<!> Warning: " + warning + "\n");
        for (const auto& entry : commandLine.overrides)
            configuration.setOverride(entry.first, entry.second);
        if (commandLine.listConfigs) {
            listConfigs(configuration);
            return 0;
        }
        std::string configName = envir::selectedConfigName(commandLine);
        if (!commandLine.query.empty()) {
            query(configuration, configName, commandLine.query);
            return 0;
        }
        config::RunConfiguration firstRun = configuration.activate(configName, 0);
        std::string ui = commandLine.userInterface;
        if (ui.empty())
            ui = firstRun.getString("user-interface").value_or("Cmdenv");
        std::unique_ptr<envir::UserInterface> userInterface = envir::createUserInterface(ui);
        if (!userInterface) {
            std::string available;
            for (const std::string& name : envir::userInterfaceNames())
                available += (available.empty() ? "" : ", ") + name;
            throw config::ConfigError(config::SourceLocation{config::COMMAND_LINE, 0},
                                      "unknown user interface '" + ui + "' (available: " + available + ")");
        }
        if (commandLine.parallelRuns > 0 && ui != "Cmdenv")
            throw config::ConfigError(config::SourceLocation{config::COMMAND_LINE, 0},
                                      "-j runs studies in the command-line environment (Cmdenv), not in " + ui);
        if (!commandLine.silent)
            startup.print(stdout, "Setting up " + ui + "...\n\n");
        ned::NedTypeRegistry registry;
        for (const std::string& folder : commandLine.nedFoldersOf(firstRun)) {
            int files = registry.loadFolder(folder);
            if (!commandLine.silent)
                startup.print(stdout, "Loading NED files from " + folder + ":  " + std::to_string(files) + "\n");
        }
        userInterface->setStartupReport(std::move(startup));
        return userInterface->run(commandLine, configuration, registry);
    }
    catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "<!> Error: %s\n", e.what());
        return 1;
    }
}

}  // namespace omnetpp
