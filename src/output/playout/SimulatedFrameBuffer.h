#pragma once

// CSimulatedFrameBuffer: an output back-end without video hardware. Each
// output frame is composed by the buffer's frame step (COutputChannel::
// RunFrame, with this buffer as its target: the current context at the
// buffer's picture size), then held until
// the frame's deadline on the monotonic clock at the output's exact rate
// (CFramePacer: deadlines from the start time and the frame count). It
// records what it got: frames and fields, frames that came after their
// deadline, the worst lateness and the deadline drift.
//
// Frame n is due at the deadline of frame n + 1 after the start (one frame
// period to compose it). Fast mode never sleeps: the same frames, as fast as
// they can be composed.
//
// It is also what a frame buffer without a board plays on (the manager's
// canvas buffer): made with the manager alone, its rate follows the
// buffer's standard, and the output play of the canvas message (the
// software play loop) runs paced to the message's last frame (a static
// message: one frame) and ends there, as a board would.
//
// It is its own first consumer (IOutputConsumer): each composed frame is
// handed on through the buffer's consumer list, where this buffer begins it
// (the pacer starts on a run's first frame), holds it to its deadline and
// records it; consumers attached to the buffer take it after.

#include "output/OutputConsumer.h"
#include "output/OutputFrameTarget.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/playout/FramePacer.h"
#include "platform/threads/Guarded.h"

#include <atomic>
#include <cstdint>

namespace orvia {

class CSimulatedFrameBuffer : public CFrameBuffer, public IOutputConsumer, private IOutputFrameTarget
{
public:
    // What the output has been given since its last start.
    struct Record
    {
        int64_t frames = 0;
        int64_t fields = 0;
        int64_t lateFrames = 0;
        int64_t worstLateNanos = 0;
        // The largest difference between a deadline and the start plus the
        // exact time of that many frames, in nanoseconds.
        int64_t driftNanos = 0;
        int32_t firstFrame = -1;
        int32_t lastFrame = -1;
        int64_t starts = 0;
        int64_t finishes = 0;
    };

    // `standard` is the video standard word (number and scan code).
    CSimulatedFrameBuffer(IFrameBufferManager* manager, uint32_t standard, FrameRate rate, bool fast);
    // The output of a buffer without a board: paced, at its standard's rate.
    explicit CSimulatedFrameBuffer(IFrameBufferManager* manager);
    ~CSimulatedFrameBuffer() override;

    FrameRate GetExactRate() const { return m_rate.Get(); }
    bool IsFast() const { return m_pacer.IsFast(); }
    Record GetRecord() const;

    int32_t GetOutputKind() const override { return 1; }
    // The software play loop plays the canvas message here.
    uint32_t GetPlayCaps() const override { return 0; }
    double GetFrameRate() const override;
    QString GetBoardType() const override { return QStringLiteral("Simulated"); }
    int32_t GetMaxBufferDepth() const override { return 2; }
    int32_t GetMinBufferDepth() const override { return 1; }
    bool PrepareOutputBuffers(int32_t depth) override;
    bool StartOutput(int32_t limit) override;
    bool FinishOutput(int32_t framesPlayed, uint32_t flags) override;
    // An item of the frame step, drawn off screen in the current context: the
    // output's render state and the scene's enable pass for the frame and
    // field first (the camera's projection, and every object sized through
    // it at the picture's raster), then the item.
    bool RenderItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass) override;

    // ---- as a consumer of its own frames ----
    void BeginFrame(int32_t frame, int64_t index) override;
    void PaceFrame(int32_t frame) override;
    bool DeliverFrame(const OutputFrame& frame) override;
    void StopConsuming() override;

protected:
    // The frame step's target: the plug-ins hear of the frame first (a frame
    // handler that fails ends the play after it), then the items are drawn
    // in the current context at the buffer's picture size and the frame (its
    // number and size) goes to the consumers. The software play of the
    // canvas message (no items) draws nothing: its frames go to the
    // consumers, and it ends with the message's last frame. A board's own
    // work of a frame comes before, in its override.
    FrameStart BeginOutputFrame(OutputFrameStep& step, CompositeTarget& target) override;
    int32_t EndOutputFrame(const OutputFrameStep& step, FrameStart start, bool finished) override;

private:
    // Waits for the deadline of the next frame and records how late it came.
    void Pace();
    // The rate of the buffer's standard record (29.97 until one is set).
    FrameRate StandardRate() const;
    // The canvas message has no frame after this one.
    bool IsLastCanvasFrame(int32_t frame);

    const bool m_rateFollowsStandard = false;
    CFramePacer m_pacer; // play thread only
    // The pacer's rate for other threads: the play thread sets both at a
    // play's start, and reads its own pacer without a lock each frame.
    Guarded<FrameRate> m_rate;
    mutable std::mutex m_recordLock; // guards m_record
    Record m_record;
    int64_t m_outputFrame = 0; // frames paced this run, play thread only
    int32_t m_canvasLastFrame = 0; // play thread only
    bool m_frameHandlerFailed = false; // this frame's, play thread only
};

} // namespace orvia
