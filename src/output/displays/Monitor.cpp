#include "output/displays/Monitor.h"

namespace orvia::Output {

bool Monitor::Refresh(IDisplayBackend& backend)
{
    for (MonitorInfo& info : backend.EnumMonitors()) {
        if (info.deviceName == m_info.deviceName) {
            m_info = std::move(info);
            return true;
        }
    }
    return false;
}

} // namespace orvia::Output
