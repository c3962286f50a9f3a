#include "app/CaptureCanvasHost.h"

#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "views/MfcglView.h"
#include "views/ports/PropertyBar.h"

#include <memory>
#include <string>

namespace orvia {

namespace {

// A new node starts at the current frame and keeps the default end.
constexpr int32_t kAtCurrentFrame = -1;
constexpr int32_t kCaptureDefaultEnd = -1;
// The adjusted placement of a new node ("XY VIEW ADJUST").
constexpr double kCaptureAdjustedY = -0.009;
constexpr double kCaptureAdjustedScaleX = 0.999;
constexpr double kCaptureAdjustedScaleY = 0.998;

CSceneGraph* CurrentScene()
{
    CMfcglView* view = GetActiveMfcglView();
    CTimelineDoc* document = view ? view->GetDocument() : nullptr;
    return document ? document->GetCurrentScene() : nullptr;
}

CNode* NamedNode(const QString& name)
{
    CSceneGraph* scene = CurrentScene();
    return scene ? scene->FindNodeW(name, nullptr) : nullptr;
}

} // namespace

bool CCaptureCanvasHost::HasMainFrame() const
{
    return Service<CMainFrame>() != nullptr;
}

bool CCaptureCanvasHost::HasActiveView() const
{
    return GetActiveMfcglView() != nullptr;
}

bool CCaptureCanvasHost::HasCurrentScene() const
{
    return CurrentScene() != nullptr;
}

ICaptureCanvas::NodeContent CCaptureCanvasHost::FindNode(const QString& name) const
{
    CNode* node = NamedNode(name);
    if (!node)
        return NodeContent::Missing;
    CPrimitive* primitive = node->GetPrimitive();
    if (!primitive)
        return NodeContent::NoObject;
    return primitive->GetTypeId() == ptype::Image2D ? NodeContent::Image : NodeContent::OtherObject;
}

QSize CCaptureCanvasHost::CanvasSize() const
{
    CMfcglView* view = GetActiveMfcglView();
    CFrameBuffer* buffer = view ? view->GetFrameBuffer() : nullptr;
    return buffer ? QSize(buffer->GetWidth(), buffer->GetHeight()) : QSize();
}

void CCaptureCanvasHost::MakeCurrent()
{
    if (CMfcglView* view = GetActiveMfcglView())
        view->MakeCurrent();
}

bool CCaptureCanvasHost::Load(C2DObjectPrimitive& image, const CapturePicture& picture)
{
    try {
        if (!image.LoadFromPixels(picture.pixels, picture.width, picture.height))
            return false;
    } catch (const std::string&) {
        return false; // pixels the image cannot take
    }
    image.SetRebuildFlag(true);
    return true;
}

void CCaptureCanvasHost::ReloadImage(const QString& name, const CapturePicture& picture)
{
    CNode* node = NamedNode(name);
    auto* image = node ? dynamic_cast<C2DObjectPrimitive*>(node->GetPrimitive()) : nullptr;
    if (!image)
        return;
    Load(*image, picture); // the result is not examined: the old picture stays on failure
    if (picture.showProperties)
        ShowProperties(*image);
}

bool CCaptureCanvasHost::AddImage(const QString& name, const CapturePicture& picture)
{
    CMfcglView* view = GetActiveMfcglView();
    CSceneGraph* scene = CurrentScene();
    if (!view || !scene)
        return false;
    auto image = std::make_unique<C2DObjectPrimitive>();
    if (!Load(*image, picture))
        return false;
    C2DObjectPrimitive* placed = image.get();
    const bool adjusted = picture.adjustedPlacement;
    CNode* node = view->CreateNode(image.release(), name, 0.0, adjusted ? kCaptureAdjustedY : 0.0,
                                   adjusted ? kCaptureAdjustedScaleX : 1.0, adjusted ? kCaptureAdjustedScaleY : 1.0,
                                   false, kAtCurrentFrame, kCaptureDefaultEnd);
    if (!node)
        return false;
    node->AddRef();
    const bool added = scene->AddLink(node, nullptr, -1, true) >= 0;
    node->Release();
    if (added && picture.showProperties)
        ShowProperties(*placed);
    return added;
}

void CCaptureCanvasHost::ShowProperties(C2DObjectPrimitive& image)
{
    CMfcglView* view = GetActiveMfcglView();
    views::IPropertyBar* bars = Service<views::IPropertyBar>();
    if (view && bars)
        bars->SetDialogTarget(*view, views::EditingBar::Object2DDialog, &image);
}

void CCaptureCanvasHost::LockRendering(bool lock)
{
    if (CMfcglView* view = GetActiveMfcglView())
        view->LockRedraw(lock);
}

void CCaptureCanvasHost::Invalidate()
{
    if (CMfcglView* view = GetActiveMfcglView())
        view->Invalidate();
}

} // namespace orvia
