#pragma once

// CommandRunner: runs a helper program (by absolute path, no shell) and
// collects its standard output, within a time-out and an output cap. The
// crash service uses it for the symbol lookup (addr2line).

#include <cstddef>
#include <string>
#include <vector>

namespace orvia {

class CommandRunner
{
public:
    struct Result
    {
        bool started = false;
        bool timedOut = false;   // the program was killed at the time-out
        bool truncated = false;  // output beyond the cap was dropped
        int exitCode = -1;       // 128 + signal when a signal ended it
        std::string output;
        std::string error;       // why it could not be started
    };

    // Standard input and error are /dev/null.
    static Result Run(const std::string& absolutePath, const std::vector<std::string>& args, int timeoutMs,
                      size_t maxOutputBytes);
};

} // namespace orvia
