// The canvas background of a scene, and operations on the current scene's
// timeline set as a whole: a shared flag passed to every primitive, the text
// windows counted, visited and given one tab spacing.

#include "document/TimelineDoc.h"
#include "document/TimelineDocPrivate.h"

#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/message/MessageEntry.h"
#include "document/message/StoredBackground.h"
#include "objects2d/2DObjectPrimitive.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/graph/SceneLock.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"

namespace {

CWindow2D* TextWindowOf(const CNode* node)
{
    return node ? dynamic_cast<CWindow2D*>(node->GetPrimitive()) : nullptr;
}

} // namespace

CPrimitive* CTimelineDoc::GetBackgroundPrimitive(CSceneGraph* scene)
{
    scene = SceneOr(scene);
    return scene ? GetMessageEntry(scene).background.get() : nullptr;
}

// The background when it is a 2D image, else null.
C2DObjectPrimitive* CTimelineDoc::GetBackgroundImage(CSceneGraph* scene)
{
    return dynamic_cast<C2DObjectPrimitive*>(GetBackgroundPrimitive(scene));
}

// 2 solid, 3 ramp (a colour background, stored in the message file), 4 a
// 2D image (not stored), 0 another primitive or none.
int32_t CTimelineDoc::GetBackgroundKind(CSceneGraph* scene)
{
    CPrimitive* background = GetBackgroundPrimitive(scene);
    if (const auto* colour = dynamic_cast<const orvia::CStoredBackground*>(background))
        return colour->GetBackgroundKind();
    if (dynamic_cast<const C2DObjectPrimitive*>(background))
        return kBackgroundImage;
    return kBackgroundNone;
}

// The scene's background becomes the primitive (null: none); with
// `cache` the document keeps its kind as the cached background kind.
void CTimelineDoc::SetBackgroundPrimitive(std::unique_ptr<CPrimitive> background, bool cache, CSceneGraph* scene)
{
    scene = SceneOr(scene);
    if (!scene)
        return;
    GetMessageEntry(scene).background = std::move(background);
    if (cache)
        m_state->m_backgroundKind = GetBackgroundKind(scene);
    UpdateAllViews(nullptr, orvia::hint::kRefresh, scene);
}

int32_t CTimelineDoc::ApplyToAllPrimitives(int32_t code, bool flag)
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene || code < 0 || code > kLastSharedFlag)
        return 0;
    int32_t taken = 0;
    {
        orvia::SceneLock::Guard guard(scene->GetSceneLock(), false);
        for (CNode* node = GetNextTimelineNode(nullptr, scene); node; node = GetNextTimelineNode(node, scene)) {
            if (CPrimitive* primitive = node->GetPrimitive())
                taken += primitive->SetBoolProperty(code, 0, flag) ? 1 : 0;
        }
    }
    UpdateAllViews(nullptr, orvia::hint::kRefresh, scene);
    return taken;
}

// Whether two or more text windows of the timeline set are in range at
// the canvas's current frame.
bool CTimelineDoc::HasSeveralActiveTextWindows()
{
    CSceneGraph* scene = GetCurrentScene();
    if (!scene)
        return false;
    const CCurrentTime* time = orvia::Service<CCurrentTime>();
    const int32_t frame = time ? time->GetCurrentFrame() : 0;
    int32_t active = 0;
    for (CNode* node = GetNextTimelineNode(nullptr, scene); node && active < 2; node = GetNextTimelineNode(node, scene)) {
        if (TextWindowOf(node) && node->IsFrameInRange(frame))
            ++active;
    }
    return active >= 2;
}

// Hands every text window of the timeline set to `apply` with `value`;
// how many there were.
int32_t CTimelineDoc::ForEachTextWindow(const std::function<void(CWindow2D&, int32_t)>& apply, int32_t value)
{
    CSceneGraph* scene = GetCurrentScene();
    int32_t count = 0;
    for (CNode* node = scene ? GetNextTimelineNode(nullptr, scene) : nullptr; node;
         node = GetNextTimelineNode(node, scene)) {
        if (CWindow2D* window = TextWindowOf(node)) {
            apply(*window, value);
            ++count;
        }
    }
    return count;
}

// Every text window of the current scene takes the tab spacing.
void CTimelineDoc::SetGlobalTabSpacing(int32_t spacing)
{
    CSceneGraph* scene = GetCurrentScene();
    for (CNode* node = scene ? scene->GetNextNode(nullptr) : nullptr; node; node = scene->GetNextNode(node)) {
        if (CWindow2D* window = TextWindowOf(node)) {
            window->LegacyWindow().SetGlobalTabSpacing(spacing);
            window->MarkContentChanged();
        }
    }
    UpdateAllViews(nullptr, orvia::hint::kRefresh, scene);
}
