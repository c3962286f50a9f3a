// The frame buffer's captures of its canvas picture: a text window's
// picture as pixels, as a bitmap and as a texture (object textures of other
// objects), the whole canvas as a new still ("Full Page"), and the refusal
// of template draws for nodes that are not 3D templates. Each capture is one
// CObjectCapture on the calling thread.

#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/OutputTemplates.h"

#include "objects2d/2DObjectPrimitive.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputMainWindow.h"
#include "output/compositor/ObjectCapture.h"
#include "output/framebuffer/SurfaceObjectTexture.h"
#include "platform/log/Logger.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "render/Dib.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/primitive/PrimitiveTypes.h"

namespace orvia {

namespace {

// The texture attribute an image takes a picture through.
constexpr int32_t kTextureAttribute = 13;

bool IsTextWindow(const CNode* node)
{
    return node && node->GetPrimitive() && node->GetPrimitive()->GetTypeId() == ptype::TextWindow;
}

// A capture as a bitmap (B, G, R, A rows bottom-up, the bitmap's own order).
std::unique_ptr<CDib> DibOf(const CapturedPicture& picture, const CNode& node)
{
    const QString name = QString::fromStdString(node.GetName());
    auto dib = std::make_unique<CDib>();
    if (picture.IsEmpty()
        || !dib->CreateDibFromPixels(picture.width, picture.height, picture.pixels.data(), 32, nullptr,
                                     !picture.bottomUp)) {
        CLogger::Instance().Log(7, "Main", "Could not create dib (%dx%d) for object texture: %s", picture.width,
                                picture.height, qPrintable(name));
        return nullptr;
    }
    dib->Name(name);
    return dib;
}

// The window's picture read from a canvas drawn alone or whole.
CapturedPicture CaptureWindow(CFrameBuffer& buffer, CNode& node, uint32_t flags, bool alone, bool throughSelection)
{
    CObjectCapture capture(buffer);
    if (!capture.HasContext() || !capture.DrawCanvas(alone ? &node : nullptr, throughSelection))
        return {};
    return capture.Read(capture.WindowRect(node), flags);
}

} // namespace

// The picture of a text window as the canvas shows it, read from the
// buffer's canvas target on the canvas view's render context (made
// current when no context is). `context` null: the window drawn alone
// at the canvas size; given: the whole canvas through RenderSelection.
// The pixels keep the layout `flags` asks for; empty without a canvas
// view, a text window, a context or a window rectangle inside the canvas.
CapturedPicture CFrameBuffer::CaptureObjectPixels(CNode* node, uint32_t flags, CGL* context)
{
    if (!GetCanvasView() || !IsTextWindow(node))
        return {};
    // Without a context of the caller the window is drawn alone; with one
    // the whole canvas is drawn as the output draws it.
    return CaptureWindow(*this, *node, flags, context == nullptr, context != nullptr);
}

// The same picture as a 32-bit bitmap named after the node (CDib keeps
// B, G, R, A rows bottom-up whatever the flags); null when the capture
// or the bitmap fails ("Could not create dib (%dx%d) for object texture: %s").
std::unique_ptr<CDib> CFrameBuffer::CaptureObjectDib(CNode* node, uint32_t flags, CGL* context)
{
    if (!GetCanvasView() || !IsTextWindow(node))
        return nullptr;
    return DibOf(CaptureWindow(*this, *node, (flags | kCaptureBgra) | kCaptureBottomUp, context == nullptr,
                               context != nullptr),
                 *node);
}

// The whole canvas drawn off screen with a cleared colour and depth, the
// window's rectangle read from it.
std::unique_ptr<CDib> CFrameBuffer::CaptureObjectDibOffscreen(CNode* node, uint32_t flags)
{
    if (!GetCanvasView() || !IsTextWindow(node))
        return nullptr;
    return DibOf(CaptureWindow(*this, *node, flags | kCaptureBgra | kCaptureBottomUp, false, false), *node);
}

uint32_t CFrameBuffer::CaptureObjectTexture(CNode* node)
{
    if (!GetCanvasView() || !IsTextWindow(node))
        return 0;
    return CObjectCapture::MakeTexture(CaptureWindow(*this, *node, kCaptureBgra | kCaptureBottomUp, false, false));
}

// Shows a text window's picture on another object: the window captured
// off screen becomes the texture (attribute 13) of the target's image
// (a 2D image or one of its kinds), or of the surface `a`, layer `b` of a
// 3D character, 3D object or plug-in object; the canvas view is drawn
// again. False without a canvas view, a text window source, such a target
// or a picture.
bool CFrameBuffer::ApplyObjectTexture(CNode* source, CNode* target, int32_t a, int32_t b)
{
    // A 3D character, 3D object or plug-in object shows it on surface `a`,
    // layer `b`.
    if (CSurfaceObjectTexture::IsSurfaceTarget(target))
        return CSurfaceObjectTexture::Apply(*this, source, target, a, b);
    IOutputCanvasView* view = GetCanvasView();
    CPrimitive* owner = target && target->GetPrimitive() ? target->GetPrimitive()->GetTextureOwner() : nullptr;
    auto* image = dynamic_cast<C2DObjectPrimitive*>(owner);
    if (!view || !image || !IsTextWindow(source))
        return false;
    // The view's context stays current until the image has its texture.
    CObjectCapture context(*this);
    if (!context.HasContext())
        return false;
    std::unique_ptr<CDib> dib = CaptureObjectDibOffscreen(source, 0);
    if (!dib)
        return false;
    // The image owns the picture from here on, taken or not.
    const bool applied = image->SetImageFromDib(kTextureAttribute, 0, dib.release());
    if (applied)
        view->Invalidate();
    return applied;
}

// The whole canvas as a still: read on the canvas view's context, handed
// to the view as a new "Full Page" image (or the selected object's
// picture). False without a canvas view, a scene or pixels.
bool CFrameBuffer::GrabFullPage()
{
    IOutputCanvasView* view = GetCanvasView();
    if (!view || !GetScene())
        return false;
    CapturedPicture picture;
    {
        CObjectCapture capture(*this);
        if (!capture.DrawCanvas(nullptr, false))
            return false;
        picture = capture.Read(capture.WholeCanvas(), kCaptureBgra | kCaptureBottomUp);
    }
    if (picture.IsEmpty())
        return false;
    auto dib = std::make_unique<CDib>();
    if (!dib->CreateDibFromPixels(picture.width, picture.height, picture.pixels.data(), 32, nullptr, false))
        return false;
    dib->Name(QStringLiteral("Full Page"));
    return view->InsertPageGrab(std::move(dib));
}

// Reads a message onto the canvas through the main window: text that is
// a decimal number reads that message number, any other text the file
// it names. On success the current frame moves to the message's end
// (unless `keepFrame`) and the canvas view is drawn again; a failed read
// with `refreshOnFailure` tells the views (0x10012, then 1). False
// without a main window or when the read failed.
bool CFrameBuffer::ReadMessageIntoCanvas(const QString& text, bool keepFrame, bool refreshOnFailure)
{
    IOutputMainWindow* window = Service<IOutputMainWindow>();
    bool isNumber = !text.isEmpty();
    for (const QChar c : text)
        isNumber = isNumber && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    bool converted = false;
    const int32_t number = isNumber ? text.toInt(&converted) : 0;
    const bool read = window && window->SendOutputMessage(GetNumber(), msg::UWM_READ_MESSAGE, converted ? number : 0,
                                                          nullptr, converted ? QString() : text) == 1;
    if (read) {
        if (!keepFrame)
            SetCurrentFrame(GetEndFrame());
        if (IOutputCanvasView* view = GetCanvasView())
            view->Invalidate();
        return true;
    }
    if (refreshOnFailure) {
        CPlayItem* item = GetCurrentItem();
        NotifyViews(kHintSceneArrives, item);
        NotifyViews(kHintCurrentNode, item);
    }
    return false;
}

bool CFrameBuffer::ReadMessageAndGrab(const QString& text, bool keepFrame, bool refreshOnFailure)
{
    return ReadMessageIntoCanvas(text, keepFrame, refreshOnFailure) && GrabFullPage();
}

// Draws a 3D template into a frame-buffer object; false (nothing
// changed) for any other node.
bool CFrameBuffer::RenderTemplateToFbo(CNode* node, CFrameBufferObject* fbo)
{
    // Only 3D templates draw into a frame-buffer object of their own; every
    // other node is refused unchanged. The templates subsystem draws them.
    if (!node || !fbo || !node->GetPrimitive() || node->GetPrimitive()->GetTypeId() != ptype::Template3D)
        return false;
    if (IOutputTemplateRenderer* templates = Service<IOutputTemplateRenderer>())
        return templates->RenderTemplateToFbo(*this, *node, *fbo);
    CLogger::Instance().Log(3, "FBO", "%s: 3D templates are not available in this version",
                            node->GetName().c_str());
    return false;
}

} // namespace orvia
