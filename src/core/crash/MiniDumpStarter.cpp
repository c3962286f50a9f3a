#include "core/crash/MiniDumpStarter.h"

#include "core/crash/CpuRegisters.h"
#include "core/crash/SignalSafeBuffer.h"
#include "platform/dispatch/HResult.h"
#include "platform/ipc/RuntimeDir.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

using orvia::CrashExceptionRequest;
using orvia::CrashProtocol;

namespace {

int64_t NowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

int RemainingMs(int64_t deadline)
{
    const int64_t left = deadline - NowMs();
    return left <= 0 ? 0 : static_cast<int>(left);
}

void SleepMs(int milliseconds)
{
    timespec delay{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&delay, &delay) != 0 && errno == EINTR) {
    }
}

// Waits for `events` on `fd` until the deadline; resumes after EINTR (a
// tracer's interruption of this thread, another signal) with the time left.
bool WaitFor(int fd, short events, int64_t deadline)
{
    for (;;) {
        pollfd p{fd, events, 0};
        const int n = poll(&p, 1, RemainingMs(deadline));
        if (n > 0)
            return (p.revents & (events | POLLHUP | POLLERR)) != 0;
        if (n == 0 || errno != EINTR)
            return false;
    }
}

// The program's own folder, from the kernel's link to the running executable.
std::string ProgramFolder()
{
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0)
        return std::string();
    std::string text(path, static_cast<size_t>(n));
    const size_t slash = text.rfind('/');
    return slash == std::string::npos ? std::string() : text.substr(0, slash == 0 ? 1 : slash);
}

// The child side of StartService: a new session, no inherited descriptors,
// default signal handling and an empty mask, then the service program.
[[noreturn]] void ExecService(char* const* argv)
{
    setsid();
    const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (null >= 0) {
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
    }
    if (close_range(3, ~0u, 0) != 0) {
        for (int fd = 3; fd < 1024; ++fd)
            close(fd);
    }
    struct sigaction dfl{};
    dfl.sa_handler = SIG_DFL;
    for (int sig = 1; sig < NSIG; ++sig)
        sigaction(sig, &dfl, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(argv[0], argv, environ);
    _exit(127);
}

} // namespace

MiniDumpStarter::MiniDumpStarter()
{
    SetServicePath(ProgramFolder() + "/" + kServiceName);
    const std::string socketPath = orvia::LocalSocketPath(kServiceName, &m_prepareError);
    if (socketPath.empty())
        return;
    if (socketPath.size() >= sizeof m_address.sun_path) {
        m_prepareError = "the socket path " + socketPath + " is too long";
        return;
    }
    m_address.sun_family = AF_UNIX;
    std::memcpy(m_address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    m_addressLength = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + socketPath.size() + 1);
    m_prepared = true;
}

std::string MiniDumpStarter::GetFolder() const
{
    const std::string path(m_servicePath);
    return path.substr(0, path.rfind('/'));
}

std::string MiniDumpStarter::GetFileName() const
{
    const std::string path(m_servicePath);
    return path.substr(path.rfind('/') + 1);
}

bool MiniDumpStarter::SetServicePath(const std::string& absolutePath)
{
    if (absolutePath.empty() || absolutePath[0] != '/' || absolutePath.size() >= sizeof m_servicePath
        || absolutePath.find('\0') != std::string::npos)
        return false;
    std::memcpy(m_servicePath, absolutePath.c_str(), absolutePath.size() + 1);
    return true;
}

void MiniDumpStarter::SetTimeoutMs(int milliseconds)
{
    m_timeoutMs.store(milliseconds < 1 ? 1 : milliseconds, std::memory_order_relaxed);
}

int MiniDumpStarter::ConnectOnce()
{
    const int fd = socket(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&m_address), m_addressLength) == 0)
        return fd;
    const int err = errno;
    close(fd);
    errno = err;
    return -1;
}

bool MiniDumpStarter::StartService()
{
    if (access(m_servicePath, X_OK) != 0)
        return false;
    // _Fork runs no fork handlers, so it is safe in a signal handler even when
    // the fault happened inside the allocator.
    const pid_t child = _Fork();
    if (child < 0)
        return false;
    if (child == 0) {
        // The intermediate child leaves at once, so the service is adopted by
        // init and never becomes a zombie of (or a child killed with) us.
        if (_Fork() == 0)
            ExecService(m_argv);
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

int32_t MiniDumpStarter::CheckPeer(int fd, pid_t* servicePid)
{
    ucred peer{};
    socklen_t length = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0 || peer.uid != geteuid())
        return kAccessDenied;
    if (servicePid)
        *servicePid = peer.pid;
    return kOk;
}

int MiniDumpStarter::FindService(int32_t* result, pid_t* servicePid)
{
    *result = kNoService;
    if (!m_prepared)
        return -1;
    const int64_t deadline = NowMs() + TimeoutMs();
    bool started = false;
    for (;;) {
        const int fd = ConnectOnce();
        if (fd >= 0) {
            *result = CheckPeer(fd, servicePid);
            if (*result == kOk)
                return fd;
            close(fd);
            return -1;
        }
        const int err = errno;
        const bool nobodyListens = err == ENOENT || err == ECONNREFUSED;
        if (nobodyListens && !started) {
            if (!StartService())
                return -1;
            started = true;
        } else if (!nobodyListens && err != EAGAIN && err != EINTR) {
            return -1;
        }
        if (RemainingMs(deadline) == 0)
            return -1;
        SleepMs(10);
    }
}

int32_t MiniDumpStarter::SendRequest(int fd, const uint8_t* data, size_t size, uint16_t kind, orvia::CrashReply* reply)
{
    const int64_t deadline = NowMs() + TimeoutMs();
    for (;;) {
        if (send(fd, data, size, MSG_NOSIGNAL) >= 0)
            break;
        if (errno == EPIPE || errno == ECONNRESET)
            return kBrokenPipe;
        if (errno != EAGAIN && errno != EINTR)
            return kFailed;
        if (!WaitFor(fd, POLLOUT, deadline))
            return RemainingMs(deadline) == 0 ? kTimedOut : kBrokenPipe;
    }
    uint8_t answer[16 + CrashProtocol::kMaxReplyPathBytes + orvia::kCrashMaxReasonBytes];
    for (;;) {
        if (!WaitFor(fd, POLLIN, deadline))
            return kTimedOut;
        const ssize_t n = recv(fd, answer, sizeof answer, MSG_TRUNC);
        if (n == 0)
            return kBrokenPipe;
        if (n < 0 && (errno == EAGAIN || errno == EINTR))
            continue;
        if (n < 0)
            return errno == ECONNRESET ? kBrokenPipe : kFailed;
        if (static_cast<size_t>(n) > sizeof answer || !CrashProtocol::DecodeReply(answer, n, kind, *reply))
            return kFailed;
        return reply->accepted ? kOk : kRefused;
    }
}

int32_t MiniDumpStarter::SendSettingsOn(int fd, const char* path, uint32_t flags, orvia::CrashReply* reply)
{
    // The service gets the folder and the file name apart, so that it can
    // check each.
    const size_t length = orvia::SafeLength(path, PATH_MAX);
    size_t slash = length;
    while (slash > 0 && path[slash - 1] != '/')
        --slash;
    const size_t folderLength = slash > 1 ? slash - 1 : slash;
    uint8_t message[16 + orvia::kCrashMaxPathBytes + orvia::kCrashMaxFileNameBytes];
    const size_t size = CrashProtocol::EncodeSettings(flags, path, folderLength, path + slash, length - slash,
                                                      message, sizeof message);
    if (size == 0)
        return orvia::E_INVALIDARG;
    const int32_t r = SendRequest(fd, message, size, CrashProtocol::kKindSettings, reply);
    return r == kRefused ? kSettingsRefused : r;
}

int32_t MiniDumpStarter::SendExceptionOn(int fd, pid_t servicePid, const orvia::ExceptionPointers* pointers,
                                         CrashExceptionRequest& request, orvia::CrashReply* reply)
{
    request.threadId = static_cast<uint32_t>(gettid());
    request.processId = static_cast<uint32_t>(getpid());
    if (pointers->record)
        request.record = *pointers->record;
    request.arch = static_cast<uint32_t>(orvia::CpuRegisters::HostArch());
    request.registerCount = static_cast<uint32_t>(orvia::CpuRegisters::FromContext(pointers->context, request.registers));
    const size_t size = CrashProtocol::EncodeException(request, m_exceptionMessage, sizeof m_exceptionMessage);
    if (size == 0)
        return orvia::E_INVALIDARG;
    // Where the system lets only ancestors trace a process (Yama), name the
    // service as this process's tracer while it reads the other threads.
    prctl(PR_SET_PTRACER, static_cast<unsigned long>(servicePid), 0, 0, 0);
    const int32_t r = SendRequest(fd, m_exceptionMessage, size, CrashProtocol::kKindException, reply);
    prctl(PR_SET_PTRACER, 0, 0, 0, 0);
    return r;
}

int32_t MiniDumpStarter::SendSettings(const char* path, uint32_t flags, orvia::CrashReply* reply)
{
    orvia::CrashReply local;
    int32_t result = kNoService;
    const int fd = FindService(&result);
    if (fd < 0)
        return result;
    result = SendSettingsOn(fd, path, flags, reply ? reply : &local);
    close(fd);
    return result;
}

int32_t MiniDumpStarter::SendException(const orvia::ExceptionPointers* pointers, CrashExceptionRequest& request,
                                       orvia::CrashReply* reply)
{
    if (!pointers)
        return orvia::E_INVALIDARG;
    orvia::CrashReply local;
    int32_t result = kNoService;
    pid_t servicePid = 0;
    const int fd = FindService(&result, &servicePid);
    if (fd < 0)
        return result;
    result = SendExceptionOn(fd, servicePid, pointers, request, reply ? reply : &local);
    close(fd);
    return result;
}

int32_t MiniDumpStarter::WriteDump(const orvia::ExceptionPointers* pointers, CrashExceptionRequest& request,
                                   const char* path, uint32_t flags, orvia::CrashReply* reply)
{
    if (!pointers)
        return orvia::E_INVALIDARG;
    int32_t result = kNoService;
    pid_t servicePid = 0;
    const int fd = FindService(&result, &servicePid);
    if (fd < 0)
        return result;
    const int32_t settings = SendSettingsOn(fd, path, flags, reply);
    // A service that did not answer the settings will not answer the
    // exception either: give up now rather than wait a second time-out.
    if (settings < 0 && settings != kSettingsRefused && settings != orvia::E_INVALIDARG) {
        close(fd);
        return settings;
    }
    const int32_t exception = SendExceptionOn(fd, servicePid, pointers, request, reply);
    close(fd);
    return exception >= 0 && settings < 0 ? kRefused : exception;
}
