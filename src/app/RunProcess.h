#pragma once

// RunProcess: starts a program with its arguments as given (argv form,
// posix_spawnp: no shell ever sees the text, so outside text cannot become
// a command). With a time-out above 0 it waits up to that long for the
// program to end. Returns 0 when the program started, else the errno of
// the start; a program still running after the time-out is left running,
// and collected by a waiting thread when it ends.

#include <string>
#include <vector>

namespace orvia {

struct RunResult
{
    int startError = 0; // 0: started
    bool ended = false; // it ended within the time-out
    int exitCode = -1;  // its exit code when it ended normally
    int pid = 0;        // the started program's process id
};

RunResult RunProcess(const std::vector<std::string>& argv, int timeoutMs);

} // namespace orvia
