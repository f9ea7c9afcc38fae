// -j alone runs one run per core this process may use, not per core of the
// machine.
#include <sched.h>

#include <gtest/gtest.h>

#include "envir/commandline.h"

using omnetpp::envir::CommandLine;

namespace {

int parallelRunsOf(std::vector<std::string> args)
{
    std::vector<char *> argv;
    for (std::string& arg : args)
        argv.push_back(arg.data());
    return CommandLine::parse(static_cast<int>(argv.size()), argv.data()).parallelRuns;
}

// Restricts this thread to its first allowed cores for the test's lifetime.
class RestrictedCores
{
  public:
    explicit RestrictedCores(int count)
    {
        sched_getaffinity(0, sizeof original, &original);
        cpu_set_t fewer;
        CPU_ZERO(&fewer);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < count; ++cpu)
            if (CPU_ISSET(cpu, &original)) {
                CPU_SET(cpu, &fewer);
                ++taken;
            }
        applied = sched_setaffinity(0, sizeof fewer, &fewer) == 0;
    }
    ~RestrictedCores() { sched_setaffinity(0, sizeof original, &original); }
    bool applied = false;

  private:
    cpu_set_t original;
};

}  // namespace

TEST(CommandLine, JAloneRunsOneRunPerCoreThisProcessMayUse)
{
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    EXPECT_EQ(parallelRunsOf({"prog", "-j"}), CPU_COUNT(&allowed));
    {
        RestrictedCores one(1);
        ASSERT_TRUE(one.applied);
        EXPECT_EQ(parallelRunsOf({"prog", "-j"}), 1);
        EXPECT_EQ(parallelRunsOf({"prog", "-j", "-c", "Study"}), 1);
        EXPECT_EQ(parallelRunsOf({"prog", "-j", "3"}), 3) << "an explicit count is taken as given";
    }
    EXPECT_EQ(parallelRunsOf({"prog", "-s"}), 0) << "without -j runs go one after the other";
}
