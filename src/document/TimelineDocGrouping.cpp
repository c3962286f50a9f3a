// The canvas document's grouping of nodes: nodes made children of a group
// (which joins the scene when it is not there yet), one node added to a
// group, and a group dissolved or a node taken out of its group. These are
// also the steps the grouping undo events take. The views hear of each
// node that leaves its place (hint 5) and of the group (hint 4).

#include "document/TimelineDoc.h"

#include "document/CanvasHints.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"

#include <vector>

bool CTimelineDoc::GroupNodes(CNode* group, const CNodeList& nodes, CSceneGraph* scene)
{
    if (!group || nodes.Nodes().empty())
        return false;
    scene = scene ? scene : GetCurrentScene();
    const bool current = scene && scene == GetCurrentScene();
    m_structureEdit = true;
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
    m_structureEdit = false;
    if (current)
        UpdateAllViews(nullptr, orvia::hint::kStructureChanged, group);
    return true;
}

bool CTimelineDoc::AddNodeToGroup(CNode* group, CNode* node, CSceneGraph* scene)
{
    if (!group || !node || node == group)
        return false;
    for (const CNode* ancestor = group->GetParent(); ancestor; ancestor = ancestor->GetParent()) {
        if (ancestor == node)
            return false;
    }
    m_structureEdit = true;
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
    m_structureEdit = false;
    return true;
}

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
