#pragma once

// CCustomObjectEvents: the custom objects (CCustomPrimitive) as the plug-in
// host serves them (orvia::ICustomPrimitiveHost): an object's class id from
// the registry of object classes, whether a plug-in is loaded (from the
// host's plug-in list), and an object's created (1), update (2) and
// destroyed (3) events to the plug-in method bound to that event of the
// object's class. The application installs it beside the registry.
// User-interface thread only.

#include "document/ports/CustomPrimitiveHost.h"

namespace orvia::plugins {

class CRegisteredObjectManager;

class CCustomObjectEvents final : public ICustomPrimitiveHost
{
public:
    explicit CCustomObjectEvents(const CRegisteredObjectManager& classes) : m_classes(classes) {}

    bool LookupClass(const QString& className, int32_t* classId) const override;
    bool IsPluginLoaded(const QString& progId) const override;
    void FireObjectEvent(ObjectEvent event, CCustomPrimitive& object) override;

private:
    const CRegisteredObjectManager& m_classes;
};

} // namespace orvia::plugins
