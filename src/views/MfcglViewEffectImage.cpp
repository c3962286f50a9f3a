// CMfcglView: the effect image of a text window. An image effect cannot
// work on a text window's own drawing, so the effects page gives it to a 2D
// image ("ImgEffect." and the window's name) that stands over the window's
// centre, made at the window's start frame; the scene's object-texture pass
// runs for it once it is made.

#include "views/MfcglView.h"

#include "document/TimelineDoc.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "text/window/Window2D.h"

#include <memory>

namespace {

// Every snapshot, the stale ones, and the views told.
constexpr uint32_t kEffectImageTextures =
    CSceneGraph::kObjectTexturesAll | CSceneGraph::kObjectTexturesStale | CSceneGraph::kObjectTexturesAnnounce;
// New nodes start at the current frame and keep the default length.
constexpr int32_t kEffectImageAtCurrentFrame = -1;
constexpr int32_t kEffectImageDefaultEnd = -1;
// The window's children are shown and hidden with it.
constexpr int32_t kEffectImageWithChildren = 1;

CWindow2D* EffectImageWindowOf(CPrimitive* primitive)
{
    if (!primitive || primitive->GetRenderPassMask() != orvia::ptype::kMaskTextWindow)
        return nullptr;
    return dynamic_cast<CWindow2D*>(primitive);
}

} // namespace

// The selected text window's effect image, made when missing (a 2D image
// over the window's centre showing the window as an object texture) and
// moved to the window's centre when there; for another selection its own
// effect image; null without a selection.
CPrimitive* CMfcglView::GetTextWindowEffectImage()
{
    CSceneGraph* scene = GetCurrentScene();
    CTimelineDoc* document = GetDocument();
    CNode* selected = document && scene ? document->GetSelectedNode(scene) : nullptr;
    CPrimitive* primitive = selected ? selected->GetPrimitive() : nullptr;
    if (!primitive)
        return nullptr;
    CWindow2D* window = EffectImageWindowOf(primitive);
    if (!window)
        return primitive->GetEffectImage();

    // A hidden window is drawn once, so that its layout is current.
    if (!window->IsVisible()) {
        const bool live = IsLiveRendering();
        SetLiveRendering(false);
        window->SetVisible(true, kEffectImageWithChildren);
        DrawNow();
        window->SetVisible(false, kEffectImageWithChildren);
        SetLiveRendering(live);
    }
    const orvia::engine2d::Rect32& area = window->GetWindowRect();
    const double centreX = 0.5 * (area.left + area.right);
    const double centreY = 0.5 * (area.top + area.bottom);
    if (!ScreenToInsertPoint(centreX, centreY))
        return nullptr;
    const double x = GetInsertPoint()[0];
    const double y = GetInsertPoint()[1];

    // The image shows the window, rendered by the scene's object-texture
    // pass into a texture of the window's size.
    const int32_t width = area.right - area.left;
    const int32_t height = area.bottom - area.top;
    if (CPrimitive* image = window->GetEffectImage()) {
        auto* shown = dynamic_cast<C2DObjectPrimitive*>(image);
        if (shown && shown->ObjectTextureSource().isEmpty()) {
            shown->SetObjectTextureSource(selected->GetNodeName(), width, height);
            scene->GenerateObjectTextures(kEffectImageTextures, shown, 0);
        }
        if (CNode* node = image->GetOwnerNode()) {
            node->OffsetAttributeKeys(orvia::attr::XPosition, node->GetStartFrame(), x, false, false);
            node->OffsetAttributeKeys(orvia::attr::YPosition, node->GetStartFrame(), y, false, false);
        }
        return image;
    }

    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer)
        return nullptr;
    auto image = std::make_unique<C2DObjectPrimitive>();
    const int32_t noted = buffer->GetCurrentFrame();
    buffer->SetCurrentFrame(selected->GetStartFrame(), false);
    CNode* node = CreateNode(image.get(), window->GetEffectImageName(), x, y, 1.0, 1.0, true,
                             kEffectImageAtCurrentFrame, kEffectImageDefaultEnd, true);
    buffer->SetCurrentFrame(noted, false);
    if (!node)
        return nullptr;
    C2DObjectPrimitive* made = image.release(); // the node's now
    node->AddRef();
    const bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
    node->Release();
    if (!added)
        return nullptr;
    made->SetObjectTextureSource(selected->GetNodeName(), width, height);
    scene->GenerateObjectTextures(kEffectImageTextures, nullptr, 0);
    return made;
}

// Deletes the image effect on the selected text window's effect image
// and the image's EffectPct keys.
void CMfcglView::RemoveTextWindowEffect()
{
    auto* image = dynamic_cast<C2DObjectPrimitive*>(GetTextWindowEffectImage());
    if (!image)
        return;
    if (image->GetImageEffect()) {
        if (CNode* node = image->GetOwnerNode())
            node->RemoveAttributeKeys(orvia::attr::EffectPct, nullptr);
        image->SetImageEffect(nullptr);
    }
    update();
}
