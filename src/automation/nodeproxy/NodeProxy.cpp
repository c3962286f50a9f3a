// The node proxy itself: construction with its owner, detaching, reaching
// the node through its token, the change notice that SuppressUpdates holds
// back, and the factory of the nodes' own proxies.

#include "automation/nodeproxy/NodeProxy.h"

#include "automation/appproxies/ChangeNotices.h"
#include "automation/root/OrviaObject.h"
#include "automation/sceneproxy/SceneProxy.h"
#include "platform/log/Logger.h"
#include "platform/threads/UiThread.h"
#include "scene/node/Node.h"
#include "scene/safety/LivenessToken.h"

namespace orvia::automation {

namespace {

// The notice SuppressUpdates sends for the updates it held back.
constexpr uint16_t kNodeHeldBackLow = 1;
constexpr uint16_t kNodeHeldBackHigh = 2;

} // namespace

CNodeProxy::CNodeProxy() = default;

CNodeProxy::CNodeProxy(CNode& node, CSceneProxy* owner)
    : m_node(&node), m_alive(node.GetLivenessToken()), m_owner(owner)
{
    if (m_owner)
        m_owner->AddRef();
}

CNodeProxy::~CNodeProxy() = default;

QString CNodeProxy::ClientContext() const
{
    const COrviaObject* root = m_owner ? m_owner->RootObject() : nullptr;
    return root ? root->GetContext() : QString();
}

void CNodeProxy::OnFinalRelease()
{
    CLogger::Instance().Log(1, "KOVA", "CNodeProxy::OnFinalRelease(this:%p)", static_cast<void*>(this));
    if (CSceneProxy* owner = std::exchange(m_owner, nullptr))
        owner->Release();
    CSafeAccessProxy::OnFinalRelease();
}

bool CNodeProxy::Detach()
{
    std::lock_guard<std::mutex> guard(m_targetLock);
    m_node = nullptr;
    m_alive.reset();
    return true;
}

void* CNodeProxy::GetObject()
{
    std::lock_guard<std::mutex> guard(m_targetLock);
    return m_alive && m_alive->IsAlive() ? m_node : nullptr;
}

bool CNodeProxy::WithNode(const std::function<void(CNode&)>& body) const
{
    std::shared_ptr<LivenessToken> alive;
    CNode* node = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_targetLock);
        alive = m_alive;
        node = m_node;
    }
    return alive && node && alive->Access([&] { body(*node); });
}

void CNodeProxy::NotifyNodeChanged(uint16_t low, uint16_t high)
{
    if (m_suppressDepth.load() < 1 && UiThread::IsUiThread()) {
        WithNode([&](CNode& node) { automation::NotifyNodeChanged(&node, low, high); });
        return;
    }
    m_updatePending.store(true);
}

void CNodeProxy::SuppressUpdates(bool suppress)
{
    CLogger::Instance().Log(1, "KOVA", "CNodeProxy::SuppressUpdates(this:%p,bValue=%u)", static_cast<void*>(this),
                            suppress ? 1u : 0u);
    if (suppress) {
        m_suppressDepth.fetch_add(1);
        return;
    }
    int32_t depth = m_suppressDepth.load();
    while (depth > 0 && !m_suppressDepth.compare_exchange_weak(depth, depth - 1)) {
    }
    if (m_suppressDepth.load() == 0 && m_updatePending.exchange(false))
        NotifyNodeChanged(kNodeHeldBackLow, kNodeHeldBackHigh);
}

CDispatchObject* CNodeProxy::Sibling(CNode* node) const
{
    return node ? MakeNodeProxy(*node, m_owner) : nullptr;
}

CDispatchObject* MakeNodeProxy(CNode& node, CSceneProxy* owner)
{
    return new CNodeProxy(node, owner);
}

IAutomationProxy* CNodeProxyFactory::CreateNodeProxy(CNode& node)
{
    return new CNodeProxy(node, nullptr);
}

} // namespace orvia::automation
