// The steps the key events share: the scene's auto-follow after keys
// changed, and the views told of a node's attribute or of the node.

#include "document/undo/UndoEvent.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

void CUndoEvent::FollowKeyChanges(CNode* node)
{
    CSceneGraph* scene = node ? node->GetScene() : nullptr;
    if (!scene || !scene->BuildAutoFollowList(nullptr, nullptr))
        return;
    const CPrimitive* primitive = node->GetPrimitive();
    scene->ApplyAutoFollow(primitive ? primitive->GetCurrentFrame() : 0, nullptr, false);
}

bool CUndoEvent::AnnounceAttribute(CNode* node, int32_t attribute)
{
    return Announce(node, (static_cast<uint32_t>(attribute) << 16) | orvia::hint::kAttributeChanged);
}

bool CUndoEvent::Announce(CNode* node, uint32_t hint)
{
    CTimelineDoc* document = orvia::Service<CTimelineDoc>();
    if (!document)
        return false;
    document->UpdateAllViews(nullptr, hint, node);
    return true;
}
