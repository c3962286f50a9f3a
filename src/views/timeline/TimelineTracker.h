#pragma once

// CTimelineTracker: the drag of a timeline bar: from a press on the bar's
// tracking rectangle it follows the mouse horizontally, moving the whole
// rectangle (a press inside it) or only its left or right side (a press on
// the side's handle, a square as high as the rectangle inside each end).
// The top and the height never change.

#include <QPoint>
#include <QRect>

namespace orvia::timeline {

class CTimelineTracker
{
public:
    enum class Part { None, Inside, LeftHandle, RightHandle };

    // The tracking rectangle of a bar of that size: (0, h/4, w, h - h/4).
    static QRect TrackingRect(int width, int height);
    static Part HitTest(const QRect& rect, QPoint point);

    // Starts a drag; false (no drag) when the point misses the rectangle.
    bool Begin(const QRect& rect, QPoint point);
    // The mouse moved to `point`: the rectangle follows.
    void Track(QPoint point);
    void End() { m_part = Part::None; }

    bool IsTracking() const { return m_part != Part::None; }
    Part GetPart() const { return m_part; }
    const QRect& Original() const { return m_original; }
    const QRect& Current() const { return m_current; }

private:
    Part m_part = Part::None;
    QRect m_original;
    QRect m_current;
    QPoint m_origin;
};

} // namespace orvia::timeline
