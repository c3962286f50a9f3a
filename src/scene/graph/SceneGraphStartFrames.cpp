// CSceneGraph's saved start frames: before an edit moves nodes in time the
// scene saves the start frame of every node's active transformation, and a
// transform activation that the user sees brings them back, so that the
// timeline shows each transform from where its nodes begin.

#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneGraphPrivate.h"

#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"

namespace {

// The document's views redraw after the start frames came back.
constexpr uint32_t kHintStartFramesRestored = 3;

// A node's active transformation keeps its start (and length) unless one is
// kept already; then the same for the children. Nodes without an active
// transformation have nothing to save.
bool SaveStartFrames(CNode& node)
{
    bool result = true;
    if (CTransformation* active = node.GetActiveTransformation(); active && active->GetSavedStart() < 0) {
        result = active->SaveTiming();
    }
    for (CNode* child = node.GetNextChild(nullptr); child; child = node.GetNextChild(child)) {
        result = SaveStartFrames(*child) && result;
    }
    return result;
}

// A kept start moves the node back (without its children, which restore
// their own) and is forgotten; then the children.
bool RestoreStartFrames(CNode& node)
{
    bool result = true;
    if (CTransformation* active = node.GetActiveTransformation()) {
        const int32_t saved = active->GetSavedStart();
        if (saved >= 0) {
            result = node.SetStartFrame(saved, false);
            result = active->RestoreTiming() && result;
        }
    }
    for (CNode* child = node.GetNextChild(nullptr); child; child = node.GetNextChild(child)) {
        result = RestoreStartFrames(*child) && result;
    }
    return result;
}

} // namespace

// Every node of the node map (id order, children with their parents)
// saves / restores the start frame of its active transformation; the AND
// of the nodes' results (true for an empty scene). After restoring, the
// document's views follow when this is the document's current scene.
bool CSceneGraph::SaveNodeStartFrames()
{
    bool result = true;
    for (CNode* node = GetNextNode(nullptr); node; node = GetNextNode(node)) {
        result = SaveStartFrames(*node) && result;
    }
    return result;
}

bool CSceneGraph::RestoreNodeStartFrames()
{
    bool result = true;
    for (CNode* node = GetNextNode(nullptr); node; node = GetNextNode(node)) {
        result = RestoreStartFrames(*node) && result;
    }
    if (d->m_document && d->m_document->GetCurrentScene() == this) {
        d->m_document->UpdateAllViews(kHintStartFramesRestored, nullptr);
    }
    return result;
}
