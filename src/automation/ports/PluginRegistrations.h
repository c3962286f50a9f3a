#pragma once

// IPluginRegistrations: the registry a plug-in fills from its OnInitialize
// through its root object with the custom properties grouped in namespaces
// and their property editors (the object classes their masks name are
// IObjectClasses', ObjectClasses.h). The namespace names given
// here are qualified already ("Plugin::Name"). The application owns the
// registries and installs them as this service; without one nothing can be
// registered.
//
// Implemented by: CCustomProperties (src/plugins/properties/)

#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace orvia {
class CDispatchObject;
}

namespace orvia::automation {

class IPluginRegistrations
{
public:
    virtual ~IPluginRegistrations() = default;

    // ---- custom properties ----
    // The property added to the namespace (made, with the next namespace
    // number, when there is none of that name) and to the current scene's
    // objects of the kinds listed.
    virtual void RegisterProperty(const QString& qualifiedNamespace, const QString& property, int32_t type,
                                  const Variant& defaultValue, const std::vector<int32_t>& kinds,
                                  const QString& valueSpecifics) = 0;
    // An editor record at the head of the editor list.
    virtual void AddPropertyEditor(const QString& qualifiedNamespace, const QString& progId,
                                   const std::vector<int32_t>& kinds) = 0;
    // Every namespace, its properties, the namespace names and the editors
    // deleted; namespace numbering starts again from its first number.
    virtual void UnregisterAll() = 0;
    virtual int32_t NamespaceCount() const = 0;
    // The namespace at `index` in the registry's own order, with a new
    // reference; null when the index is not below the count.
    virtual CDispatchObject* NamespaceAt(int32_t index)
    {
        (void)index;
        return nullptr;
    }
    // A new custom-properties object of the registered object class
    // `objectClass` over the registry's namespaces; null when no class has
    // that name.
    virtual CDispatchObject* CustomPropertiesOf(const QString& objectClass)
    {
        (void)objectClass;
        return nullptr;
    }
};

inline IPluginRegistrations* PluginRegistrations()
{
    return Service<IPluginRegistrations>();
}

} // namespace orvia::automation
