#pragma once

// ISceneProxyFactory: makes the automation object of a scene, for the
// scene managers' GetSceneProxies. The automation subsystem installs one as
// a service; without one a scene manager makes no new scene proxies.
//
// Implemented by: src/automation/sceneproxy/SceneProxy.h (CSceneProxyFactory), installed at start-up

#include "platform/services/ServiceSlot.h"

class CSceneGraph;

namespace orvia {

class IAutomationProxy;

class ISceneProxyFactory
{
public:
    virtual ~ISceneProxyFactory() = default;
    // A new proxy on the scene holding one reference for the caller; null
    // when none can be made.
    virtual IAutomationProxy* CreateSceneProxy(CSceneGraph& scene) = 0;
};

} // namespace orvia
