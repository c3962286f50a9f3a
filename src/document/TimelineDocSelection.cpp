// The canvas document's selection: each scene's current node and timeline
// set, interactive selection with toggle and range, and the keyframe channels.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/ports/InputState.h"
#include "document/ports/SelectionStatus.h"
#include "output/FrameBufferManager.h"
#include "platform/dispatch/Variant.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/PluginEvents.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

#include <algorithm>

namespace {

struct HeldKeys
{
    bool control = false;
    bool shift = false;
    bool pointing = false; // primary button or an arrow key
};

HeldKeys ReadHeldKeys()
{
    const orvia::IInputState* input = orvia::Service<orvia::IInputState>();
    if (!input)
        return {};
    return {input->ControlDown(), input->ShiftDown(), input->PrimaryButtonDown() || input->ArrowKeyDown()};
}

void TellSelected(CNode* node, bool selected)
{
    if (node && node->GetPrimitive())
        node->GetPrimitive()->SetSelected(selected);
}

} // namespace

CSceneGraph* CTimelineDoc::SceneOr(CSceneGraph* scene)
{
    return scene ? scene : GetCurrentScene();
}

bool CTimelineDoc::IsSelectable(const CNode* node) const
{
    return node && node->GetScene();
}

CNode* CTimelineDoc::GetSelectedNode(CSceneGraph* scene)
{
    scene = SceneOr(scene);
    if (!scene)
        return nullptr;
    const Data::CurrentNode* current = m_state->m_currentNodes.Find(scene, scene->GetLivenessToken());
    if (!current || !current->node)
        return nullptr;
    // A node deleted since it became current is no longer the scene's.
    if (!scene->ContainsNode(current->node) || current->node->GetId() != current->id) {
        m_state->m_currentNodes.Forget(scene);
        return nullptr;
    }
    return current->node;
}

bool CTimelineDoc::IsTimelineNode(const CNode* node, CSceneGraph* scene)
{
    scene = SceneOr(scene);
    return scene && node && scene->ContainsNode(node) && scene->IsNodeInTimeline(node);
}

CNode* CTimelineDoc::GetNextTimelineNode(const CNode* node, CSceneGraph* scene)
{
    scene = SceneOr(scene);
    return scene ? scene->GetNextTimelineNode(node) : nullptr;
}

CNode* CTimelineDoc::GetPrevTimelineNode(const CNode* node)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene || (node && !scene->ContainsNode(node)))
        return nullptr;
    return scene->GetPreviousTimelineNode(node);
}

void CTimelineDoc::SelectNode(CNode* node, bool select, bool toggle, bool extend, CSceneGraph* scene)
{
    if (node && !IsSelectable(node))
        return;
    // Held keys count only while the primary button or an arrow key is down;
    // the arguments always count.
    const HeldKeys keys = ReadHeldKeys();
    toggle = toggle || (keys.pointing && keys.control);
    extend = extend || (keys.pointing && keys.shift);
    scene = scene ? scene : (node ? node->GetScene() : GetCurrentScene());
    if (!scene)
        return;
    CNode* current = GetSelectedNode(scene);
    if (node && toggle && current)
        ToggleSelect(node, scene);
    else if (node && extend && current && node != current)
        RangeSelect(node, scene);
    else if (node)
        PlainSelect(node, select, scene);
    if (node)
        SetCurrentNode(node, scene);
    else if (orvia::ISelectionStatus* status = orvia::Service<orvia::ISelectionStatus>())
        status->ShowSelectionStatus(nullptr);
}

// Empties the scene's selection set; its nodes (and the current one)
// are told they are no longer selected.
void CTimelineDoc::ClearSelectionSet(CSceneGraph* scene)
{
    // Every node leaving the set is told so, the current one as well.
    for (CNode* held = scene->GetNextTimelineNode(nullptr); held; held = scene->GetNextTimelineNode(held))
        TellSelected(held, false);
    if (CNode* current = GetSelectedNode(scene))
        TellSelected(current, false);
    scene->ClearTimelineNodes();
}

void CTimelineDoc::PlainSelect(CNode* node, bool select, CSceneGraph* scene)
{
    if (select)
        ClearSelectionSet(scene);
    SetSelectedNode(node, scene);
}

void CTimelineDoc::ToggleSelect(CNode* node, CSceneGraph* scene)
{
    if (scene->IsNodeInTimeline(node) && scene->GetTimelineNodeCount() > 1) {
        DeselectNode(node, scene);
        CNode* first = scene->GetNextTimelineNode(nullptr);
        SetCurrentNode(first, scene);
        TellSelected(first, true);
        return;
    }
    SetSelectedNode(node, scene);
}

void CTimelineDoc::RangeSelect(CNode* node, CSceneGraph* scene)
{
    CNode* current = GetSelectedNode(scene);
    CNode* low = current->GetId() <= node->GetId() ? current : node;
    CNode* high = low == current ? node : current;
    ClearSelectionSet(scene);
    for (CNode* walk = low; walk; walk = scene->GetNextNodeInTransform(walk, nullptr)) {
        SetSelectedNode(walk, scene);
        if (walk == high)
            break;
    }
}

bool CTimelineDoc::SetSelectedNode(CNode* node, CSceneGraph* scene)
{
    scene = SceneOr(scene);
    if (!scene || !node || !scene->ContainsNode(node))
        return false;
    // The node that was current loses its mark only when it leaves the
    // selection set: a node added beside it (toggle, range, a node list)
    // keeps both selected, so a multi-selection shows one frame around all.
    CNode* previous = GetSelectedNode(scene);
    if (previous && previous != node && previous->GetPrimitive() != node->GetPrimitive()
        && !scene->IsNodeInTimeline(previous))
        TellSelected(previous, false);
    TellSelected(node, true);
    scene->AddTimelineNode(node);
    return true;
}

void CTimelineDoc::SetCurrentNode(CNode* node, CSceneGraph* scene)
{
    scene = SceneOr(scene);
    if (!scene)
        return;
    if (!node) {
        m_state->m_currentNodes.Forget(scene);
        return;
    }
    m_state->m_currentNodes.Of(scene, scene->GetLivenessToken()) = {node, node->GetId()};
    // Plug-ins hear which output's selection changed; the main frame shows it.
    if (orvia::IPluginEvents* events = orvia::Service<orvia::IPluginEvents>())
        events->FireEventEx(kEventSelectionChanged, orvia::Variant::FromI4(FrameBufferNumberOf(scene)));
    if (orvia::ISelectionStatus* status = orvia::Service<orvia::ISelectionStatus>())
        status->ShowSelectionStatus(node);
}

// The number of the output that shows the scene (the current one when
// it is on none).
int32_t CTimelineDoc::FrameBufferNumberOf(CSceneGraph* scene) const
{
    orvia::ISceneOutput* output = scene ? scene->GetFrameBuffer() : nullptr;
    for (int32_t number = 0; output && number < m_state->m_frameBuffers->GetCount(); ++number) {
        if (m_state->m_frameBuffers->GetFrameBuffer(number) == output)
            return number;
    }
    return GetFrameBufferNumber();
}

bool CTimelineDoc::DeselectNode(CNode* node, CSceneGraph* scene)
{
    scene = SceneOr(scene);
    if (!scene || !node || !scene->ContainsNode(node))
        return false;
    scene->RemoveTimelineNode(node);
    TellSelected(node, false);
    return true;
}

bool CTimelineDoc::ClearTimelineSelection(CSceneGraph* scene)
{
    scene = SceneOr(scene);
    if (!scene)
        return false;
    scene->ClearTimelineNodes();
    return true;
}

void CTimelineDoc::SelectNodes(const std::vector<CNode*>& nodes, CSceneGraph* scene)
{
    scene = SceneOr(scene);
    if (!scene)
        return;
    ClearSelectionSet(scene);
    for (CNode* node : nodes)
        SetSelectedNode(node, scene);
}

void CTimelineDoc::ReselectCurrentNode()
{
    if (CNode* node = GetSelectedNode())
        SelectNode(node, true, false, false);
}

void CTimelineDoc::SelectChannel(uint32_t channel)
{
    constexpr uint32_t kLastGroupedChannel = 8;
    const HeldKeys keys = ReadHeldKeys();
    if (channel > kLastGroupedChannel && !m_state->m_channels.empty())
        return;
    if (!keys.control && !keys.shift) {
        m_state->m_channels.assign(1, channel);
        return;
    }
    if (std::find(m_state->m_channels.begin(), m_state->m_channels.end(), channel) != m_state->m_channels.end())
        return;
    const uint32_t group = channel / 3;
    m_state->m_channels.erase(std::remove_if(m_state->m_channels.begin(), m_state->m_channels.end(),
                                    [group](uint32_t selected) { return selected / 3 != group; }),
                     m_state->m_channels.end());
    m_state->m_channels.push_back(channel);
}
