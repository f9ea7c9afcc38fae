// One run of a study in a process of its own, forked from the study's
// process without exec: the child starts with everything the study loaded
// before (configuration, network descriptions) and none of a fresh
// program's start-up (loading and relocating the libraries, static set-up),
// and whatever the run does, crash included, ends only that process.
#ifndef OMNETPP_CMDENV_CHILDPROCESS_H
#define OMNETPP_CMDENV_CHILDPROCESS_H

#include <functional>
#include <string>
#include <sys/types.h>

namespace omnetpp {
namespace cmdenv {

// Forks a process that calls `work` and exits with the status it returns
// (1 for an exception), its standard output and error written to
// `outputPath` (created or truncated, its folder made). The caller must be
// single-threaded: the child has only the thread that forked. Throws
// std::runtime_error when the file cannot be opened or fork fails.
pid_t startChild(const std::function<int()>& work, const std::string& outputPath);

// "exit status 1", "killed by signal 2 (Interrupt)".
std::string describeWaitStatus(int status);

}  // namespace cmdenv
}  // namespace omnetpp

#endif
