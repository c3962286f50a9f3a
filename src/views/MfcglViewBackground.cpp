// The canvas view's side of the layers of a canvas frame: the stored
// background of the message the view shows (a solid colour or a ramp) is
// copied from the document on the user-interface thread, and the frame
// buffer's canvas frames draw the copy under the scene and the view's
// overlay over it, on the user-interface thread or on the canvas play
// thread.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/TimelineDoc.h"
#include "document/message/MessageEntry.h"
#include "document/message/StoredBackground.h"
#include "objects2d/2DObjectPrimitive.h"
#include "objects2d/background/Background.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ViewAngle.h"
#include "output/FrameBufferManager.h"

#include "platform/egl/GLHeaders.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

// The drawable copy of a stored background; null for none.
std::shared_ptr<CBackground> CopyOf(const orvia::CStoredBackground& stored)
{
    if (stored.GetType() == orvia::CStoredBackground::kRamp) {
        auto ramp = std::make_shared<CBackground>(CBackground::kRamp);
        AnchorRamp anchors{};
        static_assert(sizeof(anchors) == orvia::CStoredBackground::kAnchorBytes);
        std::memcpy(anchors.data(), stored.GetAnchors().data(), sizeof(anchors));
        ramp->SetRamp(anchors, stored.GetDrawingCase());
        return ramp;
    }
    return std::make_shared<CBackground>(CBackground::kSolid, stored.GetColour(), stored.GetAlpha());
}

} // namespace

void CMfcglView::Data::DrawFrameLines(float left, float bottom, float right, float top)
{
    glBegin(GL_LINE_LOOP);
    glVertex2f(left + 0.5f, bottom + 0.5f);
    glVertex2f(right - 0.5f, bottom + 0.5f);
    glVertex2f(right - 0.5f, top - 0.5f);
    glVertex2f(left + 0.5f, top - 0.5f);
    glEnd();
}

CS CMfcglView::Data::CanvasOfRaster(const orvia::CFrameBuffer* buffer) const
{
    // The cameras of the outputs show the canvas buffer's raster (number 0,
    // sized to the main frame's canvas); without one the buffer's own
    // raster is the canvas.
    const orvia::IFrameBufferManager* manager = document ? document->GetFrameBufferMgr() : nullptr;
    if (const auto* canvasBuffer = manager ? dynamic_cast<const orvia::CFrameBuffer*>(manager->GetFrameBuffer(0))
                                           : nullptr)
        buffer = canvasBuffer;
    CS own;
    if (buffer)
        buffer->GetCS(&own);
    return own;
}

QRectF CMfcglView::Data::CanvasShareOfRaster(orvia::CFrameBuffer& buffer) const
{
    // The four-view layout draws each angle in its own quarter; the parallel
    // views show no canvas rectangle of their own: both keep the whole.
    const QRectF whole(0.0, 0.0, 1.0, 1.0);
    if (buffer.GetFourViewMode() ||
        !buffer.GetViewAngle(static_cast<int32_t>(buffer.GetCurrentViewAngle())).IsCameraView())
        return whole;
    const CS canvas = CanvasOfRaster(&buffer);
    CS raster;
    buffer.GetCS(&raster);
    const double canvasAspect = canvas.GetDisplayAspect();
    const double rasterAspect = raster.GetDisplayAspect();
    if (!(canvasAspect > 0.0) || !(rasterAspect > 0.0))
        return whole;
    // The camera shows the canvas's full height on every raster (the same
    // field of view up and down): a wider raster shows the canvas centred
    // across, a narrower one shows its middle.
    const double width = std::min(1.0, canvasAspect / rasterAspect);
    return QRectF((1.0 - width) / 2.0, 0.0, width, 1.0);
}

void CMfcglView::Data::RefreshCanvasBackground()
{
    orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    CSceneGraph* scene = buffer ? buffer->GetScene() : nullptr;
    std::shared_ptr<CBackground> copy;
    if (scene && document) {
        const auto* stored
            = dynamic_cast<const orvia::CStoredBackground*>(document->GetMessageEntry(scene).background.get());
        if (stored)
            copy = CopyOf(*stored);
    }
    // A picture background (an image object the document keeps) is drawn
    // as it stands: it has no colour copy.
    C2DObjectPrimitive* picture = scene && document ? document->GetBackgroundImage(scene) : nullptr;
    // The canvas where the buffer's camera shows it and the main frame's
    // safe area inside it, as shares of the buffer's raster for frames of
    // any size.
    const QRectF rasterCanvas = buffer ? CanvasShareOfRaster(*buffer) : QRectF(0.0, 0.0, 1.0, 1.0);
    QRectF share(0.1, 0.1, 0.8, 0.8);
    const CS canvas = CanvasOfRaster(buffer);
    if (canvas.width > 0 && canvas.height > 0) {
        const QRect safe = owner.GetSafeAreaRect(QRect(0, 0, canvas.width, canvas.height));
        const double w = canvas.width;
        const double h = canvas.height;
        share = QRectF(safe.left() / w, safe.top() / h, safe.width() / w, safe.height() / h);
    }
    share = QRectF(rasterCanvas.left() + share.left() * rasterCanvas.width(),
                   rasterCanvas.top() + share.top() * rasterCanvas.height(), share.width() * rasterCanvas.width(),
                   share.height() * rasterCanvas.height());
    RefreshSafeTitle4x3(rasterCanvas);
    std::lock_guard lock(backgroundLock);
    canvasBackground = std::move(copy);
    canvasPicture = picture;
    backgroundScene = scene;
    canvasShare = rasterCanvas;
    safeAreaShare = share;
}

// The canvas background of the message the view shows (a solid colour
// or a ramp, as its message file keeps it), taken from the document on
// the user-interface thread before each draw and each playback
// (RefreshCanvasBackground) and drawn from that copy on any thread
// (MfcglViewBackground.cpp).
bool CMfcglView::DrawCanvasBackground(const CSceneGraph& scene, int32_t width, int32_t height)
{
    std::shared_ptr<CBackground> background;
    C2DObjectPrimitive* picture = nullptr;
    {
        std::lock_guard lock(m_state->backgroundLock);
        if (m_state->backgroundScene == &scene) {
            background = m_state->canvasBackground;
            picture = m_state->canvasPicture;
        }
    }
    if (picture) {
        // Stretched over the frame, its top row at the top (the projection
        // counts y from the bottom), untinted.
        glPushAttrib(GL_TEXTURE_BIT | GL_CURRENT_BIT);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        picture->EnableTexture();
        picture->DrawInRect(nullptr, nullptr, 0, height, width, 0, width, height);
        glPopAttrib();
        return true;
    }
    if (!background)
        return false;
    background->RenderRect(0, 0, width, height);
    return true;
}

// The canvas frame (a solid line around the canvas where the buffer's
// camera shows it) and its safe-title area (a dotted rectangle: the main
// frame's safe area, by default a tenth of each side inside the canvas),
// drawn into each canvas frame while the overlay is on
// (MfcglViewBackground.cpp).
bool CMfcglView::DrawCanvasOverlay(int32_t width, int32_t height)
{
    if (!m_state->overlayEnabled.load() || width <= 0 || height <= 0)
        return false;
    QRectF canvas;
    QRectF share;
    {
        std::lock_guard lock(m_state->backgroundLock);
        canvas = m_state->canvasShare;
        share = m_state->safeAreaShare;
    }
    glColor4ub(77, 77, 51, 255);
    Data::DrawFrameLines(static_cast<float>(std::lround(canvas.left() * width)),
                         static_cast<float>(std::lround((1.0 - canvas.bottom()) * height)),
                         static_cast<float>(std::lround(canvas.right() * width)),
                         static_cast<float>(std::lround((1.0 - canvas.top()) * height)));
    // Rounded to whole pixels; GL counts y from the bottom.
    const auto left = static_cast<float>(std::lround(share.left() * width));
    const auto right = static_cast<float>(std::lround(share.right() * width));
    const auto top = static_cast<float>(std::lround((1.0 - share.top()) * height));
    const auto bottom = static_cast<float>(std::lround((1.0 - share.bottom()) * height));
    glEnable(GL_LINE_STIPPLE);
    glLineStipple(1, 0x3333);
    glColor4ub(200, 200, 80, 255);
    Data::DrawFrameLines(left, bottom, right, top);
    glDisable(GL_LINE_STIPPLE);
    m_state->DrawSafeTitle4x3(width, height);
    return true;
}
