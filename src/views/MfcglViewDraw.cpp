// The canvas view's drawing: the canvas frame-buffer object, the render of
// the current frame buffer's scene into it, the read-back and the paint of
// the frame scaled into the canvas rectangle with the editing overlay.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "document/ITVElementList.h"
#include "document/TimelineDoc.h"
#include "gl/CGL.h"
#include "gl/GLFunctionTable.h"
#include "gl/GLSelect.h"
#include "gl/MultisampleModes.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/compositor/FrameBufferObject.h"
#include "output/ViewAngle.h"
#include "output/masks/FrameBufferMasks.h"
#include "output/virtual/VirtualOutputWnd.h"
#include "platform/egl/EglContext.h"
#include "platform/log/Logger.h"
#include "platform/messaging/LongLoadTurns.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QRegion>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The document's overlay shapes (the root object's "DrawList") as outlines
// over the frame: their coordinates are the view's client pixels (y down),
// of which the canvas picture covers `canvas`; `picture` is the size of the
// canvas picture being drawn.
void DrawITVElements(CITVElementList& elements, const QSize& client, const QRect& canvas, const QSize& picture)
{
    if (elements.IsEmpty() || canvas.isEmpty() || picture.isEmpty())
        return;
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glViewport(0, 0, picture.width(), picture.height());
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDisable(GL_LINE_STIPPLE);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(canvas.left(), canvas.left() + canvas.width(), canvas.top() + canvas.height(), canvas.top(), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // Pixel centres, so that a one-pixel outline covers whole pixels; one
    // view pixel is this many pixels of the picture.
    glTranslated(0.5, 0.5, 0.0);
    glLineWidth(std::max(1.0f, static_cast<float>(picture.width()) / static_cast<float>(canvas.width())));
    elements.LayOut(client.width(), client.height());
    elements.Draw();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

// Format flags of the canvas frame-buffer object (depth bits, stencil).
constexpr uint32_t kFboDepth16 = 0x1;
constexpr uint32_t kFboDepth24 = 0x2;
constexpr uint32_t kFboDepth32 = 0x4;
constexpr uint32_t kFboStencil = 0x20;

// The render context's own format as canvas-object flags: its depth bits,
// and stencil when it has stencil bits.
uint32_t FlagsOfCurrentFormat()
{
    GLint depth = 0;
    GLint stencil = 0;
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    uint32_t flags = 0;
    if (depth == 16)
        flags = kFboDepth16;
    else if (depth == 24)
        flags = kFboDepth24;
    else if (depth == 32)
        flags = kFboDepth32;
    if (stencil > 0)
        flags |= kFboStencil;
    return flags;
}

bool FrameBufferObjectsSupported()
{
    const CGLFunctionTable* table = CGLFunctionTable::Load();
    return table && table->GenFramebuffers && table->BindFramebuffer;
}

// The view's own checkerboard background: squares of this many canvas
// pixels, every other one in the colour at half its brightness.
constexpr int kCheckerSide = 16;

// Over the cleared canvas (the whole viewport), the darker squares of the
// checkerboard of `rgb` (0xRRGGBB), the first square at the bottom left
// in the colour itself.
void DrawCheckerboard(uint32_t rgb)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2];
    const int height = viewport[3];
    if (width <= 0 || height <= 0)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glColor4ub(static_cast<GLubyte>(((rgb >> 16) & 0xFF) / 2), static_cast<GLubyte>(((rgb >> 8) & 0xFF) / 2),
               static_cast<GLubyte>((rgb & 0xFF) / 2), 255);
    glBegin(GL_QUADS);
    for (int y = 0; y < height; y += kCheckerSide) {
        for (int x = ((y / kCheckerSide) % 2 == 0) ? kCheckerSide : 0; x < width; x += 2 * kCheckerSide) {
            const auto left = static_cast<GLfloat>(x);
            const auto bottom = static_cast<GLfloat>(y);
            const auto right = static_cast<GLfloat>(std::min(x + kCheckerSide, width));
            const auto top = static_cast<GLfloat>(std::min(y + kCheckerSide, height));
            glVertex2f(left, bottom);
            glVertex2f(right, bottom);
            glVertex2f(right, top);
            glVertex2f(left, top);
        }
    }
    glEnd();
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

// Over the cleared canvas (the whole viewport), the picture a controlling
// client shows behind it, stretched to the viewport.
void DrawBackImage(C2DObjectPrimitive& image)
{
    GLint viewport[4] = {0, 0, 0, 0};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2];
    const int height = viewport[3];
    if (width <= 0 || height <= 0)
        return;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_TEXTURE_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Window pixels from the top-left, as the image draws its rectangle.
    glOrtho(0.0, width, height, 0.0, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // The picture's texture is made (or attached again) on first use.
    image.EnableTexture();
    image.DrawInRect(nullptr, nullptr, 0, 0, width, height, width, height);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopAttrib();
}

// Always-on format bits of the view's canvas object (texture colour, depth).
constexpr uint32_t kCanvasFormatBits = 0x202;

} // namespace

// Makes (or keeps) the view's canvas object: reused when not forced, of
// the same size and (flags 0 or) the same flags; otherwise rebuilt. It is
// built only when the view's context was current on entry (the call makes
// it current). False without frame-buffer objects.
bool CMfcglView::CreateCanvasFBO(const QSize& size, bool force, uint32_t flags)
{
    const bool wasCurrent = m_pContext && m_pContext->IsCurrent();
    if (!wasCurrent && !EnsureContextCurrent())
        return m_state->canvasFBO != nullptr;
    if (!FrameBufferObjectsSupported()) {
        CLogger::Instance().Log(7, "Main", "FBO or FBO/Texture not supported; Cannot create CanvasFBO");
        return false;
    }
    const uint32_t requested = flags;
    if (flags == 0)
        flags = FlagsOfCurrentFormat();
    if (m_state->canvasFBO) {
        const bool sameSize = m_state->canvasFBO->Width() == size.width() && m_state->canvasFBO->Height() == size.height();
        const bool sameFormat = requested == 0 || m_state->canvasFBOFlags == (flags | kCanvasFormatBits);
        if (force || !sameSize || !sameFormat)
            m_state->canvasFBO.reset();
    }
    if (!m_state->canvasFBO && wasCurrent && size.width() > 0 && size.height() > 0) {
        auto made = std::make_unique<orvia::CFrameBufferObject>();
        if (made->CreateWithSize(size.width(), size.height(), orvia::CFrameBufferObject::kCanvasFlags)) {
            m_state->canvasFBO = std::move(made);
            ++m_state->canvasFBOBuilds;
            m_state->canvasFBOFlags = flags | kCanvasFormatBits;
        }
    }
    return m_state->canvasFBO != nullptr;
}

// The scratch object of pixel captures and exports, made (or kept) as the
// canvas object is, never the frame buffer's: flags 0 take the context's
// depth, stencil and samples (the current buffer's antialiasing samples
// when it is on, at most "MAX_FSAA_SAMPLES"); a context made current for
// the call is let go of again.
bool CMfcglView::CreateScratchFBO(const QSize& size, bool force, uint32_t flags)
{
    const bool wasCurrent = m_pContext && m_pContext->IsCurrent();
    if (!wasCurrent && !EnsureContextCurrent())
        return m_state->scratchFBO != nullptr;
    const auto done = [this, wasCurrent] {
        // A context made current here is let go of again.
        if (!wasCurrent)
            ReleaseContext(true);
        return m_state->scratchFBO != nullptr;
    };
    if (!FrameBufferObjectsSupported()) {
        CLogger::Instance().Log(7, "Main", "FBO or FBO/Texture not supported; Cannot create ScratchFBO");
        done();
        return false;
    }
    const uint32_t requested = flags;
    if (flags == 0) {
        flags = FlagsOfCurrentFormat();
        // The samples of the context, or those the current buffer's
        // antialiasing asks for, at most the setting's.
        GLint samples = 0;
        glGetIntegerv(GL_SAMPLES, &samples);
        if (orvia::CFrameBuffer* buffer = GetFrameBuffer(); buffer && buffer->GetAntialiasOn())
            samples = std::min(buffer->GetMasks().GetSampleCount(), GetMaxFsaaSamples());
        flags |= orvia::CFrameBufferObject::SampleFlagsFor(samples);
    }
    if (m_state->scratchFBO) {
        const bool sameSize = m_state->scratchFBO->Width() == size.width() && m_state->scratchFBO->Height() == size.height();
        const bool sameFormat = requested == 0 || m_state->scratchFBOFlags == flags;
        if (force || !sameSize || !sameFormat)
            m_state->scratchFBO.reset();
    }
    if (!m_state->scratchFBO && wasCurrent && size.width() > 0 && size.height() > 0) {
        auto made = std::make_unique<orvia::CFrameBufferObject>();
        if (made->CreateWithSize(size.width(), size.height(), flags)) {
            m_state->scratchFBO = std::move(made);
            m_state->scratchFBOFlags = flags;
            ++m_state->scratchFBOBuilds;
        }
    }
    return done();
}

bool CMfcglView::Data::BeginCanvasFBO()
{
    if (!canvasFBO || !canvasFBO->Bind())
        return false;
    glViewport(0, 0, canvasFBO->Width(), canvasFBO->Height());
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    return true;
}

// The frame is read in the driver's own order (BGRA, which is the shown
// image's 32-bit RGB in memory) into a block kept from frame to frame, and
// turned top-down row by row into the image that is not shown now; the two
// images then change places.
bool CMfcglView::Data::PresentCanvasFBO()
{
    if (!canvasFBO)
        return false;
    const int32_t width = canvasFBO->Width();
    const int32_t height = canvasFBO->Height();
    if (width <= 0 || height <= 0) {
        canvasFBO->Unbind();
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    readBack.resize(rowBytes * static_cast<size_t>(height));
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    const bool read = canvasFBO->ReadPixels(0, 0, width, height, GL_BGRA, readBack.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    canvasFBO->Unbind();
    if (!read)
        return false;
    if (spareFrame.width() != width || spareFrame.height() != height)
        spareFrame = QImage(width, height, QImage::Format_RGB32);
    // bits() copies only while a paint still holds this image.
    uchar* target = spareFrame.bits();
    const auto stride = static_cast<size_t>(spareFrame.bytesPerLine());
    for (int32_t y = 0; y < height; ++y)
        std::memcpy(target + static_cast<size_t>(y) * stride,
                    readBack.data() + static_cast<size_t>(height - 1 - y) * rowBytes, rowBytes);
    std::lock_guard lock(frameLock);
    std::swap(lastFrame, spareFrame);
    return true;
}

// The frame last rendered or played (empty before the first).
QImage CMfcglView::GetLastFrame() const
{
    std::lock_guard lock(m_state->frameLock);
    return m_state->lastFrame;
}

QSize CMfcglView::Data::CanvasSizeOf(orvia::CFrameBuffer& buffer)
{
    // The four views share the whole raster.
    if (buffer.GetFourViewMode())
        return QSize(buffer.GetWidth(), buffer.GetHeight());
    orvia::CViewAngle& angle = buffer.GetViewAngle(static_cast<int32_t>(buffer.GetCurrentViewAngle()));
    QSize size(angle.Width(), angle.Height());
    if (size.width() < 2 || size.height() < 2)
        size = QSize(buffer.GetWidth(), buffer.GetHeight());
    return size;
}

bool CMfcglView::Data::IsFrameBufferBusy() const
{
    const orvia::CFrameBuffer* buffer = owner.GetFrameBuffer();
    return buffer && (buffer->IsRunning() || buffer->IsPlaying());
}

// Renders the current frame buffer's scene into the canvas object and
// keeps the frame; nothing without a frame buffer or context.
void CMfcglView::RenderView(bool playFrame)
{
    (void)playFrame;
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer || !m_pContext || !EnsureContextCurrent())
        return;
    AttachAsCanvasView();
    if (!CreateCanvasFBO(m_state->CanvasSizeOf(*buffer), false, 0) || !m_state->BeginCanvasFBO())
        return;
    const uint32_t c = m_state->viewBackground.IsShown() ? m_state->viewBackground.Rgb() : m_state->canvasColor;
    glClearColor(((c >> 16) & 0xFF) / 255.0f, ((c >> 8) & 0xFF) / 255.0f, (c & 0xFF) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (m_state->viewBackground.IsShown() && m_state->viewBackground.IsCheckerboard())
        DrawCheckerboard(c);
    if (const std::shared_ptr<C2DObjectPrimitive> back = m_state->document ? m_state->document->GetBackImage() : nullptr)
        DrawBackImage(*back);
    // The buffer draws its canvas frame: the current view angle's viewport
    // and projection, the message's background, the scene at the buffer's
    // current frame.
    m_state->RefreshCanvasBackground();
    buffer->RenderCanvasFrame(false, 0, GL(ContextTypeCurrent), nullptr, false);
    // The selected text window's frame, with its caret while it is edited.
    m_state->DrawTextEditFrame(*buffer);
    // The outlines and the selected object's axis handles over the scene,
    // where a press grabs them.
    m_state->DrawEditorOverlay(*buffer);
    if (m_state->document)
        DrawITVElements(m_state->document->GetITVElementList(), size(), m_state->canvasRect,
                        m_state->CanvasSizeOf(*buffer));
    if (!m_state->PresentCanvasFBO())
        return;
    ++m_state->renderCount;
    // The buffer's mirrors (its preview clone) read its canvas picture
    // while this context is still current.
    orvia::CVirtualOutputWnd::DrawMirrorsOf(buffer);
}

// Renders and repaints at once.
void CMfcglView::DrawNow()
{
    RenderView(false);
    repaint();
}

void CMfcglView::Data::LayOutCanvasRect()
{
    QSize canvas = owner.GetViewSize();
    if (canvas.isEmpty())
        canvas = owner.size();
    canvas.scale(owner.size(), Qt::KeepAspectRatio);
    canvasRect = QRect(QPoint((owner.width() - canvas.width()) / 2, (owner.height() - canvas.height()) / 2), canvas);
}

void CMfcglView::resizeEvent(QResizeEvent* event)
{
    CFBView::resizeEvent(event);
    m_state->LayOutCanvasRect();
    // A minimised view keeps its layout and the 4:3 frame it worked out.
    if (event->size().isEmpty())
        return;
    ForgetSafeTitle4x3();
    LayoutViewAngles();
}

void CMfcglView::paintEvent(QPaintEvent* event)
{
    // While a long load turns the loop, the message it reads is half read:
    // the view shows its last frame and neither draws nor hands anything to
    // a LIVE output; the next paint after the load draws again.
    const bool busy = m_state->IsFrameBufferBusy() || orvia::LongLoadScope::IsTurning();
    // The LIVE step comes first: the output shows the frame the canvas is
    // about to show.
    if (!busy)
        UpdateLiveOutput();
    if (!busy && event->rect().isValid() && !event->rect().isEmpty()) {
        RenderView(false);
        m_state->ComputeSelectionFrame();
    } else {
        m_state->selectionFrameShown = false;
    }
    QPainter painter(this);
    const QImage frame = GetLastFrame();
    // Grey around the canvas; the frame covers the rest.
    const QRegion around = frame.isNull() ? QRegion(rect()) : QRegion(rect()).subtracted(QRegion(m_state->canvasRect));
    for (const QRect& part : around)
        painter.fillRect(part, QColor(64, 64, 64));
    if (!frame.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(m_state->canvasRect, frame);
    }
    m_state->PaintOverlay(painter);
    m_state->drawn = true;
}

// Spacings in canvas pixels; 0 draws no lines in that direction.
void CMfcglView::SetGrid(int32_t horizontalSpacing, int32_t verticalSpacing)
{
    m_state->gridHorizontal = std::max(horizontalSpacing, 0);
    m_state->gridVertical = std::max(verticalSpacing, 0);
    m_state->InvalidateWhole();
}

namespace {

// Lines every `spacing` canvas pixels from the canvas origin, as view
// positions from `start` over `length` view pixels showing `canvasLength`
// canvas pixels.
std::vector<int> GridLines(int32_t spacing, int start, int length, int canvasLength)
{
    std::vector<int> lines;
    if (spacing <= 0 || length <= 0 || canvasLength <= 0)
        return lines;
    const double scale = static_cast<double>(length) / canvasLength;
    // At most one line a view pixel: a finer grid would fill the canvas.
    if (spacing * scale < 1.0)
        return lines;
    for (int32_t at = spacing; at < canvasLength; at += spacing)
        lines.push_back(start + static_cast<int>(std::lround(at * scale)));
    return lines;
}

} // namespace

// The grid lines inside the canvas rectangle: x positions of the
// vertical lines and y positions of the horizontal ones, in view pixels,
// at multiples of the spacing from the canvas origin.
std::vector<int> CMfcglView::GridLinesX() const
{
    const QImage frame = GetLastFrame();
    const int canvasWidth = frame.isNull() ? GetViewSize().width() : frame.width();
    return GridLines(m_state->gridHorizontal, m_state->canvasRect.left(), m_state->canvasRect.width(), canvasWidth);
}

std::vector<int> CMfcglView::GridLinesY() const
{
    const QImage frame = GetLastFrame();
    const int canvasHeight = frame.isNull() ? GetViewSize().height() : frame.height();
    return GridLines(m_state->gridVertical, m_state->canvasRect.top(), m_state->canvasRect.height(), canvasHeight);
}

// The grid shows with one view angle, and in the four-angle layout
// while the camera angle is the current one.
bool CMfcglView::IsGridShown() const
{
    // In the four-angle layout only while the camera angle is the current one.
    constexpr int32_t kCameraKind = 4;
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer || !buffer->GetFourViewMode())
        return true;
    return buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle())).GetKind() == kCameraKind;
}

// The grid: one-pixel lines in (0.3, 0.3, 0.2), vertical lines every
// horizontal spacing and horizontal lines every vertical spacing.
void CMfcglView::Data::PaintGrid(QPainter& painter)
{
    if (!owner.IsGridShown())
        return;
    painter.setPen(QPen(QColor(77, 77, 51), 1));
    for (int x : owner.GridLinesX())
        painter.drawLine(x, canvasRect.top(), x, canvasRect.bottom());
    for (int y : owner.GridLinesY())
        painter.drawLine(canvasRect.left(), y, canvasRect.right(), y);
}

// The editing overlay: the grid, the canvas border, the title-safe area
// (80 % of the canvas, centred) and the selection frame.
void CMfcglView::Data::PaintOverlay(QPainter& painter)
{
    if (!overlayEnabled || !owner.GetFrameBuffer() || canvasRect.isEmpty())
        return;
    // The canvas frame and safe-title area are in the frame itself
    // (DrawCanvasOverlay); the grid and the selection frame are the view's.
    PaintGrid(painter);
    PaintSelectionFrame(painter);
    PaintMarquee(painter);
    PaintTextWindowOverlays(painter);
}
