#include "assetbrowser/catalogues/ThumbnailWorker.h"

#include "core/crash/CrashHandler.h"
#include "platform/threads/StopWorkerThread.h"

namespace orvia::assetbrowser {

CBrowserThumbnailWorker::CBrowserThumbnailWorker(std::string name)
    : m_thread(std::move(name), ThreadPriority::BelowNormal)
{
}

CBrowserThumbnailWorker::~CBrowserThumbnailWorker()
{
    Stop();
    if (!Running())
        m_thread.Stop();
    // A run still going after the time limit keeps the thread; the
    // thread's own destructor joins it when it ends.
}

uint32_t CBrowserThumbnailWorker::Pack(int32_t cellIndex, uint32_t generation)
{
    return (static_cast<uint32_t>(cellIndex) << 16) | (generation & 0xFFFFu);
}

bool CBrowserThumbnailWorker::Running() const
{
    return m_ended && !m_ended->IsSet();
}

bool CBrowserThumbnailWorker::Start(Run run)
{
    if (!m_thread.IsRunning() && !m_thread.Start())
        return false;
    m_thread.SetPriority(ThreadPriority::BelowNormal);
    auto stop = std::make_shared<ThreadEvent>(ThreadEvent::ResetMode::Manual);
    auto ended = std::make_shared<ThreadEvent>(ThreadEvent::ResetMode::Manual);
    const uint32_t generation = m_generation;
    const bool posted = m_thread.Post([run = std::move(run), stop, ended, generation] {
        static thread_local const bool guarded = CCrashHandler::InstallThreadHandlers();
        (void)guarded;
        run(*stop, generation);
        ended->Set();
    });
    if (!posted)
        return false;
    m_stop = std::move(stop);
    m_ended = std::move(ended);
    return true;
}

bool CBrowserThumbnailWorker::Stop()
{
    ++m_generation;
    if (!m_ended)
        return true;
    const std::shared_ptr<ThreadEvent> ended = m_ended;
    WorkerStopHooks hooks;
    hooks.waitForEnd = [ended](uint32_t ms) { return ended->Wait(ms); };
    hooks.priority = [this] { return m_thread.Priority(); };
    hooks.setPriority = [this](ThreadPriority priority) { m_thread.SetPriority(priority); };
    hooks.name = m_thread.Name();
    const bool stopped = StopWorkerThread(hooks, m_stop.get(), kStopTimeLimitMs, false);
    if (stopped) {
        m_stop.reset();
        m_ended.reset();
    }
    return stopped;
}

} // namespace orvia::assetbrowser
