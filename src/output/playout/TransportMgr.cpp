#include "output/playout/TransportMgr.h"

#include "core/timers/MultimediaTimer.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/FrameCounterDisplay.h"
#include "platform/services/ServiceSlot.h"

#include <algorithm>

namespace orvia {

namespace {

const char* const kTransportPausedText = "Paused for Delay";

} // namespace

// The periodic timer of a clock: each tick signals the clock's tick event
// and, in the callback form, runs the clock's step.
class CTransportMgr::Clock : public CMultimediaTimer
{
public:
    Clock(CTransportMgr& owner, bool callback) : m_owner(owner), m_callback(callback) {}
    ~Clock() override { Stop(); }
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;

    void OnTimer() override
    {
        m_owner.m_tickEvent.Set();
        if (m_callback)
            m_owner.OnClockTick();
    }

private:
    CTransportMgr& m_owner;
    const bool m_callback;
};

CTransportMgr::CTransportMgr(CFrameBuffer& buffer) : m_buffer(buffer) {}

CTransportMgr::~CTransportMgr()
{
    // No tick reaches the clock once its timer is stopped.
    m_clock.reset();
}

bool CTransportMgr::Start(int32_t intervalMs, int32_t frame, bool callback)
{
    Stop();
    if (intervalMs <= 0)
        return false;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        m_frame = frame;
    }
    m_tickEvent.Reset();
    auto clock = std::make_unique<Clock>(*this, callback);
    if (!clock->Start(static_cast<uint32_t>(intervalMs)))
        return false;
    m_clock = std::move(clock);
    m_running.store(true);
    return true;
}

void CTransportMgr::Stop()
{
    m_running.store(false);
    // Not under the state lock: stopping waits for a tick under way, and a
    // tick takes that lock.
    if (m_clock) {
        m_clock->Stop();
        m_clock.reset();
    }
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        m_pauseCount = 0;
    }
    // A waiter for the next frame learns that none comes.
    m_nextFrameEvent.Set();
}

void CTransportMgr::Reset()
{
    Stop();
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_commands.clear();
    m_pauseCount = 0;
    m_publishedFrame = kNoFrame;
    m_nextFrameEvent.Reset();
}

bool CTransportMgr::IsTimerRunning() const
{
    return m_running.load();
}

bool CTransportMgr::Wait(uint32_t timeoutMs)
{
    return m_running.load() && m_tickEvent.Wait(timeoutMs);
}

void CTransportMgr::SetFrame(int32_t frame)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_frame = frame;
}

int32_t CTransportMgr::GetFrame() const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_frame;
}

void CTransportMgr::Refresh()
{
    PublishFrame();
}

void CTransportMgr::PublishFrame()
{
    bool published = false;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (m_frame != m_publishedFrame) {
            m_publishedFrame = m_frame;
            published = true;
        }
    }
    if (published)
        m_nextFrameEvent.Set();
    PostFrame();
}

bool CTransportMgr::PostFrame()
{
    ITransportBar* bar = Service<ITransportBar>();
    if (!bar || !m_buffer.IsCurrent())
        return false;
    bar->PostFrame(GetFrame());
    return true;
}

void CTransportMgr::AddPause(int32_t frame, int32_t value)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_commands.push_back({frame, CommandKind::Pause, value});
}

void CTransportMgr::AddJump(int32_t frame, int32_t target)
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_commands.push_back({frame, CommandKind::Jump, target});
}

void MoveFollowingTransport(const CFrameBuffer& buffer, IOutputTransport& transport, int32_t frame)
{
    // The field word the buffer renders with while its frames drive the transport.
    constexpr int32_t kFollowedField = 2;
    if (buffer.GetCanvasView() && buffer.GetFieldWord() == kFollowedField && transport.IsFollowing())
        transport.AddJump(buffer.GetCurrentFrame(), frame);
}

void CTransportMgr::ClearPauseCountdown()
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    m_pauseCount = 0;
}

bool CTransportMgr::Tick()
{
    bool showStatus = false;
    bool clearStatus = false;
    bool endedBeforeAnyFrame = false;
    bool publishJumpedFrom = false;
    {
        std::lock_guard<std::mutex> lock(m_stateLock);
        if (m_pauseCount == 0) {
            // The first command at the frame acts, once; the search ends at
            // the first command of a later frame.
            auto found = m_commands.end();
            for (auto it = m_commands.begin(); it != m_commands.end() && it->frame <= m_frame; ++it) {
                if (it->frame == m_frame) {
                    found = it;
                    break;
                }
            }
            if (m_running.load() && found != m_commands.end()) {
                if (found->kind == CommandKind::Pause) {
                    m_pauseCount = found->value;
                    showStatus = found->value != kEndlessPause;
                } else {
                    publishJumpedFrom = true;
                    m_publishedFrame = m_frame;
                    m_frame = found->value;
                }
                m_commands.erase(found);
            }
        } else if (m_pauseCount < 0) {
            return false;
        } else if (--m_pauseCount == 0) {
            clearStatus = true;
            endedBeforeAnyFrame = m_publishedFrame == kNoFrame;
        } else {
            return false;
        }
    }
    if (publishJumpedFrom)
        m_nextFrameEvent.Set();
    if (showStatus)
        m_buffer.ShowStatus(QString::fromLatin1(kTransportPausedText));
    if (clearStatus) {
        m_buffer.ShowStatus(QString());
        return endedBeforeAnyFrame;
    }
    return PostFrame();
}

void CTransportMgr::OnClockTick()
{
    if (m_buffer.TransportIsRunning())
        PublishFrame();
}

int32_t CTransportMgr::WaitNextFrame(uint32_t timeoutMs)
{
    if (!m_nextFrameEvent.Wait(timeoutMs))
        return kNoFrame;
    return GetPublishedFrame();
}

int32_t CTransportMgr::GetPauseCount() const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_pauseCount;
}

int32_t CTransportMgr::GetPublishedFrame() const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_publishedFrame;
}

size_t CTransportMgr::GetCommandCount() const
{
    std::lock_guard<std::mutex> lock(m_stateLock);
    return m_commands.size();
}

std::unique_ptr<IOutputTransport> CTransportMgr::Factory::CreateTransport(CFrameBuffer& buffer)
{
    return std::make_unique<CTransportMgr>(buffer);
}

} // namespace orvia
