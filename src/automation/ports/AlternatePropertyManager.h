#pragma once

// IAlternatePropertyManager: the application-wide alternate property
// manager of the plug-in host. While one is set, the canvas stores the
// plug-in property data of that manager with its message data in place of
// the current play item's, and scripts reach the objects' properties in it.
// SetPropertyManager chooses it; the plug-in host holds it (and clears it
// when the play item that owns it goes) and installs this as a service;
// without one nothing holds an alternate.
//
// Implemented by: the plug-in host (src/plugins/host/AlternateManagerHolder.h).

#include "platform/services/ServiceSlot.h"

namespace orvia {
class IPropertyManager;
}

namespace orvia::automation {

class IAlternatePropertyManager
{
public:
    virtual ~IAlternatePropertyManager() = default;
    // Null clears it.
    virtual void SetAlternatePropertyManager(IPropertyManager* manager) = 0;
    // The alternate while it is set and its play item lives; null otherwise.
    virtual IPropertyManager* GetAlternatePropertyManager() { return nullptr; }
};

inline IAlternatePropertyManager* AlternatePropertyManagerHolder()
{
    return Service<IAlternatePropertyManager>();
}

} // namespace orvia::automation
