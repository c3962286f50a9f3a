// The two steps the node structure events share: taking a node out of the
// current scene and putting the same node object back. They never copy
// scene data: the events hold counted references, so a node out of the
// scene lives on until its event leaves the history.

#include "document/undo/UndoEvent.h"

#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "objects2d/clocks/ClockTimer.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

#include <vector>

namespace {

const char* const kFormerParentReference = "CUndoEvent::Parent";
const char* const kRestoredChildReference = "CUndoEvent::RestoreNode";
// Every kind of object texture is made again for a node put back.
constexpr uint32_t kRestoredObjectTextures = CSceneGraph::kObjectTexturesAll | CSceneGraph::kObjectTexturesStale |
                                             CSceneGraph::kObjectTexturesAnnounce;

// The current canvas document's current scene, or null (with the document).
CSceneGraph* CurrentSceneOfDocument(CTimelineDoc*& document)
{
    document = orvia::Service<CTimelineDoc>();
    return document ? document->GetCurrentScene() : nullptr;
}

// Cameras and the global light stay out of the timeline: a node put back
// leaves such children as they are.
bool ShowsInTimeline(const CPrimitive& primitive)
{
    const int32_t mask = primitive.GetRenderPassMask();
    return mask != orvia::ptype::kMaskCamera && primitive.GetTypeId() != orvia::ptype::GlobalLight;
}

CClockTimer* ClockOf(const CNode& node)
{
    return dynamic_cast<CClockTimer*>(node.GetPrimitive());
}

} // namespace

void CUndoEvent::KeepFormerParent(CNode* parent)
{
    if (parent == m_formerParent)
        return;
    if (m_formerParent)
        m_formerParent->Release(kFormerParentReference);
    m_formerParent = parent;
    if (m_formerParent)
        m_formerParent->AddRef(kFormerParentReference);
}

bool CUndoEvent::RemoveNode(CNode* node)
{
    CTimelineDoc* document = nullptr;
    CSceneGraph* scene = CurrentSceneOfDocument(document);
    if (!scene || !node || !scene->ContainsNode(node))
        return false;
    if (CClockTimer* clock = ClockOf(*node)) {
        if (clock->IsRunning())
            clock->Stop(0.0);
    }
    document->UpdateAllViews(nullptr, orvia::hint::kNodesLeft, node);
    if (node == m_node)
        KeepFormerParent(node->GetParent());
    scene->RemoveNodeChecked(node, true, false);
    return true;
}

bool CUndoEvent::RestoreNode(CNode* node)
{
    CTimelineDoc* document = nullptr;
    CSceneGraph* scene = CurrentSceneOfDocument(document);
    if (!scene || !node)
        return false;
    document->SetModified(true);
    if (node == m_node && m_formerParent && !node->GetParent())
        node->SetParent(m_formerParent);
    scene->AddLink(node, node->GetParent(), node->GetId(), true);
    if (node == m_node)
        KeepFormerParent(nullptr);
    CPrimitive* primitive = node->GetPrimitive();
    if (primitive)
        node->EvaluateAnimationState(primitive->GetCurrentFrame(), 0, nullptr, nullptr, true);
    if (CClockTimer* clock = ClockOf(*node))
        clock->ClearFlags();
    // The children went out with the node and come back with it.
    std::vector<CNode*> children;
    for (CNode* child = node->GetNextChild(nullptr); child; child = node->GetNextChild(child))
        children.push_back(child);
    for (CNode* child : children) {
        if (!child->GetPrimitive() || !ShowsInTimeline(*child->GetPrimitive()))
            continue;
        child->AddRef(kRestoredChildReference);
        child->SetParent(node);
        RestoreNode(child);
        child->Release(kRestoredChildReference);
    }
    scene->BuildAutoFollowList(nullptr, nullptr);
    if (primitive && primitive->GetObjectTextureCount() > 0)
        scene->GenerateObjectTextures(kRestoredObjectTextures, primitive, 0);
    const CNode* parent = node->GetParent();
    const CPrimitive* parentPrimitive = parent ? parent->GetPrimitive() : nullptr;
    if (!parent || (parentPrimitive && parentPrimitive->ShowsChildrenInTimeline()))
        document->UpdateAllViews(nullptr, orvia::hint::kStructureChanged, node);
    return true;
}
