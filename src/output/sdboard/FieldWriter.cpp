#include "output/sdboard/FieldWriter.h"

#include "platform/threads/WorkerThread.h"

namespace orvia {

CFieldWriter::CFieldWriter(const std::string& name, std::function<void()> pass)
    : m_pass(std::move(pass)), m_thread(std::make_unique<WorkerThread>(name, ThreadPriority::TimeCritical))
{
    m_started = m_thread->Start() && m_thread->Post([this] { Body(); });
}

CFieldWriter::~CFieldWriter()
{
    Join();
}

void CFieldWriter::Resume()
{
    {
        std::lock_guard lock(m_parkLock);
        ++m_resumes;
    }
    m_park.notify_all();
}

bool CFieldWriter::IsBusy() const
{
    std::lock_guard lock(m_parkLock);
    return m_running || m_resumes > 0;
}

void CFieldWriter::Join()
{
    {
        std::lock_guard lock(m_parkLock);
        m_quit = true;
    }
    m_park.notify_all();
    if (m_thread)
        m_thread->Stop();
}

void CFieldWriter::Body()
{
    std::unique_lock lock(m_parkLock);
    for (;;) {
        m_park.wait(lock, [this] { return m_quit || m_resumes > 0; });
        if (m_quit)
            return;
        --m_resumes;
        m_running = true;
        lock.unlock();
        m_pass();
        lock.lock();
        m_running = false;
    }
}

} // namespace orvia
