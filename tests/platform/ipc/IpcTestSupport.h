#pragma once

// Helpers shared by the local IPC tests: names unique to this test process
// (shared memory names are machine-wide), and forked children whose result is
// their exit code.

#include "platform/ipc/Process.h"

#include <cstdio>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace orvia::test {

// Liveness bound for anything a test waits on; never a measured time.
inline constexpr int kLivenessMs = 20000;

// "t<pid>-<tag>": unique among test programs running side by side.
inline std::string UniqueIpcName(const std::string& tag)
{
    return "t" + std::to_string(getpid()) + "-" + tag;
}

// Runs `body` in a forked child that ends with _exit(body()), never returning
// into the test framework. The test process is single-threaded when it forks,
// so the child may allocate.
template <class Body>
pid_t ForkChild(Body&& body)
{
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        int code = 98;
        try {
            code = body();
        } catch (...) {
            code = 99;
        }
        _exit(code);
    }
    return pid;
}

// The child's exit code; -1 (after ending it) when it did not end within the
// liveness bound.
inline int ChildExitCode(pid_t pid)
{
    int code = -1;
    if (pid <= 0)
        return -1;
    if (WaitProcess(pid, kLivenessMs, &code) != IpcStatus::Ok) {
        TerminateProcess(pid, 0);
        return -1;
    }
    return code;
}

} // namespace orvia::test
