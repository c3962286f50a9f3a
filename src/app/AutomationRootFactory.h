#pragma once

// CAutomationRootFactory: the automation root as the scene's plug-in object
// kinds reach it (IAutomationRootFactory): a new root object for each
// plug-in object made, and whether a macro is executing (the access
// object's members then hand their exceptions on to the script). Installed
// while the plug-ins load and live, before the folder search, withdrawn
// with them; it keeps no state.

#include "scene/ports/PrimitivePlugins.h"

namespace orvia {

class CAutomationRootFactory final : public IAutomationRootFactory
{
public:
    CDispatchObject* NewRootObject() override;
    bool IsMacroExecuting() override;
};

} // namespace orvia
