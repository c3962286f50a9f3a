#include "plugins/objects/CustomObjectEvents.h"

#include "automation/ports/PluginList.h"
#include "document/message/CustomPrimitive.h"
#include "plugins/objects/RegisteredObjectManager.h"
#include "plugins/properties/CustomProperties.h"

namespace orvia::plugins {

static_assert(int32_t{ICustomPrimitiveHost::kObjectCreated} == CRegisteredObjectManager::kCreated);
static_assert(int32_t{ICustomPrimitiveHost::kObjectUpdate} == CRegisteredObjectManager::kUpdate);
static_assert(int32_t{ICustomPrimitiveHost::kObjectDestroyed} == CRegisteredObjectManager::kDestroyed);

bool CCustomObjectEvents::LookupClass(const QString& className, int32_t* classId) const
{
    return m_classes.LookupObject(className, classId);
}

bool CCustomObjectEvents::IsPluginLoaded(const QString& progId) const
{
    const automation::IPluginList* plugins = automation::PluginList();
    return plugins && plugins->FindByProgID(progId);
}

void CCustomObjectEvents::FireObjectEvent(ObjectEvent event, CCustomPrimitive& object)
{
    m_classes.FireObjectEvent(event, object);
}

void CCustomObjectEvents::ApplyPropertyDefaults(CCustomPrimitive& object)
{
    if (m_properties)
        m_properties->ApplyObjectDefaults(object);
}

} // namespace orvia::plugins
