#pragma once

// CCustomObjectEvents: the custom objects (CCustomPrimitive) as the plug-in
// host serves them (orvia::ICustomPrimitiveHost): an object's class id from
// the registry of object classes, whether a plug-in is loaded (from the
// host's plug-in list), and an object's created (1), update (2) and
// destroyed (3) events to the plug-in method bound to that event of the
// object's class; before an object's created event, the custom properties
// registered for its class (CCustomProperties) with their defaults. The
// application installs it beside the registries.
// User-interface thread only.

#include "document/ports/CustomPrimitiveHost.h"

namespace orvia::plugins {

class CCustomProperties;
class CRegisteredObjectManager;

class CCustomObjectEvents final : public ICustomPrimitiveHost
{
public:
    // Without a registry of custom properties the objects get none.
    explicit CCustomObjectEvents(const CRegisteredObjectManager& classes,
                                 const CCustomProperties* properties = nullptr)
        : m_classes(classes), m_properties(properties)
    {
    }

    bool LookupClass(const QString& className, int32_t* classId) const override;
    bool IsPluginLoaded(const QString& progId) const override;
    void FireObjectEvent(ObjectEvent event, CCustomPrimitive& object) override;
    void ApplyPropertyDefaults(CCustomPrimitive& object) override;

private:
    const CRegisteredObjectManager& m_classes;
    const CCustomProperties* m_properties;
};

} // namespace orvia::plugins
