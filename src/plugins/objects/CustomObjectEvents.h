#pragma once

// CCustomObjectEvents: the canvas document's custom objects as the plug-ins
// hear of them (orvia::ICustomPrimitiveHost): an object added to the
// message, and every object once a message file has been read, raise the
// created event (1) of its class; a refresh of one object and the canvas
// view's update of all raise the update event (2); an object about to be
// destroyed raises the destroyed event (3). Each goes to the plug-in
// method bound to that event of the object's class in the registry of
// object classes. The application installs it beside the registry.
// User-interface thread only.

#include "document/ports/CustomPrimitiveHost.h"

namespace orvia::plugins {

class CRegisteredObjectManager;

class CCustomObjectEvents final : public ICustomPrimitiveHost
{
public:
    explicit CCustomObjectEvents(const CRegisteredObjectManager& classes) : m_classes(classes) {}

    void OnObjectAdded(const QString& className, CPrimitive& object, int32_t id) override;
    void OnObjectsLoaded(CCustomPrimitiveArray& objects) override;
    void RefreshObject(const QString& className, CPrimitive& object) override;
    void UpdateObjects(CCustomPrimitiveArray& objects) override;
    void OnObjectDestroyed(const QString& className, CPrimitive& object) override;

private:
    void FireForEach(int32_t event, CCustomPrimitiveArray& objects);

    const CRegisteredObjectManager& m_classes;
};

} // namespace orvia::plugins
