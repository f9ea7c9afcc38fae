// What the program says while it sets up, before its first run: warnings
// about the configuration files on standard error, the user interface and
// the network description folders it loaded on standard output. A run of a
// parallel study, in the process forked for it, says it again into its
// output file, as the same run started alone would.
#ifndef OMNETPP_ENVIR_STARTUPREPORT_H
#define OMNETPP_ENVIR_STARTUPREPORT_H

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace omnetpp {
namespace envir {

class StartupReport
{
  public:
    // Writes `text` to `stream` (stdout or stderr) and keeps it.
    void print(FILE *stream, std::string text);
    // Writes everything printed so far again, each text to its stream.
    void repeat() const;

  private:
    std::vector<std::pair<FILE *, std::string>> texts;
};

}  // namespace envir
}  // namespace omnetpp

#endif
