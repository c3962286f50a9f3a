#include "views/timeline/TimelineTracker.h"

#include <algorithm>

namespace orvia::timeline {

QRect CTimelineTracker::TrackingRect(int width, int height)
{
    const int inset = height / 4;
    return QRect(QPoint(0, inset), QPoint(width - 1, height - inset - 1));
}

CTimelineTracker::Part CTimelineTracker::HitTest(const QRect& rect, QPoint point)
{
    const int handle = rect.height();
    const int x = point.x() - rect.left();
    if (x < 0 || x >= rect.width())
        return Part::None;
    if (x < handle)
        return Part::LeftHandle;
    if (x >= rect.width() - handle)
        return Part::RightHandle;
    return Part::Inside;
}

bool CTimelineTracker::Begin(const QRect& rect, QPoint point)
{
    m_part = HitTest(rect, point);
    m_original = rect;
    m_current = rect;
    m_origin = point;
    return m_part != Part::None;
}

void CTimelineTracker::Track(QPoint point)
{
    const int dx = point.x() - m_origin.x();
    m_current = m_original;
    switch (m_part) {
    case Part::Inside:
        m_current.translate(dx, 0);
        break;
    case Part::LeftHandle:
        m_current.setLeft(std::min(m_original.left() + dx, m_original.right()));
        break;
    case Part::RightHandle:
        m_current.setRight(std::max(m_original.right() + dx, m_original.left()));
        break;
    case Part::None:
        break;
    }
}

} // namespace orvia::timeline
