#include "output/scenes/OutputPlayThread.h"

#include "platform/log/Logger.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace orvia {

COutputPlayThread::COutputPlayThread(Play play, Exit onExit, ThreadPriority priority)
    : m_play(std::move(play)), m_onExit(std::move(onExit)), m_priority(priority)
{
    m_thread = std::thread([this] { Run(); });
    m_stdId = m_thread.get_id();
}

COutputPlayThread::~COutputPlayThread()
{
    Quit();
}

void COutputPlayThread::Resume()
{
    {
        std::lock_guard lock(m_parkLock);
        m_resumeRequested = true;
    }
    m_parked.notify_all();
}

void COutputPlayThread::Quit()
{
    {
        std::lock_guard lock(m_parkLock);
        m_quit = true;
    }
    m_parked.notify_all();
    if (m_thread.joinable() && std::this_thread::get_id() != m_thread.get_id()) {
        m_thread.join();
    }
}

void COutputPlayThread::RequestQuit()
{
    {
        std::lock_guard lock(m_parkLock);
        m_quit = true;
    }
    m_parked.notify_all();
}

bool COutputPlayThread::IsQuitting() const
{
    std::lock_guard lock(m_parkLock);
    return m_quit;
}

int32_t COutputPlayThread::GetThreadId() const
{
    return m_threadId.load();
}

bool COutputPlayThread::IsThisThread() const
{
    return std::this_thread::get_id() == m_stdId;
}

bool COutputPlayThread::SleepUntil(std::chrono::steady_clock::time_point deadline)
{
    std::unique_lock lock(m_parkLock);
    m_parked.wait_until(lock, deadline, [this] { return m_quit || m_wakeRequested; });
    m_wakeRequested = false;
    return !m_quit;
}

void COutputPlayThread::Wake()
{
    {
        std::lock_guard lock(m_parkLock);
        m_wakeRequested = true;
    }
    m_parked.notify_all();
}

void COutputPlayThread::Run()
{
    m_threadId.store(static_cast<int32_t>(::syscall(SYS_gettid)));
    ApplyThreadPriority(pthread_self(), m_threadId.load(), m_priority);
    CLogger::Instance().Log(1, "FB", "Created play thread");
    for (;;) {
        {
            std::unique_lock lock(m_parkLock);
            m_parked.wait(lock, [this] { return m_quit || m_resumeRequested; });
            if (m_quit) {
                break;
            }
            m_resumeRequested = false;
            m_wakeRequested = false;
        }
        CLogger::Instance().Log(3, "FB", "Resuming play thread");
        try {
            m_play(*this);
        } catch (const std::exception& e) {
            CLogger::Instance().Log(15, "FB", "Play thread caught exception: %s", e.what());
        } catch (...) {
            CLogger::Instance().Log(15, "FB", "Play thread caught exception");
        }
        CLogger::Instance().Log(3, "FB", "Suspending Play thread");
    }
    if (m_onExit) {
        try {
            m_onExit();
        } catch (...) {
            CLogger::Instance().Log(15, "FB", "Play thread caught exception");
        }
    }
    CLogger::Instance().Log(3, "FB", "Exiting Play thread");
}

} // namespace orvia
