#pragma once

// CTransformationPlayState: where a transformation stands while it plays.
//
// The play thread moves it one frame per output frame (Advance). Its current
// frame is a scene-timeline frame (absolute); pauses hold it while the
// output clock runs on, and loops move it back. The time base counts how far
// the play position has fallen behind the clock through both, so that
//
//     play position for clock frame F = F - time base
//
// and Resolve turns a clock frame into a frame relative to the
// transformation's start. A looping transformation (its loop flag) wraps
// relative frames into 0 .. length - 1.
//
// Pause kinds: 0 none, 1 wait for a take or continue request, 2 timed (the
// argument counts frames), 3 wait for a GPI pin (the argument is the pin),
// 4 event pause (released by a continue request), 5 wait for a GPI output
// (the argument is the pin).
//
// Every word is atomic: the play thread advances it while other threads
// (automation, the operator's take) ask for a continue or signal a pin.

#include <atomic>
#include <cstdint>

class CTransformationPlayState
{
public:
    enum PauseKind : int32_t {
        kNoPause = 0,
        kPauseTake = 1,
        kPauseTimed = 2,
        kPauseGpi = 3,
        kPauseEvent = 4,
        kPauseGpiOutput = 5,
    };

    // Back to rest at `frame` (absolute): no pause, no loop passes, no lag.
    void Reset(int32_t frame);

    int32_t GetCurrentFrame() const { return m_currentFrame.load(); }
    void SetCurrentFrame(int32_t frame) { m_currentFrame.store(frame); }
    int32_t GetTimeBase() const { return m_timeBase.load(); }
    void SetTimeBase(int32_t frames) { m_timeBase.store(frames); }

    // Frame relative to `start` for clock frame `frame`; a negative frame
    // means the current frame.
    int32_t Resolve(int32_t frame, int32_t start, int32_t length, bool loop) const;
    // One output frame on. A pause holds the position (the clock runs on);
    // a timed pause counts down and ends when it runs out. True when a
    // pause ended here.
    bool Advance(int32_t start, int32_t length, bool loop);

    // Enters a pause of `kind` with its argument; kind 0 clears the pause.
    void SetPause(int32_t kind, int32_t argument);
    bool IsPaused() const { return m_pauseKind.load() != kNoPause; }
    int32_t GetPauseKind() const { return m_pauseKind.load(); }
    int32_t GetPauseArgument() const { return m_pauseArgument.load(); }
    // Frames a timed pause still holds.
    int32_t GetPauseRemaining() const { return m_pauseRemaining.load(); }
    // Whether the pause ends at this frame and field: never on field 1;
    // otherwise by kind (take and event pauses on a continue request, timed
    // when run out, GPI kinds when their pin was signalled). True when not
    // paused.
    bool IsPauseOver(int32_t frame, int32_t field) const;
    // Ends the pause when it is over; false while still paused.
    bool CheckPauseRelease(int32_t frame, int32_t field);
    void RequestContinue() { m_continueRequest.store(true); }
    void ClearContinueRequest() { m_continueRequest.store(false); }
    bool IsContinueRequested() const { return m_continueRequest.load(); }
    // A GPI pin fired: releases a GPI pause waiting for that pin (at its
    // next check). True when the pause waits for it.
    bool SignalGpi(int32_t pin);

    // A loop that ends at this frame: while the pass counter differs from
    // `iterations`, counts one more pass and moves the current frame back to
    // `frame - loopFrames` (not below 0, never forward); otherwise the
    // counter starts again. True when it jumped.
    bool ApplyLoop(int32_t iterations, int32_t loopFrames, int32_t frame);
    int32_t GetLoopCounter() const { return m_loopCounter.load(); }

    // A held event (an off-line render's Save-As activation, known here by
    // its address only, never reached through it) holds the transformation
    // in a timed pause: the event held before becomes the previous one.
    // When the timed pause ends, the held event becomes the previous one and
    // none is held.
    void HoldEvent(const void* event);
    // True once, after a hold ended (no held event but a previous one): the
    // previous one is forgotten and the key frame is to be processed again.
    bool HasPendingRefire();

    int32_t GetLastProcessedFrame() const { return m_lastProcessedFrame.load(); }
    void SetLastProcessedFrame(int32_t frame) { m_lastProcessedFrame.store(frame); }
    // The hold word that playback sets to hold the transformation, with its
    // frame count; non-zero while held.
    int32_t GetHoldMode() const { return m_holdMode.load(); }
    int32_t GetHoldFrames() const { return m_holdFrames.load(); }
    void SetHold(int32_t mode, int32_t frames);

private:
    void EndPause();

    std::atomic<int32_t> m_currentFrame{0};
    std::atomic<int32_t> m_timeBase{0};
    std::atomic<int32_t> m_pauseKind{kNoPause};
    std::atomic<int32_t> m_pauseArgument{0};
    std::atomic<int32_t> m_pauseRemaining{0};
    std::atomic<bool> m_continueRequest{false};
    std::atomic<bool> m_gpiSignalled{false};
    std::atomic<int32_t> m_loopCounter{0};
    std::atomic<int32_t> m_lastProcessedFrame{-1};
    std::atomic<int32_t> m_holdMode{0};
    std::atomic<int32_t> m_holdFrames{0};
    std::atomic<const void*> m_heldEvent{nullptr};
    std::atomic<const void*> m_previousHeldEvent{nullptr};
};
