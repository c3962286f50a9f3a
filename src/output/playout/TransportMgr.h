#pragma once

// CTransportMgr: the frame clock of one output. A periodic timer ticks at
// the message's rate; in the callback form each tick runs the buffer's
// transport step (Tick: due pauses and jumps, the pause countdown) and
// publishes the frame when the step says so; in the event form each tick
// only signals, and the buffer's play loop waits for it (Wait), sets the
// frame and publishes it itself. A published frame wakes WaitNextFrame and
// goes to the transport bar while the buffer is its manager's current one.
//
// Pause commands: at their frame the clock holds for their number of ticks
// ("Paused for Delay" on the output's status), or with -1 until Reset or
// ClearPauseCountdown. Jump commands: at their frame the clock goes to
// their target. Each command acts once; commands are kept in the order
// added, which is ascending frame order.
//
// CTransportMgr::Factory makes one for each frame buffer; a buffer without
// a factory makes one itself. Thread-safe: the timer's thread, the play
// thread and the user-interface thread call it; m_stateLock guards the
// frame, the pause countdown, the commands and the published frame.

#include "output/ports/OutputTransport.h"
#include "platform/threads/ThreadEvent.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace orvia {

class CFrameBuffer;

class CTransportMgr : public IOutputTransport
{
public:
    // A pause of this many ticks lasts until Reset or ClearPauseCountdown.
    static constexpr int32_t kEndlessPause = -1;
    // No frame published yet.
    static constexpr int32_t kNoFrame = -1;

    explicit CTransportMgr(CFrameBuffer& buffer);
    ~CTransportMgr() override;
    CTransportMgr(const CTransportMgr&) = delete;
    CTransportMgr& operator=(const CTransportMgr&) = delete;

    // ---- IOutputTransport ----
    bool Start(int32_t intervalMs, int32_t frame, bool callback) override;
    void Stop() override;
    void Reset() override;
    bool IsTimerRunning() const override;
    bool Wait(uint32_t timeoutMs) override;
    void SetFrame(int32_t frame) override;
    int32_t GetFrame() const override;
    // Publishes the frame when it is new, then shows it on the bar.
    void Refresh() override;
    // The frame goes to the transport bar while the buffer is its manager's
    // current one; false when it did not.
    bool PostFrame() override;
    void AddPause(int32_t frame, int32_t value) override;
    void AddJump(int32_t frame, int32_t target) override;
    void SetFollowing(bool on) override { m_following.store(on); }
    bool IsFollowing() const override { return m_following.load(); }
    void ClearPauseCountdown() override;
    // The step of one tick: while not paused a command at the frame acts
    // (a pause starts its countdown, a jump moves the frame) and the frame
    // is shown, whether the bar took it being the answer; while paused the
    // countdown runs down (not an endless one) and the answer is true only
    // when it reaches 0 before any frame was published.
    bool Tick() override;

    // The frame published next within `timeoutMs`, or kNoFrame.
    int32_t WaitNextFrame(uint32_t timeoutMs);
    int32_t GetPauseCount() const;
    int32_t GetPublishedFrame() const;
    size_t GetCommandCount() const;

    class Factory : public IOutputTransportFactory
    {
    public:
        std::unique_ptr<IOutputTransport> CreateTransport(CFrameBuffer& buffer) override;
    };

private:
    enum class CommandKind
    {
        Pause = 1,
        Jump = 2,
    };
    struct Command
    {
        int32_t frame = 0;
        CommandKind kind = CommandKind::Pause;
        int32_t value = 0;
    };
    class Clock;

    void OnClockTick();
    void PublishFrame();

    CFrameBuffer& m_buffer;
    std::unique_ptr<Clock> m_clock;
    mutable std::mutex m_stateLock; // guards the fields below
    int32_t m_frame = 0;
    int32_t m_pauseCount = 0;
    int32_t m_publishedFrame = kNoFrame;
    std::vector<Command> m_commands;
    ThreadEvent m_tickEvent{ThreadEvent::ResetMode::Automatic, false};
    ThreadEvent m_nextFrameEvent{ThreadEvent::ResetMode::Automatic, false};
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_following{false};
};

// A frame change of `buffer` to `frame`: while the buffer is shown in the
// canvas view, renders field 2 and `transport` follows it, the transport
// queues a jump from the buffer's present frame to `frame`.
void MoveFollowingTransport(const CFrameBuffer& buffer, IOutputTransport& transport, int32_t frame);

} // namespace orvia
