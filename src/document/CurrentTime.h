#pragma once

// CCurrentTime: the one current frame of the canvas being edited, shared by
// every time view, and the list of views that follow it. The application
// owns it and publishes it as a service (Service<CCurrentTime>()).
//
// A frame beyond 30 minutes at the frame rate (rounded to whole frames per
// second) is reported ("Maximum animation length is %d minutes") and the
// sending view is sent back to the frame it came from; the frame is stored
// nevertheless. A new frame set without tracking shows "Time updated to
// <time code>" on the main frame's status line. The rate is the main
// frame's (the IMessageFrame service's canvas rate); views registering get
// the current output's rate. User-interface thread only.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orvia {
class ITimeView;
}

class CCurrentTime
{
public:
    static constexpr int kMaximumMinutes = 30;
    static constexpr float kDefaultFramesPerSecond = 29.97f;
    // The rate views get while there is no main frame to ask.
    static constexpr float kViewRateWithoutMainFrame = 30.0f;

    int32_t GetCurrentFrame() const { return m_currentFrame; }
    // The main frame's frame rate; without a main frame the rate set here
    // (29.97 until one is set).
    float GetFramesPerSecond() const;
    void SetFramesPerSecond(float rate) { m_framesPerSecond = rate; }
    // The rate a registering view gets: the current output's, else the
    // canvas's, 30 without a main frame.
    float ViewFrameRate() const;
    // The last frame of the maximum length at the present rate.
    int32_t MaximumFrame() const;

    // Sets the current frame and tells the views: every registered view but
    // the sender, or (canvas) the canvas view alone. False when the frame
    // was beyond the maximum (it is stored all the same).
    bool SetAnimationLength(orvia::ITimeView* sender, int32_t frame, bool tracking, orvia::ITimeView* canvasView);

    // Registers a view; answers the current frame and the rate it shows.
    void AddViewTimer(orvia::ITimeView* view, int32_t* currentFrame, float* framesPerSecond);
    void RemoveViewTimer(orvia::ITimeView* view);
    // A new frame rate, to every registered view but `except`.
    void NotifyViewTimers(orvia::ITimeView* except, float framesPerSecond);
    size_t ViewCount() const { return m_views.size(); }

private:
    std::vector<orvia::ITimeView*> m_views;
    int32_t m_currentFrame = 0;
    float m_framesPerSecond = kDefaultFramesPerSecond;
};
