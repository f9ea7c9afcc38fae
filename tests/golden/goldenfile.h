// A golden run, read from its file:
//
//   # what the run shows (comments)
//   in networks/small                      the folder to run in
//   $ quibrixv4.0 -n .. -c RoutingEntry    the command
//   > text                                 an output line containing text; these in order
//   = 2 text                               exactly two output lines contain text
//   ! text                                 no output line contains text
//   exit 0                                 the exit status (0 when not given)
#ifndef QUIBRIX_TESTS_GOLDENFILE_H
#define QUIBRIX_TESTS_GOLDENFILE_H

#include <string>
#include <utility>
#include <vector>

struct GoldenFile
{
    std::string name;
    std::string folder;
    std::string program;
    std::string arguments;
    std::vector<std::string> inOrder;
    std::vector<std::pair<int, std::string>> counted;
    std::vector<std::string> absent;
    int exitStatus = 0;

    // Throws std::runtime_error naming the file and line of a malformed line.
    static GoldenFile read(const std::string& path);
    // What of the expectations the output misses; empty when it meets all.
    std::vector<std::string> check(const std::vector<std::string>& outputLines, int status) const;
};

#endif
