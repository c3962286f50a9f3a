// CNode's linked node: the audio node that a clip names by GUID in the clip
// board's properties (or the audio clip an output made from the node's
// movie), and the hold and disable flags that follow the link.

#include "scene/node/Node.h"

#include "platform/dispatch/HResult.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/ClipBoardObject.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <set>

namespace {

const QString kLinkedAudioProperty = QStringLiteral("Vexo Audio GUID");

// Walks a node's chain of links once: a link back to a node already
// visited ends the walk, so that two clips naming each other never loop.
class LinkChain
{
public:
    explicit LinkChain(const CNode& start) { m_seen.insert(&start); }
    // The next node after `node`, or null at the end of the chain.
    CNode* Next(const CNode& node)
    {
        CNode* linked = node.GetLinkedNode();
        return linked && m_seen.insert(linked).second ? linked : nullptr;
    }

private:
    std::set<const CNode*> m_seen;
};

} // namespace

QString CNode::GetLinkedAudioGuid() const
{
    if (!m_primitive
        || (m_primitive->GetTypeId() != orvia::ptype::Media && !m_primitive->HasLinkedAudio())) {
        return {};
    }
    const orvia::IClipBoardObject* board = orvia::Service<orvia::IClipBoardObject>();
    if (!board) {
        return {};
    }
    const QString ns = QStringLiteral("%1::Vexo Clip Properties").arg(board->GetName());
    orvia::Variant value;
    QString guid;
    if (!m_primitive->GetPropertyValue(ns, kLinkedAudioProperty, &value, -1)
        || !orvia::Succeeded(value.ChangeTypeToString(&guid))) {
        return {};
    }
    return guid;
}

CNode* CNode::GetLinkedNode() const
{
    if (!m_scene) {
        return nullptr;
    }
    const QString guid = GetLinkedAudioGuid();
    if (!guid.isEmpty()) {
        return m_scene->FindNodeByLabel(guid.toStdString());
    }
    return m_audioClipLabel.empty() ? nullptr : m_scene->FindNodeByLabel(m_audioClipLabel);
}

bool CNode::HasLinkedNode() const
{
    return !m_audioClipLabel.empty() || !GetLinkedAudioGuid().isEmpty();
}

void CNode::SetHoldFirstFrame(bool hold)
{
    if ((hold && !CanHoldFrames()) || m_holdFirstWalk) {
        return;
    }
    m_holdFirstWalk = true;
    if (CTransformation* transformation = GetActiveTransformation()) {
        transformation->SetHoldFirst(hold);
    }
    for (CNode* child = GetNextChild(nullptr); child; child = GetNextChild(child)) {
        child->SetHoldFirstFrame(hold);
    }
    if (CNode* linked = GetLinkedNode()) {
        linked->SetHoldFirstFrame(hold);
    }
    m_holdFirstWalk = false;
    InvalidateStateCaches();
}

void CNode::SetHoldLastFrameChildren(bool hold)
{
    SetHoldLastFrameDescendants(hold);
    LinkChain chain(*this);
    for (CNode* linked = chain.Next(*this); linked && linked->CanHoldFrames(); linked = chain.Next(*linked)) {
        if (CTransformation* active = linked->GetActiveTransformation()) {
            active->SetHoldLast(hold);
        }
        linked->SetHoldLastFrameDescendants(hold);
        linked->m_states.Invalidate();
    }
}

void CNode::SetHoldLastFrameDescendants(bool hold)
{
    for (CNode* child = GetNextChild(nullptr); child; child = GetNextChild(child)) {
        if (child == this || !child->CanHoldFrames()) {
            continue; // its subtree keeps its flags too
        }
        if (CTransformation* active = child->GetActiveTransformation()) {
            active->SetHoldLast(hold);
        }
        child->SetHoldLastFrameDescendants(hold);
        child->m_states.Invalidate();
    }
}

void CNode::SetTransformationDisabled(bool disabled)
{
    LinkChain chain(*this);
    for (CNode* node = this; node; node = chain.Next(*node)) {
        if (CTransformation* active = node->GetActiveTransformation()) {
            active->SetDisabled(disabled);
        }
        node->m_states.Invalidate();
    }
}
