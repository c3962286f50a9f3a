// CSceneGraph's remembered node frames: a dialog that previews on the
// canvas (moving nodes to other frames) remembers where every node was and
// puts them back when it closes.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"

// Every node (children included) whose active transformation has no
// remembered frame remembers the frame it is at; false when a node has
// no active transformation to remember. RestoreNodeFrames puts every
// node with a remembered frame back there and forgets them; true when
// any node was put back (its caller announces the change).
bool CSceneGraph::SaveNodeFrames()
{
    bool all = true;
    for (CNode* node = GetNextNode(nullptr); node; node = GetNextNode(node)) {
        const CTransformation* transformation = node->GetActiveTransformation();
        if (!transformation) {
            all = false;
            continue;
        }
        // A frame remembered already stays the one to go back to.
        d->m_savedNodeFrames.emplace(node->GetId(), transformation->GetCurrentFrame());
    }
    return all;
}

bool CSceneGraph::RestoreNodeFrames()
{
    bool restored = false;
    for (const auto& [id, frame] : d->m_savedNodeFrames) {
        CNode* node = GetNodeById(id);
        CTransformation* transformation = node ? node->GetActiveTransformation() : nullptr;
        if (!transformation) {
            continue;
        }
        transformation->SetCurrentFrame(frame);
        node->InvalidateStateCaches();
        restored = true;
    }
    d->m_savedNodeFrames.clear();
    return restored;
}
