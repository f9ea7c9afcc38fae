// Runs every golden file: the shipped program on a shipped network, its
// output checked against the lines the file expects.
#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <sys/wait.h>

#include <algorithm>
#include <string>
#include <vector>

#include "goldenfile.h"

namespace {

std::vector<std::string> goldenFiles()
{
    std::vector<std::string> files;
    if (DIR *dir = opendir(GOLDEN_DIR)) {
        while (dirent *entry = readdir(dir)) {
            std::string name = entry->d_name;
            if (name.size() > 7 && name.compare(name.size() - 7, 7, ".golden") == 0)
                files.push_back(name);
        }
        closedir(dir);
    }
    std::sort(files.begin(), files.end());
    return files;
}

// Runs the command in the folder; returns the exit status and fills the
// output lines (standard output and standard error together).
int runCommand(const GoldenFile& golden, std::vector<std::string>& lines)
{
    std::string command = "cd '" + std::string(SOURCE_ROOT) + "/" + golden.folder + "' && '" + PROGRAM_DIR + "/" + golden.program + "' " +
                          golden.arguments + " 2>&1";
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe)
        return -1;
    std::string line;
    char buffer[4096];
    while (fgets(buffer, sizeof buffer, pipe)) {
        line += buffer;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty())
        lines.push_back(line);
    int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class GoldenRun : public ::testing::TestWithParam<std::string>
{
};

TEST_P(GoldenRun, PrintsTheExpectedLines)
{
    GoldenFile golden = GoldenFile::read(std::string(GOLDEN_DIR) + "/" + GetParam());
    std::vector<std::string> output;
    int status = runCommand(golden, output);
    std::vector<std::string> misses = golden.check(output, status);
    std::string report;
    for (const std::string& miss : misses)
        report += "  " + miss + "\n";
    EXPECT_TRUE(misses.empty()) << golden.name << ":\n" << report;
}

std::string testName(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param.substr(0, info.param.size() - 7);
    std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return name;
}

INSTANTIATE_TEST_SUITE_P(Files, GoldenRun, ::testing::ValuesIn(goldenFiles()), testName);

TEST(GoldenFile, ChecksOrderCountsAbsenceAndExitStatus)
{
    GoldenFile golden;
    golden.inOrder = {"a", "c"};
    golden.counted = {{2, "x"}};
    golden.absent = {"never"};
    EXPECT_TRUE(golden.check({"a x", "b", "c x"}, 0).empty());
    EXPECT_EQ(golden.check({"c", "a x x"}, 0).size(), 2u);  // c before a; only one line with x
    EXPECT_EQ(golden.check({"a x", "c x", "never"}, 1).size(), 2u);
}

}  // namespace
