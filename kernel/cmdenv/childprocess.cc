// Starting a run's process.
#include "cmdenv/childprocess.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace omnetpp {
namespace cmdenv {

namespace {
// The child's side of startChild(): never returns into the caller's code.
[[noreturn]] void runChild(const std::function<int()>& work, int output)
{
    // The parent blocks the signals it waits for; the run must get them.
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    ::dup2(output, STDOUT_FILENO);
    ::dup2(output, STDERR_FILENO);
    ::close(output);
    // A program whose standard output is a file writes it in blocks, not
    // line by line as to a terminal; the run's output and error lines then
    // interleave in its file as they do for the same run started alone.
    // The stream's buffer is empty: everything was flushed before fork.
    std::setvbuf(stdout, nullptr, _IOFBF, BUFSIZ);
    int status = 1;
    try {
        status = work();
    }
    catch (const std::exception& e) {
        std::fprintf(stderr, "<!> Error: %s\n", e.what());
    }
    catch (...) {
        std::fprintf(stderr, "<!> Error: the run ended with an unknown exception\n");
    }
    std::exit(status);
}
}  // namespace

pid_t startChild(const std::function<int()>& work, const std::string& outputPath)
{
    std::error_code ignored;  // a folder that cannot be made shows as the failed open below
    std::filesystem::create_directories(std::filesystem::path(outputPath).parent_path(), ignored);
    int output = ::open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (output < 0)
        throw std::runtime_error("cannot open " + outputPath + " for the run's output: " + std::strerror(errno));
    // Text still in a buffer of the parent would otherwise be written twice,
    // the second time into the run's file when the child exits.
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid < 0) {
        int error = errno;
        ::close(output);
        throw std::runtime_error(std::string("cannot start a run's process: ") + std::strerror(error));
    }
    if (pid == 0)
        runChild(work, output);
    ::close(output);
    return pid;
}

std::string describeWaitStatus(int status)
{
    if (WIFEXITED(status))
        return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status))
        return "killed by signal " + std::to_string(WTERMSIG(status)) + " (" + strsignal(WTERMSIG(status)) + ")";
    return "ended with wait status " + std::to_string(status);
}

}  // namespace cmdenv
}  // namespace omnetpp
