#include "plugins/objects/CustomObjectEvents.h"

#include "document/message/CustomPrimitiveArray.h"
#include "plugins/objects/RegisteredObjectManager.h"

namespace orvia::plugins {

void CCustomObjectEvents::OnObjectAdded(const QString& className, CPrimitive& object, int32_t /*id*/)
{
    m_classes.FireObjectEvent(CRegisteredObjectManager::kCreated, className, object);
}

void CCustomObjectEvents::OnObjectsLoaded(CCustomPrimitiveArray& objects)
{
    FireForEach(CRegisteredObjectManager::kCreated, objects);
}

void CCustomObjectEvents::RefreshObject(const QString& className, CPrimitive& object)
{
    m_classes.FireObjectEvent(CRegisteredObjectManager::kUpdate, className, object);
}

void CCustomObjectEvents::UpdateObjects(CCustomPrimitiveArray& objects)
{
    FireForEach(CRegisteredObjectManager::kUpdate, objects);
}

void CCustomObjectEvents::OnObjectDestroyed(const QString& className, CPrimitive& object)
{
    m_classes.FireObjectEvent(CRegisteredObjectManager::kDestroyed, className, object);
}

void CCustomObjectEvents::FireForEach(int32_t event, CCustomPrimitiveArray& objects)
{
    // A plug-in's method may add or remove objects: the walk goes by index
    // over the entries as they are at each step.
    for (std::size_t index = 0; index < objects.GetSize(); ++index) {
        const CCustomPrimitiveArray::Entry& entry = objects.Entries()[index];
        if (!entry.record)
            continue;
        const QString className = entry.className;
        m_classes.FireObjectEvent(event, className, *entry.record);
    }
}

} // namespace orvia::plugins
