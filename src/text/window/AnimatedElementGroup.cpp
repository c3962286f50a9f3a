#include "text/window/AnimatedElementGroup.h"

#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/node/NodeList.h"
#include "text/window/Window2D.h"

namespace orvia::text {

void JoinAnimatedGroup(CWindow2D& window, CSceneGraph& scene, const CNodeList& nodes)
{
    CNode* group = window.GetLinkedNode();
    if (!group || !scene.ContainsNode(group))
        return;
    for (CNode* node : nodes.Nodes()) {
        if (node && node != group && node->GetParent() != group && scene.ContainsNode(node))
            group->AddChild(node);
    }
}

} // namespace orvia::text
