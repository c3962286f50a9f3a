#include "core/crash/CommandRunner.h"

#include "platform/ipc/IpcDeadline.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace orvia {

namespace {

int ExitCodeOf(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// Reads the child's output until it closes its end or the deadline passes.
void Collect(int fd, const IpcDeadline& deadline, size_t cap, CommandRunner::Result& result)
{
    char chunk[4096];
    for (;;) {
        pollfd p{fd, POLLIN, 0};
        const int n = poll(&p, 1, deadline.RemainingMs());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            result.timedOut = n == 0;
            return;
        }
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return;
        const size_t room = cap - std::min(cap, result.output.size());
        result.output.append(chunk, std::min(room, static_cast<size_t>(got)));
        result.truncated = result.truncated || static_cast<size_t>(got) > room;
    }
}

// Waits for the child until the deadline, then kills it.
int Reap(pid_t pid, const IpcDeadline& deadline, CommandRunner::Result& result)
{
    int status = 0;
    for (;;) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            return ExitCodeOf(status);
        if (done < 0 && errno != EINTR)
            return -1;
        if (deadline.Expired() || result.timedOut)
            break;
        usleep(2000);
    }
    result.timedOut = true;
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return ExitCodeOf(status);
}

} // namespace

CommandRunner::Result CommandRunner::Run(const std::string& absolutePath, const std::vector<std::string>& args,
                                         int timeoutMs, size_t maxOutputBytes)
{
    Result result;
    if (absolutePath.empty() || absolutePath[0] != '/') {
        result.error = "not an absolute path: " + absolutePath;
        return result;
    }
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        result.error = std::string("pipe: ") + std::strerror(errno);
        return result;
    }
    std::vector<std::string> argvText{absolutePath};
    argvText.insert(argvText.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& text : argvText)
        argv.push_back(text.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, absolutePath.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (rc != 0) {
        close(pipeFds[0]);
        result.error = absolutePath + ": " + std::strerror(rc);
        return result;
    }
    result.started = true;
    const IpcDeadline deadline(timeoutMs);
    Collect(pipeFds[0], deadline, maxOutputBytes, result);
    close(pipeFds[0]);
    result.exitCode = Reap(pid, deadline, result);
    return result;
}

} // namespace orvia
