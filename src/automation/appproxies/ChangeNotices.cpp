#include "automation/appproxies/ChangeNotices.h"

#include "automation/OnAirRedraw.h"
#include "automation/elements/ElementProxy.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneDocument.h"

namespace orvia::automation {

namespace {

constexpr uint32_t kHintArgumentShift = 16;

} // namespace

ISceneDocument* SceneEditingDocument(const CSceneGraph& scene)
{
    if (ISceneDocument* own = scene.GetDocument())
        return own;
    ISceneDocument* canvas = Service<ISceneDocument>();
    return canvas && canvas->GetCurrentScene() == &scene ? canvas : nullptr;
}

void NotifyNodeChanged(CNode* node, uint32_t code, uint32_t argument)
{
    if (!node)
        return;
    // A key, a visibility or a timing change reaches air too.
    RedrawNodeOnAir(node);
    if (!UiThread::IsUiThread())
        return;
    CSceneGraph* scene = node->GetScene();
    ISceneDocument* document = scene ? SceneEditingDocument(*scene) : nullptr;
    if (document && document->GetCurrentScene() == scene)
        document->UpdateAllViews((argument << kHintArgumentShift) | code, node);
}

void NotifyCanvasView(CPrimitive* object, uint32_t flags)
{
    CElementProxy::RedrawCanvasView(object, flags);
}

} // namespace orvia::automation
