#include "scene/graph/NodeReleaseQueue.h"

#include "platform/messaging/MessageQueue.h"
#include "platform/messaging/Messaging.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <algorithm>

namespace {

std::shared_ptr<orvia::MessageQueue> ReleaseThreadQueue()
{
    if (std::shared_ptr<orvia::MessageQueue> ui = orvia::UiThread::Queue())
        return ui;
    return orvia::MessageQueue::ForCurrentThread();
}

} // namespace

CNodeReleaseQueue::CNodeReleaseQueue(CSceneGraph& scene) : m_scene(scene)
{
    m_receiver = std::make_unique<orvia::MessageReceiver>(
        [this](uint32_t message, uintptr_t, intptr_t, std::unique_ptr<orvia::MessagePayload>) -> intptr_t {
            return message == kReleaseMessage ? Drain() : 0;
        },
        ReleaseThreadQueue());
}

CNodeReleaseQueue::~CNodeReleaseQueue()
{
    m_receiver->Detach();
    Drain();
}

void CNodeReleaseQueue::Queue(const std::vector<CNode*>& nodes)
{
    bool post = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        for (CNode* node : nodes) {
            if (!node || std::find(m_nodes.begin(), m_nodes.end(), node) != m_nodes.end())
                continue;
            node->AddRef("CNodeReleaseQueue::Queue");
            m_nodes.push_back(node);
        }
        post = !m_nodes.empty() && !m_posted;
        m_posted = m_posted || post;
    }
    if (post)
        orvia::PostMessage(m_receiver->Ref(), kReleaseMessage);
}

int32_t CNodeReleaseQueue::Drain()
{
    std::vector<CNode*> nodes;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        nodes.swap(m_nodes);
        m_posted = false;
    }
    for (CNode* node : nodes) {
        if (m_scene.ContainsNode(node)) {
            m_scene.RemoveNode(node, true, false);
        } else if (CNode* parent = node->GetParent(); parent && parent != node) {
            parent->RemoveChild(node);
        }
        node->Release("CNodeReleaseQueue::Drain");
    }
    return static_cast<int32_t>(nodes.size());
}

std::size_t CNodeReleaseQueue::GetPendingCount() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_nodes.size();
}
