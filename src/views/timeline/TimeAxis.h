#pragma once

// CTimeAxis: the timeline's time axis without its window: the span of frames
// shown (its range, starting at frame 0 or later), the zoom in pixels per
// frame, the current position, the conversions between frames and pixel
// positions, the scrolling that keeps the position in view, the zoom levels
// and the zoom that fits the animation, and the marks of the ruler drawn
// over it.
//
// Frame `min` sits at x = 0 and each further frame `zoom` pixels right of
// the one before. The normal zoom levels are 2 ("1x", also the lowest), 4,
// 8 and 16; only fitting the animation goes below 2, never below 0.03.

#include <cstdint>
#include <string>
#include <vector>

namespace orvia::timeline {

struct RulerMark
{
    enum class Kind { Minute, Second, Frame };
    Kind kind = Kind::Frame;
    int32_t frame = 0;
    int32_t x = 0;
    bool labelled = false;
};

class CTimeAxis
{
public:
    static constexpr float kNormalZoom = 2.0f;
    static constexpr float kMaximumZoom = 16.0f;
    static constexpr float kLowestFitZoom = 0.03f;
    static constexpr float kDefaultFrameRate = 29.97f;
    static constexpr int32_t kInitialMaximum = 240;

    int32_t Min() const { return m_min; }
    int32_t Max() const { return m_max; }
    int32_t Position() const { return m_position; }
    int32_t Width() const { return m_width; }
    int32_t PageSize() const { return m_page; }
    float Zoom() const { return m_zoom; }
    float FrameRate() const { return m_rate; }
    // The rate rounded to whole frames per second (a second of the ruler).
    int32_t WholeRate() const;
    bool IsZoomedToAnimationLength() const { return m_zoomToLength; }
    // Below one pixel per frame.
    bool IsFineZoom() const { return m_zoom < 1.0f; }

    // Ignored unless above 0; the page becomes a second of frames.
    void SetFrameRate(float framesPerSecond);
    void SetRange(int32_t min, int32_t max);
    // The slider's own position change: the range scrolls to keep it in
    // view by a page, then the position is set.
    void SetPosition(int32_t frame);
    // The position without scrolling.
    void ResetPosition(int32_t frame) { m_position = frame; }

    // x of a frame (-1 before the range); frames after the range lie
    // further right.
    int32_t FrameToPixel(int32_t frame) const;
    // The frame whose tick is nearest to x (the earlier on a tie), -1 left
    // of the axis.
    int32_t PixelToFrame(int32_t x) const;
    // zoom x whole rate / 30: the scroll bar's step.
    double PixelsPerFrame() const;

    // Keeps `position` in view: within 4 frames of an end the range shifts
    // by position - end + step (by one frame when forced); it never starts
    // below 0.
    void AutoScroll(int32_t position, int32_t step, bool force);

    // The zoom commands; each ends the fit to the animation. ZoomIn and
    // ZoomOut answer false when the zoom is at its limit.
    void SetZoomLevel(float zoom);
    bool ZoomIn();
    bool ZoomOut();
    // Applies the zoom to the range, the position keeping its relative
    // place; a zoom below 2 becomes 2.
    void ApplyZoom();
    // Fits the range to the animation: the largest end frame and the
    // current frame (shown when it lies beyond the end).
    void ZoomToAnimationLength(int32_t maxEndFrame, int32_t currentFrame);
    // A new width; true when the caller is to fit the animation again.
    bool Resize(int32_t width);

    // The ruler's density: whole rate / 30 x zoom.
    double Density() const;
    std::vector<RulerMark> RulerMarks() const;
    // The time code text of a frame at the whole rate, short form.
    std::string TimeCodeText(int32_t frame) const;

private:
    void SetZoomAndRange(float zoom);
    void UpdatePageForZoom();

    int32_t m_min = 0;
    int32_t m_max = kInitialMaximum;
    int32_t m_position = 0;
    int32_t m_width = 0;
    int32_t m_page = 30;
    float m_zoom = kNormalZoom;
    float m_rate = kDefaultFrameRate;
    bool m_zoomToLength = false;
};

} // namespace orvia::timeline
