#pragma once

// QtMonitorLayout: the work areas of the machine's monitors as Qt's screens give them (the
// orvia::IMonitorLayout service). Without a GUI application, or off the
// user-interface thread, it knows no monitor and every rectangle is taken
// as seen.

#include "output/ports/MonitorLayout.h"

namespace orvia {

class QtMonitorLayout : public IMonitorLayout
{
public:
    std::vector<QRect> GetMonitorRects() const override;
};

} // namespace orvia
