// The scene proxy itself: construction, the parent and root it came
// through, detaching, reaching the scene under the proxy's lock, and the
// factory the scene managers use.

#include "automation/sceneproxy/SceneProxy.h"

#include "automation/AutomationWaits.h"
#include "automation/nodeproxy/NodeProxy.h"
#include "automation/sceneproxy/SceneProxyPrivate.h"
#include "platform/dispatch/DispatchException.h"
#include "scene/graph/SceneGraph.h"
#include "scene/safety/LivenessToken.h"

namespace orvia::automation {

namespace {

// Live scene proxies: read only by log lines, counted from any thread.
std::atomic<int32_t> g_sceneProxyLiveCount{0};

} // namespace

CSceneProxy::CSceneProxy() : m_keyFrames(std::make_unique<SceneKeyFrameLog>())
{
    g_sceneProxyLiveCount.fetch_add(1);
}

CSceneProxy::CSceneProxy(CSceneGraph& scene, CDispatchObject* parent)
    : m_scene(&scene), m_alive(scene.GetLivenessToken()), m_parent(parent),
      m_keyFrames(std::make_unique<SceneKeyFrameLog>())
{
    if (m_parent)
        m_parent->AddRef();
    g_sceneProxyLiveCount.fetch_add(1);
}

CSceneProxy::CSceneProxy(CSceneGraph& scene, COrviaObject* root)
    : m_scene(&scene), m_alive(scene.GetLivenessToken()), m_root(root),
      m_keyFrames(std::make_unique<SceneKeyFrameLog>())
{
    g_sceneProxyLiveCount.fetch_add(1);
}

CSceneProxy::~CSceneProxy()
{
    g_sceneProxyLiveCount.fetch_sub(1);
}

void CSceneProxy::OnFinalRelease()
{
    ReleaseSceneEffects(*this);
    if (m_linkedToMacroHost.load())
        LinkToMacroHost(false);
    if (CDispatchObject* parent = std::exchange(m_parent, nullptr))
        parent->Release();
    CSafeAccessProxy::OnFinalRelease();
}

int32_t CSceneProxy::LiveCount()
{
    return g_sceneProxyLiveCount.load();
}

bool CSceneProxy::Detach()
{
    SceneProxyLock lock(*this);
    m_scene = nullptr;
    m_alive.reset();
    m_stopWaiting.store(true);
    return true;
}

void* CSceneProxy::GetObject()
{
    SceneProxyLock lock(*this);
    return m_alive && m_alive->IsAlive() ? m_scene : nullptr;
}

COrviaObject* CSceneProxy::RootObject() const
{
    if (m_root)
        return m_root;
    auto* parent = dynamic_cast<CSceneProxy*>(m_parent);
    return parent ? parent->RootObject() : nullptr;
}

bool CSceneProxy::WithScene(const std::function<void(CSceneGraph&)>& body)
{
    SceneProxyLock lock(*this);
    const std::shared_ptr<LivenessToken> alive = m_alive;
    CSceneGraph* scene = m_scene;
    return alive && scene && alive->Access([&] { body(*scene); });
}

void CSceneProxy::ReachScene(const std::function<void(CSceneGraph&)>& body)
{
    if (!WithScene(body))
        ThrowMacroError(kErrInvalidItem, kSceneErrInvalidScene);
}

CDispatchObject* CSceneProxy::NewNodeProxy(CNode* node)
{
    return node ? MakeNodeProxy(*node, this) : nullptr;
}

void CSceneProxy::Release()
{
    // The scene lets its own proxy go only when it dies or takes another.
    if (m_scenesOwn && RefCount() > 0)
        LinkToMacroHost(false);
    CDispatchObject::Release();
}

void CSceneProxy::BecomeScenesOwn()
{
    m_scenesOwn = true;
    LinkToMacroHost(true);
}

IAutomationProxy* CSceneProxyFactory::CreateSceneProxy(CSceneGraph& scene)
{
    return new CSceneProxy(scene, static_cast<CDispatchObject*>(nullptr));
}

IAutomationProxy* CSceneProxyFactory::CreateOwnSceneProxy(CSceneGraph& scene)
{
    auto* proxy = new CSceneProxy(scene, static_cast<CDispatchObject*>(nullptr));
    proxy->BecomeScenesOwn();
    return proxy;
}

} // namespace orvia::automation
