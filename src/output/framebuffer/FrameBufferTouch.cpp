// A touch on an output: the hot spots of the messages on it that the touch
// hits are triggered, every one of them, in node and hot-spot order. And the
// choice of the touch screen that drives the output's overlay layer.

#include "output/framebuffer/FrameBuffer.h"

#include "output/FrameBufferManager.h"
#include "output/ports/TouchHotSpots.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/log/Logger.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"

#include <algorithm>

namespace orvia {

int32_t CFrameBuffer::TouchFrame(int32_t current, int32_t start, int32_t length, int32_t touchFrame, int32_t goToFrame)
{
    const int64_t frame = static_cast<int64_t>(current) + start - (static_cast<int64_t>(touchFrame) - goToFrame);
    const int64_t last = std::max(length, 1) - 1;
    return static_cast<int32_t>(std::clamp<int64_t>(frame, 0, last));
}

// A touch at output coordinates, reported at `frame`, with its gesture or
// sensor name: every hot spot it hits on the output's messages (the
// canvas's without an output scene manager) is triggered.
void CFrameBuffer::DoTouch(float x, float y, int32_t frame, const QString& name)
{
    CLogger::Instance().Log(1, "Touch", "CFrameBuffer::DoTouch(%f, %f, %d, %s)\n", static_cast<double>(x),
                            static_cast<double>(y), frame, name.toUtf8().constData());
    DoTouch(std::vector<QPointF>{QPointF(x, y)}, frame, name);
}

void CFrameBuffer::DoTouch(const std::vector<QPointF>& points, int32_t frame, const QString& name)
{
    if (points.size() != 1) {
        CLogger::Instance().Log(1, "Touch", "CFrameBuffer::DoTouch(POINTLIST, %d, %s)\n", frame,
                                name.toUtf8().constData());
    }
    ITouchHotSpots* hotSpots = Service<ITouchHotSpots>();
    CSceneManager* manager = GetOutputSceneManager() ? GetOutputSceneManager() : GetCanvasSceneManager();
    if (!hotSpots || !manager) {
        return;
    }
    std::vector<CPlayItem*> items;
    manager->GetPlayMapItems(items);
    const int32_t goTo = GetGoToFrame();
    for (CPlayItem* item : items) {
        const CSceneGraph* scene = item->GetScene();
        if (!scene) {
            continue;
        }
        for (CNode* next = scene->GetNextNode(nullptr); next; next = scene->GetNextNode(next)) {
            CNode& node = *next;
            CTransformation* transformation = node.GetActiveTransformation();
            const int32_t count = transformation ? hotSpots->CountHotSpots(node, *transformation) : 0;
            if (count <= 0) {
                continue;
            }
            const int32_t at = TouchFrame(transformation->ResolveFrame(-1), transformation->GetStart(),
                                          transformation->GetLength(), frame, goTo);
            for (int32_t i = 0; i < count; ++i) {
                if (hotSpots->IsHit(node, *transformation, i, points, at, name)) {
                    hotSpots->Trigger(node, *transformation, i);
                }
            }
        }
    }
}

// Binds the n-th touch screen (from 1) of the touch screens' map to the
// layer, or none for n of 0 or less, and has the manager record the
// assignments: E_POINTER without a layer, E_INVALIDARG when there is no
// n-th screen or its device is gone.
HRESULT CFrameBuffer::SetTouchscreenId(int32_t n)
{
    if (!HasOverlayLayer())
        return E_POINTER;
    QString name;
    if (n > 0) {
        const ITouchScreenMap* map = Service<ITouchScreenMap>();
        const std::vector<ITouchScreenMap::TouchScreen> screens =
            map ? map->GetTouchScreens() : std::vector<ITouchScreenMap::TouchScreen>();
        if (static_cast<size_t>(n) > screens.size() || !screens[static_cast<size_t>(n) - 1].hasDevice)
            return E_INVALIDARG;
        name = screens[static_cast<size_t>(n) - 1].name;
    }
    WithOverlayLayer([&](IOverlayLayer& layer) { layer.AttachTouchScreen(name); });
    if (IFrameBufferManager* manager = GetManager())
        manager->AssignTouchScreens();
    return S_OK;
}

} // namespace orvia
