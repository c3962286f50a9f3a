#include "app/RunProcess.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

extern char** environ;

namespace orvia {

namespace {

void WaitFor(pid_t pid, int timeoutMs, RunResult& result)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid) {
            result.ended = true;
            result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return;
        }
        if (done < 0 || std::chrono::steady_clock::now() >= deadline)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// A program still running when the caller stops waiting is collected when it
// ends, so that it never lingers as a zombie for the life of the program.
void ReapWhenEnded(pid_t pid)
{
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

} // namespace

RunResult RunProcess(const std::vector<std::string>& argv, int timeoutMs)
{
    RunResult result;
    if (argv.empty() || argv.front().empty()) {
        result.startError = EINVAL;
        return result;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    result.startError = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (result.startError != 0)
        return result;
    result.pid = pid;
    if (timeoutMs > 0)
        WaitFor(pid, timeoutMs, result);
    if (!result.ended)
        ReapWhenEnded(pid);
    return result;
}

} // namespace orvia
