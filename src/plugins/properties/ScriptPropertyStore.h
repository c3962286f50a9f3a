#pragma once

// CScriptPropertyStore: the objects' custom properties as the element
// proxies reach them (automation's ICustomPropertyStore): the container of
// the key in the application's current property manager
// (CurrentPropertyManager.h), its namespace of the name, given the
// registered namespaces and defaults of the kind first when it lacks it,
// else made empty, handed out as its automation face (CCustPropsFace).
// Null when the current manager holds no container of the key. The plug-in
// host installs it with its other services.

#include "automation/ports/CustomPropertyStore.h"

namespace orvia::plugins {

class CScriptPropertyStore : public automation::ICustomPropertyStore
{
public:
    CDispatchObject* FindOrAddProperty(const QString& containerKey, const QString& qualifiedName,
                                       int32_t kind) override;
    CDispatchObject* FindProperty(const QString& containerKey, const QString& qualifiedName) override;
};

} // namespace orvia::plugins
