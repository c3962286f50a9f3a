// The canvas document's change notification: the pre-processing of each
// hint, delivery to the views, and suspended updates.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/CanvasHints.h"
#include "document/ports/DocumentView.h"
#include "document/ports/StyleViewLink.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/primitive/Primitive.h"

#include <algorithm>

namespace {

// 3D characters and their templates (primitive type ids).
constexpr int32_t kTypeCharacter3D = 1;
constexpr int32_t kTypeTemplate3D = 24;

int32_t PrimitiveType(const CNode* node)
{
    return node && node->GetPrimitive() ? node->GetPrimitive()->GetTypeId() : -1;
}

} // namespace

void CTimelineDoc::UpdateViews(orvia::IDocumentView* sender, void* object, uint32_t low, uint32_t high)
{
    UpdateAllViews(sender, orvia::hint::Pack(low, high), object);
}

void CTimelineDoc::UpdateAllViews(uint32_t hint, CNode* node)
{
    UpdateAllViews(nullptr, hint, node);
}

void CTimelineDoc::UpdateAllViews(orvia::IDocumentView* sender, uint32_t hint, void* object)
{
    if (IsUpdateSuspended() || !orvia::UiThread::IsUiThread())
        return;
    CSceneGraph* scene = nullptr;
    if (!PrepareHint(hint, object, scene))
        return;
    DeliverToViews(sender, hint, object);
    const uint32_t code = orvia::hint::Code(hint);
    if (code != orvia::hint::kChannelPicked && code != orvia::hint::kAttributeChanged &&
        code != orvia::hint::kUpdatesSuspended && code != orvia::hint::kUpdatesResumed)
        PickUpTextStyle(scene);
    // The style document's views hear it too, unless its view sent it.
    if (m_state->m_styleView && dynamic_cast<orvia::IDocumentView*>(m_state->m_styleView) != sender)
        m_state->m_styleView->OnCanvasUpdate(sender, hint, object);
    UpdateFontTools(false);
}

void CTimelineDoc::DeliverToViews(orvia::IDocumentView* sender, uint32_t hint, void* object)
{
    // A view may detach itself while it is told: walk a copy.
    const std::vector<orvia::IDocumentView*> views = m_state->m_views;
    for (orvia::IDocumentView* view : views) {
        if (view != sender && std::find(m_state->m_views.begin(), m_state->m_views.end(), view) != m_state->m_views.end())
            view->OnUpdate(sender, hint, object);
    }
}

// Pre-processing of one hint; false: the views are not told.
bool CTimelineDoc::PrepareHint(uint32_t hint, void*& object, CSceneGraph*& scene)
{
    switch (orvia::hint::Code(hint)) {
    case orvia::hint::kSelectNode:
        PrepareSelectHint(hint, object);
        return true;
    case orvia::hint::kChannelPicked:
        if (object) {
            SelectChannel(orvia::hint::Argument(hint));
            SetModified(true);
        }
        return true;
    case orvia::hint::kStructureChanged:
        return PrepareStructureHint(object);
    case orvia::hint::kNodesLeft:
        PrepareNodesLeftHint(hint, object);
        return true;
    case orvia::hint::kUpdatesSuspended:
    case orvia::hint::kUpdatesResumed:
    case orvia::hint::kSceneChanged:
        scene = static_cast<CSceneGraph*>(object);
        return true;
    default:
        return true;
    }
}

void CTimelineDoc::PrepareSelectHint(uint32_t hint, void*& object)
{
    CNode* node = static_cast<CNode*>(object);
    if (orvia::hint::Argument(hint) != 0 || !node || !node->GetScene())
        return;
    CSceneGraph* scene = node->GetScene();
    SelectNode(node, true, m_state->m_selectionToggle, false, scene);
    if (!scene->IsNodeInTimeline(node))
        object = GetSelectedNode(scene);
}

bool CTimelineDoc::PrepareStructureHint(void* object)
{
    CNode* node = static_cast<CNode*>(object);
    if (!node || !IsSelectable(node)) {
        SetModified(true);
        return false;
    }
    CSceneGraph* scene = node->GetScene();
    scene->ClearTimelineNodes();
    SetCurrentNode(nullptr, scene);
    SelectNode(node, true, false, false, scene);
    SetModified(true, scene);
    return true;
}

void CTimelineDoc::PrepareNodesLeftHint(uint32_t hint, void* object)
{
    CSceneGraph* scene = GetCurrentScene();
    std::vector<CNode*> removed;
    const uint32_t form = orvia::hint::Argument(hint);
    if (form == 0 && object) {
        removed.push_back(static_cast<CNode*>(object));
        scene = removed.front()->GetScene();
    } else if (form == 1 && object) {
        const auto& nodes = static_cast<CNodeList*>(object)->Nodes();
        removed.assign(nodes.begin(), nodes.end());
        if (!removed.empty())
            scene = removed.front()->GetScene();
    }
    if (removed.empty() || !scene)
        return;
    CNode* current = GetSelectedNode(scene);
    if (form == 1 && scene->GetTimelineNodeCount() <= 1 &&
        (!current || removed.front()->GetParent() == current))
        return;
    for (CNode* node : removed)
        scene->RemoveTimelineNode(node);
    if (current && std::find(removed.begin(), removed.end(), current) != removed.end())
        MoveSelectionAfterRemoval(removed, scene, form == 1);
    SetModified(true, scene);
}

void CTimelineDoc::MoveSelectionAfterRemoval(const std::vector<CNode*>& removed, CSceneGraph* scene, bool list)
{
    if (m_state->m_structureEdit) {
        SetCurrentNode(nullptr, scene);
        return;
    }
    CNode* target = nullptr;
    if (list) {
        CNode* last = removed.back();
        CNode* parent = last->GetParent();
        if (PrimitiveType(last) == kTypeCharacter3D && PrimitiveType(parent) == kTypeTemplate3D) {
            target = parent;
        } else {
            target = scene->GetNextNode(nullptr);
            while (target && std::find(removed.begin(), removed.end(), target) != removed.end())
                target = scene->GetNextNode(target);
        }
    } else {
        target = scene->GetNextNode(nullptr);
        if (target == removed.front())
            target = scene->GetNextNode(target);
    }
    SetCurrentNode(nullptr, scene);
    if (target)
        SelectNode(target, true, false, false, scene);
}

void CTimelineDoc::SuspendUpdates(bool suspend, bool notify)
{
    const int32_t wanted = suspend ? 1 : 0;
    const int32_t old = m_state->m_updatesSuspended.load();
    if (old == 0 && suspend && notify)
        UpdateAllViews(nullptr, orvia::hint::kUpdatesSuspended, nullptr);
    m_state->m_updatesSuspended.exchange(wanted);
    if (old == 1 && !suspend) {
        if (notify)
            UpdateAllViews(nullptr, orvia::hint::kUpdatesResumed, nullptr);
        else
            UpdateAllViews(nullptr, orvia::hint::kSelectNode, GetSelectedNode());
    }
}
