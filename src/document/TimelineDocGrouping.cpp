// The canvas document's grouping of nodes: nodes made children of a group
// (which joins the scene when it is not there yet), one node added to a
// group, and a group dissolved or a node taken out of its group. These are
// also the steps the grouping undo events take; and the Group and Ungroup
// commands, which record them. The views hear of each
// node that leaves its place (hint 5) and of the group (hint 4).

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/CanvasHints.h"
#include "document/DocumentCommands.h"
#include "document/undo/UndoGroup.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoUngroup.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// Every listed node becomes a child of the group, which joins the scene
// (null: the current one) under the first parent met when it is not
// there yet. False for a null group or an empty list.
bool CTimelineDoc::GroupNodes(CNode* group, const CNodeList& nodes, CSceneGraph* scene)
{
    if (!group || nodes.Nodes().empty())
        return false;
    scene = scene ? scene : GetCurrentScene();
    const bool current = scene && scene == GetCurrentScene();
    m_state->m_structureEdit = true;
    CNode* linkParent = nullptr;
    for (CNode* node : nodes.Nodes()) {
        if (!node || node == group)
            continue;
        CNode* parent = node->GetParent();
        if (!linkParent && parent)
            linkParent = parent;
        if (parent == group)
            continue;
        if (parent && current && parent->GetChildCount() == 0)
            UpdateAllViews(nullptr, orvia::hint::kNodesLeft, parent);
        group->AddChild(node);
        if (current)
            UpdateAllViews(nullptr, orvia::hint::kNodesLeft, node);
    }
    if (scene && !scene->ContainsNode(group))
        scene->AddLink(group, linkParent, -1, true);
    m_state->m_structureEdit = false;
    if (current)
        UpdateAllViews(nullptr, orvia::hint::kStructureChanged, group);
    return true;
}

// The node becomes a child of the group; false when either is null or
// the node is the group or one of its ancestors.
bool CTimelineDoc::AddNodeToGroup(CNode* group, CNode* node, CSceneGraph* scene)
{
    if (!group || !node || node == group)
        return false;
    for (const CNode* ancestor = group->GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (ancestor == node)
            return false;
    }
    m_state->m_structureEdit = true;
    scene = scene ? scene : GetCurrentScene();
    const bool current = scene && scene == GetCurrentScene();
    if (current) {
        if (group->GetChildCount() == 0)
            UpdateAllViews(nullptr, orvia::hint::kStructureChanged, group);
        UpdateAllViews(nullptr, orvia::hint::kNodesLeft, node);
        group->AddChild(node);
        UpdateAllViews(nullptr, orvia::hint::kStructureChanged, node);
    } else {
        group->AddChild(node);
    }
    if (scene)
        scene->BuildAutoFollowList(nullptr, nullptr);
    m_state->m_structureEdit = false;
    return true;
}

// With `dissolve` and a node that has children: the children go to the
// top of the scene and the emptied node leaves it. Otherwise the node
// leaves its group for the group's own parent (or the top), and a group
// left empty leaves the scene.
void CTimelineDoc::UngroupNode(CNode* node, bool dissolve)
{
    if (!node)
        return;
    CSceneGraph* scene = node->GetScene();
    const bool current = scene && scene == GetCurrentScene();
    if (dissolve && node->GetChildCount() > 0) {
        while (CNode* child = node->GetNextChild(nullptr)) {
            child->SetParent(nullptr);
            node->RemoveChild(child);
        }
        if (scene)
            scene->RemoveNode(node, false, false);
        if (current)
            UpdateAllViews(nullptr, orvia::hint::kSelectNode, scene->GetLastNode(false));
    } else if (CNode* parent = node->GetParent()) {
        if (current)
            UpdateAllViews(nullptr, orvia::hint::kNodesLeft, node);
        // The node is held while it changes parents (the parent's map held it).
        node->AddRef("CTimelineDoc::UngroupNode");
        parent->RemoveChild(node);
        if (CNode* grandparent = parent->GetParent())
            grandparent->AddChild(node);
        else
            node->SetParent(nullptr);
        node->Release("CTimelineDoc::UngroupNode");
        if (parent->GetChildCount() == 0) {
            UpdateAllViews(nullptr, orvia::hint::kNodesLeft, parent);
            if (scene)
                scene->RemoveNode(parent, true, false);
            if (current)
                UpdateAllViews(nullptr, orvia::hint::kSelectNode, node);
        }
    }
    MakeCanvasContextCurrent();
    if (scene)
        scene->BuildAutoFollowList(nullptr, nullptr);
    if (current) {
        UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kUpdatesSuspended, 1), nullptr);
        UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kUpdatesResumed, 1), nullptr);
        UpdateAllViews(nullptr, orvia::hint::kSelectNode, scene->GetLastNode(false));
    }
}

// ---- the Group and Ungroup commands ----

namespace {

// Cameras and the global light are never grouped.
bool CanBeGrouped(const CNode& node)
{
    const CPrimitive* primitive = node.GetPrimitive();
    return !primitive ||
           (primitive->GetTypeId() != orvia::ptype::GlobalLight && primitive->GetRenderPassMask() != orvia::ptype::kMaskCamera);
}

constexpr int kGroupNameLength = 20;

} // namespace

// Group (ID_GROUP): the scene's selected nodes (cameras and the global
// light left out, and nodes whose parent is selected too) under a new
// group node named "Group " and their names, through the history; null
// with nothing to group. Ungroup (ID_UNGROUP): every selected node dissolved
// (a group) or taken out of its group, each through the history.
CNode* CTimelineDoc::GroupSelection(CSceneGraph* scene)
{
    if (!scene || !scene->GetNextTimelineNode(nullptr))
        return nullptr;
    QString name = QStringLiteral("Group ");
    CNodeList nodes;
    int32_t start = scene->GetMaxEndFrame();
    int32_t end = 0;
    std::vector<CNode*> selected;
    for (CNode* node = scene->GetNextTimelineNode(nullptr); node; node = scene->GetNextTimelineNode(node))
        selected.push_back(node);
    for (CNode* node : selected) {
        if (!CanBeGrouped(*node))
            continue;
        CNode* parent = node->GetParent();
        if (parent && scene->ContainsNode(parent) && scene->IsNodeInTimeline(parent)) {
            if (GetSelectedNode(scene) == node)
                SetCurrentNode(parent, scene);
            continue;
        }
        nodes.Nodes().push_back(node);
        name += QString::fromStdString(node->GetName());
        start = std::min(start, node->GetStartFrame());
        end = std::max(end, node->GetEndFrame());
    }
    name = name.left(kGroupNameLength);
    CNode* group = CreateGroupFromRecord({name.toStdString(), &nodes, start, end, scene});
    // Recorded even when the nodes could not be grouped; the name goes in as
    // a script string, so that a loaded name cannot add statements.
    orvia::RecordMacroLine(QStringLiteral("Orvia.ActiveCanvas.Scene.Group %1\r\n").arg(orvia::VBScriptString(name)));
    return group;
}

CNode* CTimelineDoc::CreateGroup(const QString& name, const CNodeList& nodes, int32_t start, int32_t end,
                                 CSceneGraph* scene)
{
    const std::vector<CNode*> members(nodes.Nodes().begin(), nodes.Nodes().end());
    if (members.empty() || !HaveCommonParent(members))
        return nullptr;
    auto* group = new CNode(new CPrimitive(false), scene ? scene : GetCurrentScene(), true);
    group->SetName(name);
    group->SetStartFrame(start, true);
    group->SetEndFrame(end, true, true);
    const bool recorded = !scene || scene == GetCurrentScene();
    // The group starts at rest: no move, rotation (as angles and as the
    // identity quaternion) or transparency, scale 1, in front of the canvas.
    const bool quaternions = scene && scene->UsesQuaternions();
    const std::pair<int32_t, double> rest[] = {
        {orvia::attr::XPosition, 0.0}, {orvia::attr::YPosition, 0.0}, {orvia::attr::ZPosition, 0.0},
        {orvia::attr::XScale, 1.0},    {orvia::attr::YScale, 1.0},    {orvia::attr::ZScale, 1.0},
        {3, 0.0},                      {4, 0.0},                      {5, 0.0},
        {orvia::attr::XCenter, 0.0},   {orvia::attr::YCenter, 0.0},   {orvia::attr::ZCenter, -2.0},
        {orvia::attr::Transparency, 0.0}, {48, quaternions ? 1.0 : 0.0}, {49, 0.0},
        {50, 0.0},                     {51, 0.0},                     {52, 1.0},
        {53, 0.0},
    };
    for (const auto& [attribute, value] : rest)
        group->SetKeyFrame(attribute, start, value, -1, 1, nullptr, false);
    if (recorded) {
        auto* event = new CUndoGroup(group, nodes);
        event->Finish();
        m_state->m_undo->Add(event);
    } else {
        GroupNodes(group, nodes, scene);
    }
    return group;
}

void CTimelineDoc::OnGroup()
{
    GroupSelection(GetCurrentScene());
}

void CTimelineDoc::OnUngroup()
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return;
    std::vector<CNode*> selected;
    for (CNode* node = scene->GetNextTimelineNode(nullptr); node; node = scene->GetNextTimelineNode(node))
        selected.push_back(node);
    for (CNode* node : selected) {
        auto* event = new CUndoUngroup(node);
        event->SetDissolve(node->GetParent() == nullptr);
        const std::string name = node->GetName();
        event->Finish();
        m_state->m_undo->Add(event);
        orvia::RecordMacroLine(QStringLiteral("Orvia.ActiveCanvas.Scene.Ungroup %1, 1\r\n")
                                   .arg(orvia::VBScriptString(QString::fromStdString(name))));
    }
    UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kUpdatesSuspended, 1), nullptr);
    UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kUpdatesResumed, 1), nullptr);
    UpdateAllViews(nullptr, orvia::hint::kSelectNode, scene->GetLastNode(false));
}

// Enabled when every selected node has the first one's parent.
void CTimelineDoc::OnUpdateGroup(orvia::cmd::CommandState& state)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return;
    CNode* first = scene->GetNextTimelineNode(nullptr);
    state.enabled = first != nullptr;
    for (CNode* node = first; node && state.enabled; node = scene->GetNextTimelineNode(node))
        state.enabled = node->GetParent() == first->GetParent();
}
