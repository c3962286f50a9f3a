#include "plugins/host/AlternateManagerHolder.h"

#include "platform/log/Logger.h"
#include "plugins/host/PluginLog.h"
#include "plugins/properties/PropertyManager.h"

namespace orvia::plugins {

void CAlternateManagerHolder::SetAlternatePropertyManager(IPropertyManager* manager)
{
    auto* held = dynamic_cast<CPropertyManager*>(manager);
    if (manager && !held) {
        CLogger::Instance().Log(7, kPluginChannel, "The alternate property manager is not one of the plug-in host's: cleared");
    }
    std::lock_guard<std::mutex> hold(m_heldLock);
    m_held = held;
    m_heldAlive = held ? held->Liveness() : std::weak_ptr<void>();
}

IPropertyManager* CAlternateManagerHolder::GetAlternatePropertyManager()
{
    std::lock_guard<std::mutex> hold(m_heldLock);
    if (m_held && m_heldAlive.expired()) {
        CLogger::Instance().Log(3, kPluginChannel, "The play item of the alternate property manager ended: cleared");
        m_held = nullptr;
    }
    return m_held;
}

} // namespace orvia::plugins
