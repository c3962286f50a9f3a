#include "plugins/itv/ITVTimelineAdd.h"

#include "document/TimelineDoc.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/control/ITVEvent.h"
#include "scene/control/ITVEventPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/MfcglView.h"

namespace orvia::plugins {

namespace {

// The hint that tells the document's views the scene's objects changed.
constexpr uint32_t kHintSceneChanged = 0x10012;
// The key is a step key whose existing handles stay.
constexpr int32_t kDefaultInterpolation = -1;

CNode* FindITVEventNode(const CSceneGraph& scene)
{
    for (CNode* node = scene.GetNextNodeInTransform(nullptr, nullptr); node;
         node = scene.GetNextNodeInTransform(node, nullptr)) {
        if (node->GetPrimitive() && node->GetPrimitive()->GetTypeId() == ptype::ITVEvent)
            return node;
    }
    return nullptr;
}

} // namespace

bool AddITVEventToTimeline(CMfcglView* view, const CITVEvent& event)
{
    CSceneGraph* scene = view ? view->GetCurrentScene() : nullptr;
    CTimelineDoc* document = view ? view->GetDocument() : nullptr;
    if (!scene || !document)
        return false;
    CNode* node = FindITVEventNode(*scene);
    if (!node)
        node = view->InsertITVEvent();
    auto* itv = node ? dynamic_cast<CITVEventPrimitive*>(node->GetPrimitive()) : nullptr;
    CTransformation* transformation = node ? node->GetActiveTransformation() : nullptr;
    if (!itv || !transformation)
        return false;
    const int32_t frame = view->GetCurrentFrame();
    const CAnimationState* state = node->GetAnimationState(frame, 0);
    if (!state)
        return false;
    const double type = state->GetAttribute(attr::ITVEventType, false);
    CITVEvent copy = event;
    itv->SetEventAt(copy, frame);
    transformation->SetKey(attr::ITVEventType, frame - transformation->GetStart(), type, kDefaultInterpolation,
                           CTransformation::kKeepKeyParams);
    document->UpdateAllViews(nullptr, kHintSceneChanged, nullptr);
    return true;
}

} // namespace orvia::plugins
