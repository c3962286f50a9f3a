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
    m_park.Change([](Park& park) { ++park.resumes; });
}

bool CFieldWriter::IsBusy() const
{
    const Park park = m_park.Get();
    return park.running || park.resumes > 0;
}

void CFieldWriter::Join()
{
    m_park.Change([](Park& park) { park.quit = true; });
    if (m_thread)
        m_thread->Stop();
}

void CFieldWriter::Body()
{
    const auto resumedOrQuit = [](const Park& park) { return park.quit || park.resumes > 0; };
    for (;;) {
        const bool quit = m_park.WaitThen(resumedOrQuit, [](Park& park) {
            if (park.quit)
                return true;
            --park.resumes;
            park.running = true;
            return false;
        });
        if (quit)
            return;
        m_pass();
        m_park.With([](Park& park) { park.running = false; });
    }
}

} // namespace orvia
