#pragma once

// IMonitorLayout: the rectangles of the machine's monitors in desktop
// coordinates, as the windowing layer knows them. The application installs
// one when it has a display; without one (headless), or when it knows no
// monitor, no window can be lost off screen and every rectangle counts as on
// a monitor.
//
// IsRectOnAnyMonitor(rect): whether any part of the rectangle lies on one of
// the monitors; a window saved on a monitor that has gone is moved back by
// its owner.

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
    for (const QRect& monitor : monitors) {
        if (monitor.intersects(rect)) {
            return true;
        }
    }
    return false;
}

} // namespace orvia
