#pragma once

// CAlternateManagerHolder: the plug-in host's hold on the application's
// alternate property manager (automation's SetPropertyManager): another
// frame buffer's play item's manager, which the canvas save then writes and
// scripts reach in place of the canvas's own. It is held only while that
// play item lives: the manager's end clears it, and it is never used after.
// Set and read on the user-interface thread; the lock (m_heldLock) guards
// the pointer and its liveness against a play item that ends elsewhere.

#include "automation/ports/AlternatePropertyManager.h"

#include <memory>
#include <mutex>

namespace orvia::plugins {

class CPropertyManager;

class CAlternateManagerHolder : public automation::IAlternatePropertyManager
{
public:
    // A manager that is no property manager of this host is refused (and
    // the alternate cleared): nothing could tell when it ends.
    void SetAlternatePropertyManager(IPropertyManager* manager) override;
    IPropertyManager* GetAlternatePropertyManager() override;

private:
    std::mutex m_heldLock;
    CPropertyManager* m_held = nullptr;
    std::weak_ptr<void> m_heldAlive;
};

} // namespace orvia::plugins
