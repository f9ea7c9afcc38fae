// User interfaces: the ways a run can be shown (the command line, a
// browser). evMain() picks one by the name given with -u or the
// user-interface option; each registers itself under its name.
#ifndef OMNETPP_ENVIR_USERINTERFACE_H
#define OMNETPP_ENVIR_USERINTERFACE_H

#include <memory>
#include <string>
#include <vector>

#include "envir/commandline.h"
#include "envir/startupreport.h"

namespace omnetpp {

namespace config {
class Configuration;
}
namespace ned {
class NedTypeRegistry;
}

namespace envir {

class UserInterface
{
  public:
    virtual ~UserInterface() = default;
    // Runs the runs the command line selects; returns the exit status.
    virtual int run(const CommandLine& commandLine, const config::Configuration& configuration, const ned::NedTypeRegistry& registry) = 0;
    // What evMain() printed before it called run().
    void setStartupReport(StartupReport report) { startupReport = std::move(report); }

  protected:
    StartupReport startupReport;
};

using UserInterfaceFactory = std::unique_ptr<UserInterface> (*)();

void registerUserInterface(const std::string& name, UserInterfaceFactory factory);
// None when no interface of that name is registered.
std::unique_ptr<UserInterface> createUserInterface(const std::string& name);
std::vector<std::string> userInterfaceNames();

// Registers a user interface at program start: a static object of this
// type in the interface's own source file.
struct UserInterfaceRegistration
{
    UserInterfaceRegistration(const char *name, UserInterfaceFactory factory) { registerUserInterface(name, factory); }
};

}  // namespace envir
}  // namespace omnetpp

#endif
