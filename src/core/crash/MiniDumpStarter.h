#pragma once

// MiniDumpStarter: this program's client of the crash service
// (orvia-crashsvc). It reaches the service over the per-user local socket
// RuntimeDir()/orvia-crashsvc, starting the service from the program's own
// folder (by absolute path) when nobody listens, and sends it the two
// requests of a report: the settings (report file and dump flags) and the
// failing thread's exception information.
//
// Everything a request needs (the socket address, the service's path and
// arguments) is prepared by the constructor, so the request calls can run in
// a signal handler: they use only async-signal-safe system calls (socket,
// connect, poll, send, recv, fork without handlers, execve, waitpid,
// clock_gettime, nanosleep) on fixed buffers. Each request waits at most the
// time-out (10 s) for the service, so a hung service cannot hold a crashing
// process.
//
// The service must run as the same user: the kernel's credentials of the
// connection (SO_PEERCRED) are checked, and a listener of another user is
// refused. Results are HRESULT-style values (see below).

#include "core/crash/CrashProtocol.h"
#include "core/crash/ExceptionPointers.h"
#include "platform/dispatch/HResult.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <sys/un.h>

class MiniDumpStarter
{
public:
    static constexpr const char* kServiceName = "orvia-crashsvc"; // the program and its socket
    static constexpr int kRequestTimeoutMs = 10000;

    // The service's answers and the client's own failures.
    static constexpr int32_t kOk = orvia::S_OK;
    static constexpr int32_t kRefused = orvia::S_FALSE;
    static constexpr int32_t kSettingsRefused = orvia::E_NOTIMPL;
    static constexpr int32_t kFailed = orvia::E_FAIL;
    static constexpr int32_t kAccessDenied = orvia::E_ACCESSDENIED; // a service of another user
    static constexpr int32_t kNoService = orvia::E_HANDLE;
    static constexpr int32_t kBrokenPipe = orvia::E_BROKENPIPE;     // the service went away
    static constexpr int32_t kTimedOut = static_cast<int32_t>(0x800705B4); // no answer in time

    // Prepares the socket address and the service's path (the running
    // program's folder + "/orvia-crashsvc"). When the runtime folder cannot
    // be had, every request answers kNoService (PrepareError says why).
    MiniDumpStarter();
    ~MiniDumpStarter() = default;
    MiniDumpStarter(const MiniDumpStarter&) = delete;
    MiniDumpStarter& operator=(const MiniDumpStarter&) = delete;

    bool IsPrepared() const { return m_prepared; }
    const std::string& PrepareError() const { return m_prepareError; }
    // The service program's folder and file name.
    std::string GetFolder() const;
    std::string GetFileName() const;
    // Another service program (an absolute path; tests). False for a
    // relative or too long path.
    bool SetServicePath(const std::string& absolutePath);
    // The time-out of each request (tests shorten it; at least 1 ms).
    void SetTimeoutMs(int milliseconds);
    int TimeoutMs() const { return m_timeoutMs.load(std::memory_order_relaxed); }

    // Connects to the service, starting it first when nobody listens; the
    // connected descriptor, or -1 with the reason in *result (kNoService,
    // kAccessDenied). `servicePid` receives the service's process id.
    int FindService(int32_t* result, pid_t* servicePid = nullptr);
    // Sends one request on `fd` and waits for its reply: kOk when the service
    // did it, kRefused when it refused (the reply's reason says why), else a
    // transport failure (kTimedOut, kBrokenPipe, kFailed).
    int32_t SendRequest(int fd, const uint8_t* data, size_t size, uint16_t kind, orvia::CrashReply* reply);

    // The settings request on a connection of its own: kOk, or
    // kSettingsRefused when the service refused them, or a transport failure.
    int32_t SendSettings(const char* path, uint32_t flags, orvia::CrashReply* reply = nullptr);
    // The exception request on a connection of its own. Null pointers answer
    // orvia::E_INVALIDARG without sending anything. Fills the request's thread
    // and process ids, record and registers from the calling thread and
    // `pointers`; the caller fills the trigger, options, frames and log path.
    int32_t SendException(const orvia::ExceptionPointers* pointers, orvia::CrashExceptionRequest& request,
                          orvia::CrashReply* reply = nullptr);
    // Both requests on one connection, settings first: the exception's result,
    // except 1 when the report was written but the settings had been refused
    // (the service then chose the file; reply->path names it). A transport
    // failure of the settings request ends the call with that failure.
    int32_t WriteDump(const orvia::ExceptionPointers* pointers, orvia::CrashExceptionRequest& request,
                      const char* path, uint32_t flags, orvia::CrashReply* reply);

private:
    int32_t SendSettingsOn(int fd, const char* path, uint32_t flags, orvia::CrashReply* reply);
    int32_t SendExceptionOn(int fd, pid_t servicePid, const orvia::ExceptionPointers* pointers,
                            orvia::CrashExceptionRequest& request, orvia::CrashReply* reply);
    // One connection attempt: the descriptor, or -1 with errno set.
    int ConnectOnce();
    // Starts the service detached from this process (double fork); false when
    // the program is missing or cannot be started.
    bool StartService();
    int32_t CheckPeer(int fd, pid_t* servicePid);

    bool m_prepared = false;
    std::string m_prepareError;
    sockaddr_un m_address{};
    socklen_t m_addressLength = 0;
    char m_servicePath[PATH_MAX] = {};
    char* m_argv[2] = {m_servicePath, nullptr};
    std::atomic<int> m_timeoutMs{kRequestTimeoutMs};
    // The encoded exception request; used under the crash handler's lock only.
    uint8_t m_exceptionMessage[orvia::CrashProtocol::kMaxMessageBytes] = {};
};
