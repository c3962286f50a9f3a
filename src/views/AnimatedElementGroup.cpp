#include "views/AnimatedElementGroup.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/window/Window2D.h"

#include <string>
#include <vector>

namespace orvia::views {

namespace {

// Group names were once cut to this many characters.
constexpr std::size_t kShortGroupName = 20;
constexpr const char* kGroupSuffix = ".Animated";

bool IsGroup(const CNode* node)
{
    return node && node->GetPrimitive() && node->GetPrimitive()->GetTypeId() == orvia::ptype::Group;
}

// The group of that name in the scene (or of its first 20 characters).
CNode* FindGroupByName(const CSceneGraph& scene, const std::string& name)
{
    CNode* found = scene.FindNode(name, nullptr);
    if (!found && name.size() > kShortGroupName)
        found = scene.FindNode(name.substr(0, kShortGroupName), nullptr);
    return IsGroup(found) ? found : nullptr;
}

void RemoveEmptyGroup(CTimelineDoc* document, CSceneGraph& scene, CNode* group)
{
    if (!group || !scene.ContainsNode(group) || !IsGroup(group) || group->GetChildCount() != 0)
        return;
    if (document)
        document->UpdateAllViews(nullptr, orvia::hint::kNodesLeft, group);
    scene.RemoveNodeChecked(group, true, false);
}

// A new group of the window's nodes, behind the window node.
CNode* MakeGroup(CTimelineDoc& document, CWindow2D& window, CSceneGraph& scene, const CNodeList& nodes,
                 const std::string& name)
{
    CNode* owner = window.GetOwnerNode();
    const bool owned = owner && scene.ContainsNode(owner);
    const int32_t start = owned ? owner->GetStartFrame() : 0;
    const int32_t end = owned ? owner->GetEndFrame() : scene.GetMaxEndFrame();
    CNode* group = document.CreateGroup(QString::fromStdString(name), nodes, start, end, &scene);
    if (!group || !owned || !scene.ContainsNode(group) || scene.GetNextNode(nullptr) == owner)
        return group;
    document.UpdateAllViews(nullptr, orvia::hint::kNodesLeft, group);
    scene.SwapPriority(group, owner);
    document.UpdateAllViews(nullptr, orvia::hint::kStructureChanged, group);
    return group;
}

// The document tells the views of each node the grouping moves and of the
// group it makes, and a node made is selected: the operator's selection
// (the text window being animated) is put back afterwards, so that the
// next command and the next key still reach that window.
class SelectionKept
{
public:
    SelectionKept(CTimelineDoc* document, CSceneGraph& scene) : m_document(document), m_scene(scene)
    {
        if (!m_document)
            return;
        m_current = m_document->GetSelectedNode(&m_scene);
        for (CNode* node = m_scene.GetNextTimelineNode(nullptr); node; node = m_scene.GetNextTimelineNode(node))
            m_nodes.push_back(node);
    }
    ~SelectionKept()
    {
        if (!m_document)
            return;
        // The grouping may renumber the selected node (drawn behind it):
        // it is made current again under its present number.
        if (!m_nodes.empty())
            m_document->SelectNodes(m_nodes, &m_scene);
        if (m_current && m_scene.ContainsNode(m_current))
            m_document->SetCurrentNode(m_current, &m_scene);
    }
    SelectionKept(const SelectionKept&) = delete;
    SelectionKept& operator=(const SelectionKept&) = delete;

private:
    CTimelineDoc* m_document;
    CSceneGraph& m_scene;
    CNode* m_current = nullptr;
    std::vector<CNode*> m_nodes;
};

} // namespace

void SetElementsAnimated(CTimelineDoc* document, CWindow2D& window, CSceneGraph& scene, CNodeList& nodes,
                         bool animate, CNode* group)
{
    if (!animate) {
        // The characters draw themselves at their places in the window's
        // text again: they leave the scene, and an emptied group with them.
        if (!nodes.Nodes().empty())
            scene.ApplyNodeList(nodes, true, false);
        RemoveEmptyGroup(document, scene, group);
        return;
    }
    if (nodes.Nodes().empty())
        return;
    const SelectionKept selection(document, scene);
    if (!group)
        group = nodes.Nodes().front() ? nodes.Nodes().front()->GetParent() : nullptr;
    // Placing the characters is their membership of the window's scene.
    scene.ApplyNodeList(nodes, false, false);
    if (!group || !scene.ContainsNode(group) || !IsGroup(group)) {
        CNode* owner = window.GetOwnerNode();
        const std::string name = (owner ? owner->GetName() : window.GetName().toStdString()) + kGroupSuffix;
        group = FindGroupByName(scene, name);
        if (!group && document) {
            CNodeList members;
            for (CNode* node : nodes.Nodes()) {
                if (node && scene.ContainsNode(node))
                    members.Nodes().push_back(node);
            }
            group = MakeGroup(*document, window, scene, members, name);
        }
    }
    if (!group)
        return;
    window.SetAnimatedNode(group);
    for (CNode* node : nodes.Nodes()) {
        if (!node || node->GetParent() == group || !scene.ContainsNode(node))
            continue;
        if (document)
            document->AddNodeToGroup(group, node, &scene);
        else
            group->AddChild(node);
    }
}

} // namespace orvia::views
