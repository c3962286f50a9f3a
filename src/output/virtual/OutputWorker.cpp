#include "output/virtual/OutputWorker.h"

#include "platform/threads/ThreadPriority.h"

#include <chrono>
#include <pthread.h>
#include <unistd.h>

namespace orvia {

bool COutputWorker::Start(std::string name, std::function<bool()> run)
{
    if (m_thread.joinable() || !run)
        return false;
    m_name = std::move(name);
    m_run = std::move(run);
    {
        std::lock_guard lock(m_lock);
        m_quit = false;
        m_pending = false;
    }
    m_thread = std::thread([this] { Loop(); });
    return true;
}

void COutputWorker::Loop()
{
    pthread_setname_np(pthread_self(), m_name.substr(0, 15).c_str());
    ApplyThreadPriority(pthread_self(), static_cast<int32_t>(gettid()), ThreadPriority::TimeCritical);
    std::unique_lock lock(m_lock);
    for (;;) {
        m_changed.wait(lock, [this] { return m_quit || m_pending; });
        if (m_quit)
            return;
        m_pending = false;
        m_running = true;
        lock.unlock();
        const bool did = m_run();
        lock.lock();
        m_running = false;
        ++m_runs;
        if (!did)
            m_exitCode = kNothingDone;
        m_changed.notify_all();
    }
}

void COutputWorker::Resume()
{
    std::lock_guard lock(m_lock);
    if (!m_thread.joinable() || m_running || m_pending)
        return;
    m_pending = true;
    m_changed.notify_all();
}

bool COutputWorker::WaitIdle(uint32_t timeoutMs)
{
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [this] { return !m_running && !m_pending; });
}

bool COutputWorker::IsIdle() const
{
    std::lock_guard lock(m_lock);
    return !m_running && !m_pending;
}

void COutputWorker::Quit()
{
    {
        std::lock_guard lock(m_lock);
        m_quit = true;
        m_changed.notify_all();
    }
    if (m_thread.joinable())
        m_thread.join();
}

int32_t COutputWorker::GetExitCode() const
{
    std::lock_guard lock(m_lock);
    return m_exitCode;
}

int64_t COutputWorker::GetRunCount() const
{
    std::lock_guard lock(m_lock);
    return m_runs;
}

} // namespace orvia
