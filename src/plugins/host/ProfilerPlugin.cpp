#include "plugins/host/ProfilerPlugin.h"

#include "platform/dispatch/Variant.h"
#include "plugins/host/OrviaPlugin.h"

namespace orvia::plugins {

void CProfilerPlugin::EventEx(int32_t event, int32_t itemId)
{
    m_plugin.EventEx(event, Variant::FromI4(itemId));
}

} // namespace orvia::plugins
