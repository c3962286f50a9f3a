#include "app/AutomatedClientWatch.h"

#include "core/crash/CrashHandler.h"
#include "platform/log/Logger.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace orvia {

namespace {

constexpr uint32_t kNoThread = 0xFFFFFFFFu;

// The watch thread's id as the log shows it.
uint32_t LoggedThreadId(const std::thread& thread)
{
    return static_cast<uint32_t>(std::hash<std::thread::id>{}(thread.get_id()));
}

int OpenProcess(int32_t pid)
{
    return static_cast<int>(::syscall(SYS_pidfd_open, static_cast<pid_t>(pid), 0));
}

// True while the process behind the descriptor runs (the descriptor turns
// readable when it ends).
bool ProcessRuns(int pidfd)
{
    pollfd entry{pidfd, POLLIN, 0};
    return ::poll(&entry, 1, 0) == 0;
}

} // namespace

CAutomatedClientWatch::CAutomatedClientWatch(std::function<void()> clientGone, std::chrono::milliseconds pollInterval)
    : m_clientGone(std::move(clientGone)), m_interval(pollInterval)
{
}

CAutomatedClientWatch::~CAutomatedClientWatch()
{
    m_stop.Set(true);
    for (std::thread& thread : m_threads)
        thread.join();
}

void CAutomatedClientWatch::SetAutomatedClientHwnd(uint64_t window)
{
    if (m_window != 0 || window == 0)
        return;
    m_window = window;
    uint32_t threadId = kNoThread;
    if (m_windowProbe.exists && (!m_windowProbe.available || m_windowProbe.available())) {
        m_threads.emplace_back([this, window] { WatchWindow(window); });
        threadId = LoggedThreadId(m_threads.back());
    }
    std::string title = m_windowProbe.title ? m_windowProbe.title(window) : std::string();
    if (title.size() > 100)
        title.resize(100);
    CLogger::Instance().Log(1, "Plugin", "AutomatedClientHWND set to %s, WatchThreadID = %x", title.c_str(), threadId);
}

bool CAutomatedClientWatch::SetAutomatedClientProcess(int32_t pid)
{
    if (m_window != 0)
        return false;
    const int pidfd = pid > 0 ? OpenProcess(pid) : -1;
    const int error = pidfd < 0 ? (pid > 0 ? errno : ESRCH) : 0;
    if (pidfd < 0 || !ProcessRuns(pidfd)) {
        CLogger::Instance().Log(7, "Plugin", "AutomatedClientProcess could not watch pid %d, handle %x.  Error = %d", pid,
                                pidfd < 0 ? 0u : static_cast<unsigned>(pidfd), pidfd < 0 ? error : ESRCH);
        if (pidfd >= 0)
            ::close(pidfd);
        return false;
    }
    m_pid = pid;
    m_threads.emplace_back([this, pidfd] { WatchProcess(pidfd); });
    CLogger::Instance().Log(1, "Plugin", "AutomatedClientProcess set to %d (%x), WatchThreadID = %x", pid,
                            static_cast<unsigned>(pidfd), LoggedThreadId(m_threads.back()));
    return true;
}

bool CAutomatedClientWatch::WaitInterval()
{
    return !m_stop.WaitFor(m_interval, [](bool stop) { return stop; });
}

void CAutomatedClientWatch::WatchWindow(uint64_t window)
{
    CCrashHandler::InstallThreadHandlers();
    while (m_windowProbe.exists(window)) {
        if (!WaitInterval())
            return;
    }
    CLogger::Instance().Log(3, "Plugin", "Client no longer available; server exiting");
    ReportGone();
}

void CAutomatedClientWatch::WatchProcess(int pidfd)
{
    CCrashHandler::InstallThreadHandlers();
    while (ProcessRuns(pidfd)) {
        if (!WaitInterval()) {
            ::close(pidfd);
            return;
        }
    }
    // Another program's exit code cannot be read (only its parent reaps it): -1.
    CLogger::Instance().Log(3, "Plugin", "Client process %x no longer available (exitCode %d); server exiting",
                            static_cast<unsigned>(pidfd), -1);
    ::close(pidfd);
    ReportGone();
}

void CAutomatedClientWatch::ReportGone()
{
    if (m_clientGone)
        m_clientGone();
}

} // namespace orvia
