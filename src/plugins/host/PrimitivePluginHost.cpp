#include "plugins/host/PrimitivePluginHost.h"

#include "automation/ports/ObjectClasses.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/host/OrviaPlugin.h"
#include "plugins/host/PluginHost.h"
#include "plugins/properties/CustomProperties.h"
#include "plugins/properties/PropertyContainer.h"
#include "scene/ports/PlayItemProperties.h"

namespace orvia::plugins {

namespace {

int32_t PropertyTotal(const CPropertyContainer& container)
{
    int32_t total = 0;
    for (const QString& ns : container.GetNamespaceNames()) {
        total += container.Find(ns)->GetCount();
    }
    return total;
}

} // namespace

IPrimitivePlugin* CPrimitivePluginHost::FindPluginByProgID(const QString& progId)
{
    return m_host.FindPluginByProgID(progId);
}

IPrimitivePlugin* CPrimitivePluginHost::FindPluginByTitle(const QString& title)
{
    return m_host.FindPluginByTitle(title);
}

int32_t CPrimitivePluginHost::LookupObjectType(const QString& kind)
{
    const automation::IObjectClasses* classes = Service<automation::IObjectClasses>();
    int32_t classId = -1;
    return classes && classes->LookupObject(kind, &classId) ? classId : -1;
}

bool CPrimitivePluginHost::HasCustomPropertyDefinitions()
{
    return Service<CCustomProperties>() != nullptr;
}

int32_t CPrimitivePluginHost::AddMissingCustomProperties(IPropertyManager& manager, const QString& key,
                                                         int32_t primitiveType)
{
    const CCustomProperties* registry = Service<CCustomProperties>();
    CPropertyContainer* container = manager.GetContainer(key, CPropertyContainer::kNoKind);
    if (!registry || !container) {
        return 0;
    }
    const int32_t before = PropertyTotal(*container);
    registry->ApplyDefaults(primitiveType, *container);
    return PropertyTotal(*container) - before;
}

} // namespace orvia::plugins
