#include "plugins/properties/ScriptPropertyStore.h"

#include "platform/log/Logger.h"
#include "plugins/properties/CurrentPropertyManager.h"
#include "plugins/properties/CustPropsFace.h"
#include "plugins/properties/PropertyManager.h"

namespace orvia::plugins {

CDispatchObject* CScriptPropertyStore::FindOrAddProperty(const QString& containerKey, const QString& qualifiedName,
                                                         int32_t kind)
{
    CPropertyManager* manager = CurrentPropertyManager();
    CPropertyContainer* container = manager ? manager->GetContainer(containerKey, CPropertyContainer::kNoKind) : nullptr;
    if (!container || qualifiedName.isEmpty()) {
        CLogger::Instance().Log(3, "KOVA", "No property container %s for namespace \"%s\"",
                                containerKey.toUtf8().constData(), qualifiedName.toUtf8().constData());
        return nullptr;
    }
    std::shared_ptr<CCustProps> props = container->Share(qualifiedName);
    if (!props) {
        container->EnsureNamespaces(kind);
        props = container->Share(qualifiedName);
    }
    if (!props) {
        container->FindOrAdd(qualifiedName);
        props = container->Share(qualifiedName);
    }
    return new CCustPropsFace(std::move(props));
}

CDispatchObject* CScriptPropertyStore::FindProperty(const QString& containerKey, const QString& qualifiedName)
{
    CPropertyManager* manager = CurrentPropertyManager();
    CPropertyContainer* container = manager ? manager->GetContainer(containerKey, CPropertyContainer::kNoKind) : nullptr;
    std::shared_ptr<CCustProps> props = container && !qualifiedName.isEmpty() ? container->Share(qualifiedName) : nullptr;
    return props ? new CCustPropsFace(std::move(props)) : nullptr;
}

} // namespace orvia::plugins
