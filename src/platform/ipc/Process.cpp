#include "platform/ipc/Process.h"

#include "platform/ipc/IpcDeadline.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>

namespace orvia {

namespace {

// How long a child that got SIGKILL may take to be reaped before we give up.
constexpr int kKillReapTimeoutMs = 10000;
// The step of the waiting loop where the kernel offers no process descriptor.
constexpr int kPollStepMs = 10;

std::string ErrnoText(int err)
{
    return std::error_code(err, std::system_category()).message();
}

bool SetError(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

bool HasNul(const std::string& text)
{
    return text.find('\0') != std::string::npos;
}

// Checks what the child will be given before anything is started.
bool CheckSpawnRequest(const std::string& path, const std::vector<std::string>& args, const SpawnOptions& options,
                       std::string* error)
{
    if (path.empty() || path[0] != '/')
        return SetError(error, "refused to start '" + path + "': only absolute paths are started");
    if (HasNul(path))
        return SetError(error, "refused to start a program: the path holds a NUL byte");
    for (const std::string& arg : args) {
        if (HasNul(arg))
            return SetError(error, "refused to start '" + path + "': an argument holds a NUL byte");
    }
    if (options.environment) {
        for (const std::string& entry : *options.environment) {
            if (HasNul(entry) || entry.find('=') == std::string::npos || entry[0] == '=')
                return SetError(error, "refused to start '" + path + "': an environment entry is not NAME=value");
        }
    }
    return true;
}

std::vector<char*> PointerList(const std::string* first, const std::vector<std::string>& rest)
{
    std::vector<char*> list;
    list.reserve(rest.size() + 2);
    if (first)
        list.push_back(const_cast<char*>(first->c_str()));
    for (const std::string& item : rest)
        list.push_back(const_cast<char*>(item.c_str()));
    list.push_back(nullptr);
    return list;
}

// The spawn attributes: default signal handling and an empty mask in the child.
int PrepareAttributes(posix_spawnattr_t& attr, bool newProcessGroup)
{
    sigset_t none;
    sigemptyset(&none);
    sigset_t all;
    sigfillset(&all);
    sigdelset(&all, SIGKILL);
    sigdelset(&all, SIGSTOP);
    short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
    if (newProcessGroup)
        flags |= POSIX_SPAWN_SETPGROUP;
    int rc = posix_spawnattr_setflags(&attr, flags);
    if (rc == 0)
        rc = posix_spawnattr_setsigmask(&attr, &none);
    if (rc == 0)
        rc = posix_spawnattr_setsigdefault(&attr, &all);
    if (rc == 0 && newProcessGroup)
        rc = posix_spawnattr_setpgroup(&attr, 0);
    return rc;
}

// The descriptor set-up: optionally /dev/null for 0-2, and nothing above 2.
int PrepareFileActions(posix_spawn_file_actions_t& actions, bool silenceStdio)
{
    int rc = 0;
    if (silenceStdio) {
        rc = posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        if (rc == 0)
            rc = posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (rc == 0)
            rc = posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    }
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Also descriptors that someone opened without close-on-exec stay behind.
    if (rc == 0)
        rc = posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    return rc;
}

int DecodeExitStatus(int status)
{
    if (WIFEXITED(status))
        return WEXITSTATUS(status);
    if (WIFSIGNALED(status))
        return 128 + WTERMSIG(status);
    return -1;
}

// 1: reaped (exit code stored); 0: still running; -1: not ours or failed.
int TryReap(pid_t pid, int options, int* exitCode, std::string* error)
{
    int status = 0;
    pid_t rc;
    do {
        rc = waitpid(pid, &status, options);
    } while (rc < 0 && errno == EINTR);
    if (rc == pid) {
        if (exitCode)
            *exitCode = DecodeExitStatus(status);
        return 1;
    }
    if (rc == 0)
        return 0;
    if (errno == ECHILD)
        SetError(error, "process " + std::to_string(pid) + " is not a child of this process or was already waited for");
    else
        SetError(error, "cannot wait for process " + std::to_string(pid) + ": " + ErrnoText(errno));
    return -1;
}

// A descriptor that becomes readable when child `pid` ends; -1 where the
// kernel has none (then the caller polls with short sleeps).
int OpenProcessDescriptor(pid_t pid)
{
#ifdef SYS_pidfd_open
    return static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
#else
    (void)pid;
    return -1;
#endif
}

// Sleeps until the child ends (pidfd readable) or `ms` pass.
void AwaitChange(int pidfd, int ms)
{
    if (pidfd >= 0) {
        pollfd p{pidfd, POLLIN, 0};
        poll(&p, 1, ms);
        return;
    }
    const int step = std::min(ms, kPollStepMs);
    const timespec pause{step / 1000, (step % 1000) * 1000000L};
    nanosleep(&pause, nullptr);
}

} // namespace

pid_t SpawnProcess(const std::string& absolutePath, const std::vector<std::string>& args,
                   const SpawnOptions& options, std::string* error)
{
    if (!CheckSpawnRequest(absolutePath, args, options, error))
        return -1;
    std::vector<char*> argv = PointerList(&absolutePath, args);
    std::vector<char*> envp;
    if (options.environment)
        envp = PointerList(nullptr, *options.environment);

    posix_spawnattr_t attr;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_init(&attr);
    posix_spawn_file_actions_init(&actions);
    int rc = PrepareAttributes(attr, options.newProcessGroup);
    if (rc == 0)
        rc = PrepareFileActions(actions, options.silenceStdio);
    pid_t pid = -1;
    if (rc == 0)
        rc = posix_spawn(&pid, absolutePath.c_str(), &actions, &attr, argv.data(),
                         options.environment ? envp.data() : environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        SetError(error, "cannot start '" + absolutePath + "': " + ErrnoText(rc));
        return -1;
    }
    return pid;
}

IpcStatus WaitProcess(pid_t pid, int timeoutMs, int* exitCode, std::string* error)
{
    if (pid <= 0) {
        SetError(error, "no process to wait for");
        return IpcStatus::Error;
    }
    if (timeoutMs < 0)
        return TryReap(pid, 0, exitCode, error) == 1 ? IpcStatus::Ok : IpcStatus::Error;
    const IpcDeadline deadline(timeoutMs);
    const int pidfd = OpenProcessDescriptor(pid);
    IpcStatus result = IpcStatus::TimedOut;
    for (;;) {
        const int reaped = TryReap(pid, WNOHANG, exitCode, error);
        if (reaped != 0) {
            result = reaped == 1 ? IpcStatus::Ok : IpcStatus::Error;
            break;
        }
        if (deadline.Expired() || timeoutMs == 0) {
            SetError(error, "process " + std::to_string(pid) + " is still running");
            break;
        }
        AwaitChange(pidfd, deadline.RemainingMs());
    }
    if (pidfd >= 0)
        close(pidfd);
    return result;
}

bool TerminateProcess(pid_t pid, int graceMs, int* exitCode, std::string* error)
{
    if (pid <= 0)
        return SetError(error, "no process to end");
    // Only an unreaped child keeps its number: check without reaping that the
    // pid is still ours before any signal is sent.
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return SetError(error, "refused to end process " + std::to_string(pid)
                                   + ": it is not a child of this process or was already waited for");
    if (graceMs > 0 && info.si_pid == 0) {
        kill(pid, SIGTERM);
        if (WaitProcess(pid, graceMs, exitCode, error) == IpcStatus::Ok)
            return true;
    }
    if (info.si_pid == 0)
        kill(pid, SIGKILL);
    return WaitProcess(pid, kKillReapTimeoutMs, exitCode, error) == IpcStatus::Ok;
}

} // namespace orvia
