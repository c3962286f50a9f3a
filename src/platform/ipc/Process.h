#pragma once

// Child processes: started directly from an absolute path (posix_spawn: no
// shell, no PATH search), waited for with a time-out, and ended.
//
// The child gets only standard input, output and error of this process: every
// other descriptor is closed in the child (and all of ours are close-on-exec
// anyway). Signal handlers and ignored signals are reset to their defaults and
// the signal mask is cleared, so a child never inherits an ignored SIGPIPE or
// a blocked SIGTERM. A child is waited for (reaped) by exactly one caller.

#include "platform/ipc/IpcStatus.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace orvia {

struct SpawnOptions
{
    // The child's environment as "NAME=value" entries; this process's when unset.
    std::optional<std::vector<std::string>> environment;
    // The child's standard input, output and error go to /dev/null.
    bool silenceStdio = false;
    // The child leads a process group of its own (so that a terminal's
    // Ctrl+C aimed at this program does not reach it).
    bool newProcessGroup = false;
};

// Starts `absolutePath` with `args` (argv[1] on; argv[0] is the path).
// Returns the child's pid, or -1 with the reason in *error: a path that is
// not absolute, text holding a NUL byte, an environment entry without '=',
// or a program that cannot be executed.
pid_t SpawnProcess(const std::string& absolutePath, const std::vector<std::string>& args,
                   const SpawnOptions& options = {}, std::string* error = nullptr);

// Waits at most `timeoutMs` (0: only looks; negative: for ever) for child
// `pid` to end and reaps it. Ok: *exitCode is its exit status, or 128 plus
// the signal number when a signal ended it. TimedOut: it still runs. Error: it
// is not a child of this process or was already reaped.
IpcStatus WaitProcess(pid_t pid, int timeoutMs, int* exitCode = nullptr, std::string* error = nullptr);

// Ends child `pid`: SIGTERM, then SIGKILL when it has not ended within
// `graceMs` (0 or less: SIGKILL at once), and reaps it. A pid that is not an unreaped
// child of this process is refused, so that a reused number never reaches a
// stranger. True when the child has ended; *exitCode as for WaitProcess.
bool TerminateProcess(pid_t pid, int graceMs = 2000, int* exitCode = nullptr, std::string* error = nullptr);

} // namespace orvia
