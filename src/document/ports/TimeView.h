#pragma once

// ITimeView: a window that follows the canvas's current frame (the canvas
// view, the timeline, the keyframe graph, the time slider). It registers with
// CCurrentTime and is told each new current frame (the timeline frame
// message "set current frame", UWM_SET_CURRENT_FRAME) and each new frame rate
// (UWM_ANNOUNCE_FRAME_RATE).

#include <cstdint>

namespace orvia {

class ITimeView
{
public:
    virtual ~ITimeView() = default;

    // The current frame changed (sent: runs before the change returns).
    virtual void SetCurrentFrame(bool tracking, int32_t frame) = 0;
    // The same, queued: the view handles it after the present message (used
    // to send the view back to the frame it came from).
    virtual void PostCurrentFrame(bool tracking, int32_t frame) = 0;
    virtual void SetFrameRate(float framesPerSecond) { (void)framesPerSecond; }
    // False once the view's window is gone (it is then told nothing).
    virtual bool HasWindow() const { return true; }
};

} // namespace orvia
