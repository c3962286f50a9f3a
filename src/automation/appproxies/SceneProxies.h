#pragma once

// The scene proxies as the automation members hand them out: made by the
// scene proxy factory (output/ports/SceneProxyFactory.h, a service of the
// automation scene proxies), each a dispatch object. Without the factory
// there are none.

class CSceneGraph;

namespace orvia {
class CDispatchObject;
class IAutomationProxy;
}

namespace orvia::automation {

// The dispatch object of a scene proxy; a proxy that is none gives its
// reference back (null for null).
CDispatchObject* SceneDispatchOf(IAutomationProxy* proxy);
// A new proxy of `scene`, the caller's reference; null without a scene or a factory.
CDispatchObject* NewSceneProxy(CSceneGraph* scene);

} // namespace orvia::automation
