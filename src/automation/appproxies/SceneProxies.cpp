#include "automation/appproxies/SceneProxies.h"

#include "output/ports/SceneProxyFactory.h"
#include "platform/dispatch/DispatchObject.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/AutomationProxy.h"

namespace orvia::automation {

CDispatchObject* SceneDispatchOf(IAutomationProxy* proxy)
{
    if (!proxy)
        return nullptr;
    if (auto* object = dynamic_cast<CDispatchObject*>(proxy))
        return object;
    proxy->Release();
    return nullptr;
}

CDispatchObject* NewSceneProxy(CSceneGraph* scene)
{
    ISceneProxyFactory* factory = Service<ISceneProxyFactory>();
    return scene && factory ? SceneDispatchOf(factory->CreateSceneProxy(*scene)) : nullptr;
}

} // namespace orvia::automation
