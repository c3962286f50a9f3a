#pragma once

// IMonitorLayout: the rectangles of the machine's monitors in desktop
// coordinates, as the windowing layer knows them. The application installs
// one when it has a display; without one (headless), or when it knows no
// monitor, no window can be lost off screen and every rectangle counts as on
// a monitor.
//
// GetMonitorRects answers each monitor's work area (what desktop panels leave
// free).
//
// IsRectOnAnyMonitor(rect): whether the rectangle overlaps a monitor's work
// area horizontally with its top edge strictly inside it vertically, so that
// its title can be reached (IsRectOnMonitor without `whole`); a window saved
// on a monitor that has gone is moved back by its owner.

#include "core/files/MonitorRect.h"
#include "platform/services/ServiceSlot.h"

#include <QRect>

#include <vector>

namespace orvia {

class IMonitorLayout
{
public:
    virtual ~IMonitorLayout() = default;
    virtual std::vector<QRect> GetMonitorRects() const = 0;
};

inline bool IsRectOnAnyMonitor(const QRect& rect)
{
    const IMonitorLayout* layout = Service<IMonitorLayout>();
    const std::vector<QRect> monitors = layout ? layout->GetMonitorRects() : std::vector<QRect>{};
    if (monitors.empty()) {
        return true; // nothing known to correct against
    }
    return IsRectOnMonitor(rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height(), false,
                           monitors);
}

} // namespace orvia
