// ITextWindowView: what every view does for the text windows made in it.

#include "text/ports/TextWindowView.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "text/window/AnimatedElementGroup.h"
#include "text/window/Window2D.h"

namespace orvia {

void ITextWindowView::RefreshTextFXNodes(CWindow2D& window, CLegacyRowBased* rowBased)
{
    if (!window.GetAdvancedTextFX())
        return;
    CSceneGraph* scene = window.GetSceneGraph();
    if (!scene)
        return;
    CNodeList nodes;
    window.CollectTextFXNodes(rowBased, nodes);
    // Nodes the scene shows already stay as they are; new ones join it and
    // the document's views hear of them.
    if (nodes.Nodes().empty())
        return;
    scene->ApplyNodeList(nodes, false, true);
    orvia::text::JoinAnimatedGroup(window, *scene, nodes);
}

void ITextWindowView::DropNodeFromScene(CWindow2D& window, CNode& node)
{
    CSceneGraph* scene = node.GetScene() ? node.GetScene() : window.GetSceneGraph();
    if (!scene)
        return;
    CNodeList nodes;
    nodes.Nodes().push_back(&node);
    scene->ApplyNodeList(nodes, true, true);
}

} // namespace orvia
