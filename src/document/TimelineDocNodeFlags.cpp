// The canvas document's writes of a primitive flag into every node
// selected in the timeline (the properties window's switches).

#include "document/TimelineDoc.h"

#include "document/CanvasHints.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"

namespace {

// Every attribute of the node may have changed.
constexpr uint32_t kNodeFlagsAllAttributes = 54;

} // namespace

int32_t CTimelineDoc::SetNodesBoolProperty(int32_t property, bool value)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return 0;
    int32_t changed = 0;
    for (CNode* node = scene->GetNextTimelineNode(nullptr); node; node = scene->GetNextTimelineNode(node)) {
        CPrimitive* primitive = node->GetPrimitive();
        if (!primitive || !primitive->SetBoolProperty(property, 0, value))
            continue;
        ++changed;
        UpdateAllViews(nullptr, orvia::hint::Pack(orvia::hint::kAttributeChanged, kNodeFlagsAllAttributes), node);
    }
    return changed;
}
