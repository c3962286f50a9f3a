#pragma once

// IOutputPlayTiming: what the timing of crawls, rolls and type-ons asks of
// the output that plays them: whether it plays, runs, draws fields or is a
// clone, the frame it shows and the passes a frame is drawn in. The play state
// (clone, play request, render busy, running, play run, frame pass, re-layout
// request, playing) every output answers; the other defaults answer for an
// output that does not play. Part of ISceneOutput.

#include <cstdint>

class CSceneGraph;

namespace orvia {

class IOutputPlayTiming
{
public:
    virtual ~IOutputPlayTiming() = default;

    // The output is a clone of another output (it has a clone parent).
    virtual bool IsClone() const = 0;
    // The output's play-request switch.
    virtual bool IsPlayRequested() const = 0;
    // The output is busy rendering.
    virtual bool IsRenderBusy() const = 0;
    // The output's output-running switch.
    virtual bool IsOutputRunning() const = 0;
    // The output draws fields (two passes a frame).
    virtual bool UsesFields() const { return false; }
    // The frame the output shows (on the scene's timeline).
    virtual int32_t GetDisplayFrame() const = 0;
    // The frame rate of the canvas view that shows the output; 0 without a view.
    virtual double GetViewFrameRate() const { return 0.0; }
    // The scene render flag of a scene: set, text windows draw front first
    // (backgrounds after the text, deferred characters last).
    virtual bool GetSceneRenderFlag(const CSceneGraph& scene) const { (void)scene; return true; }
    // A frame drawn twice: 1 while the frame buffer is in its record pass, 2
    // in its replay pass, 0 otherwise; and whether it is in a hardware or
    // software play run (its play-run flag).
    virtual int32_t GetFramePass() const = 0;
    virtual bool IsInPlayRun() const = 0;
    // The output asks its text windows to lay out their text blocks again
    // (its re-layout request flag).
    virtual bool IsRelayoutRequested() const = 0;
    // The output is a video-board output.
    virtual bool IsBoardOutput() const { return false; }
    // The output plays.
    virtual bool IsPlaying() const = 0;
};

} // namespace orvia
