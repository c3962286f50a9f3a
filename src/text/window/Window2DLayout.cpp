// CWindow2D: the layout (where the window lies on the output and the
// projection that puts its text pixels there), where a playing crawl or roll
// has moved its text, the object-texture and scene-camera switches, and the
// scroll-bar toggle.
//
// The layout projects an anchor of the node through the current matrices
// into the viewport, sizes the window by the node's scale, turns that box
// into the view's pixels (the editing view) or the output's (off screen), and
// sets an orthographic projection whose edges carry the sub-pixel part of
// the placement, so that a moving text lands on the same pixel grid every
// field. All sub-pixel values are rounded to 4 decimals and the scissor box
// to whole pixels.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "gl/CGL.h"
#include "gl/CS.h"
#include "gl/GLSelect.h"
#include "gl/Rounding.h"
#include "platform/egl/GLHeaders.h"
#include "platform/log/Logger.h"
#include "platform/threads/UiThread.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/SceneOutput.h"
#include "text/ports/TextLayoutView.h"
#include "text/ports/TextWindowHost.h"
#include "text/window/2DTextMgr.h"
#include "text/window/ObjectTextureSnapshot.h"
#include "text/window/TextBlockMap.h"

#include <cmath>

namespace {

// A box given as GL's x, y (up from the bottom), width and height in a raster
// `height` pixels high, as left, top, right and bottom with y down from the top.
CWindow2D::Rect32 OutputPixelBox(const std::array<int32_t, 4>& box, int32_t height)
{
    return {box[0], height - box[1] - box[3], box[0] + box[2], height - box[1]};
}

bool InPbufferContext()
{
    return GL(ContextTypeCurrent) == GL(ContextTypePBuf);
}

orvia::ITextLayoutView* LayoutViewOf(const CPrimitive& primitive)
{
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    return host ? host->LayoutView(primitive) : nullptr;
}

double Round4(double value)
{
    return RoundToDecimals(value, 4);
}

// Differences below a ten-thousandth of a pixel are noise of the rounding.
double DropNoise(double value)
{
    return std::fabs(value) < 0.0001 ? 0.0 : value;
}

// The pixel aspect of a standard; a standard without one counts as square.
double PixelAspectOf(const CS& standard)
{
    const double aspect = standard.GetPixelAspect();
    return aspect > 0.0 ? aspect : 1.0;
}

// A window without a size of its own was laid out on the program's canvas:
// an output that shows the canvas at another size scales its text pixels as
// it scales the scene. The canvas's height fills the output's (the scene's
// camera keeps its vertical field of view), and a canvas pixel keeps its
// shape: a 4:3 canvas on a 16:9 output fills the middle of the picture. The
// box a window is drawn in is its width times the pixel aspect of the raster
// it is drawn on, so the horizontal scale takes the ratio of the two pixel
// aspects twice: once for the canvas pixel's shape on the output, once for
// the box's width on each raster.
void ScaleToLayoutCanvas(const CS& layout, const CS& canvas, double outputPixelAspect, double* scaleX,
                         double* scaleY)
{
    if (layout.width <= 0 || layout.height <= 0 || canvas.height <= 0)
        return;
    if (layout.width == canvas.width && layout.height == canvas.height)
        return;
    const double vertical = static_cast<double>(canvas.height) / layout.height;
    const double pixelShape = PixelAspectOf(layout) / outputPixelAspect;
    *scaleY *= vertical;
    *scaleX *= vertical * pixelShape * pixelShape;
}

} // namespace

std::array<double, 2> CWindow2D::LayoutPixelScale(const CS& layout, const CS& canvas)
{
    const double aspect = PixelAspectOf(canvas);
    double scaleX = 1.0;
    double scaleY = 1.0;
    ScaleToLayoutCanvas(layout, canvas, aspect, &scaleX, &scaleY);
    return {aspect * scaleX, scaleY};
}

// Lays the window out for the state: its rectangle, canvas rectangle,
// scissor box, projection rectangle and sub-pixel offset from the node's
// position and scale as the view projects them; returns the scroll offset
// (x for a crawl, y for a roll, text pixels) in `out`. Unless
// `keepProjection` the projection is pushed and, once laid out, set to the
// window's orthographic projection (the caller pops it); `clipPlanes`
// bounds a window under the scene camera by four clip planes.
float* CWindow2D::ComputeLayout(float out[2], CAnimationState* state, int32_t frame, bool keepProjection,
                                bool clipPlanes)
{
    namespace attr = orvia::attr;
    out[0] = 0.0f;
    out[1] = 0.0f;
    m_state->laidOut = false;
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return out;
    const bool inPbuffer = gl == GL(ContextTypePBuf);
    const orvia::ISceneOutput* frameBuffer = GetFrameBuffer();
    const CSceneGraph* scene = GetSceneGraph();
    const bool templateScene = scene && scene->GetNext3DTemplate(nullptr, false) != nullptr;
    const bool translation = GetTranslationEnabled() && !templateScene;
    const bool rotation = GetRotationEnabled() && !templateScene;
    orvia::ITextLayoutView* view = LayoutViewOf(*this);
    const bool offscreen = view && view->IsOffscreenOutput();
    // Drawn alone into an object texture, the window fills the target's
    // viewport; its place on the canvas stays as the canvas laid it out.
    const bool snapshot = orvia::textwindow::IsObjectTextureSnapshot(*this);

    // The document view sets its viewport for the canvas before it is read.
    if (view && view->IsDocumentView() && !templateScene && !inPbuffer && !keepProjection && !offscreen && !snapshot)
        view->ApplyCanvasViewport(*gl);

    int32_t viewport[4] = {0, 0, 0, 0};
    gl->GetIntegerv(GL_VIEWPORT, viewport);
    m_state->viewport = {viewport[0], viewport[1], viewport[2], viewport[3]};
    int32_t renderMode = GL_RENDER;
    gl->GetIntegerv(GL_RENDER_MODE, &renderMode);
    double model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    double projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gl->GetDoublev(GL_MODELVIEW_MATRIX, model);
    if (renderMode == GL_SELECT && m_state->useSceneCamera && view) {
        // Picking: the pick matrix stands in the projection; the camera's own
        // projection places the window.
        gl->MatrixMode(GL_PROJECTION);
        gl->PushMatrix();
        gl->LoadIdentity();
        view->LoadCameraProjection(*gl);
        gl->GetDoublev(GL_PROJECTION_MATRIX, projection);
        gl->PopMatrix();
        gl->MatrixMode(GL_MODELVIEW);
    } else {
        gl->GetDoublev(GL_PROJECTION_MATRIX, projection);
    }

    const bool camScaled = m_state->useSceneCamera && !m_state->scaleUnchanged && !snapshot;
    if (!keepProjection) {
        gl->MatrixMode(GL_PROJECTION);
        gl->PushMatrix();
        if (!camScaled)
            gl->LoadIdentity();
    }
    if (!view || !view->HasViewAngle() || !state)
        return out;
    const double posX = state->GetAttribute(attr::XPosition, true);
    const double posY = state->GetAttribute(attr::YPosition, true);
    const double posZ = state->GetAttribute(attr::ZPosition, true);
    if (posZ == 0.0)
        return out;

    // The anchor of the window in the node's space.
    double sx = state->GetAttribute(attr::XScale, true);
    double sy = state->GetAttribute(attr::YScale, true);
    double sz = state->GetAttribute(attr::ZScale, true);
    const bool unitScaleUnderCamera = m_state->useSceneCamera && GetScalingMode() != 1;
    std::array<double, 3> anchor{};
    if (camScaled || keepProjection) {
        if (unitScaleUnderCamera)
            sx = sy = sz = 1.0;
        anchor = {posX * (sx + 1.0) * 0.5, posY * (sy + 1.0) * 0.5, posZ * (sz + 1.0) * 0.5};
    } else {
        if (m_state->useSceneCamera)
            sx = sy = sz = 1.0;
        // A scale of 0 leaves nothing to place (and no anchor to divide by).
        if (sx == 0.0 || sy == 0.0 || sz == 0.0)
            return out;
        anchor = {posX * (0.5 - 0.5 / sx), posY * (0.5 - 0.5 / sy), posZ * (0.5 - 0.5 / sz)};
    }
    double winX = 0.0;
    double winY = 0.0;
    double winZ = 0.0;
    if (!gl->Project(anchor[0], anchor[1], anchor[2], model, projection, viewport, &winX, &winY, &winZ))
        return out;
    const double topAdjust = (m_state->loadedVersion < 9 && !m_state->scaleToView) ? 0.0 : 1.0;
    double left = winX;
    double top = winY;
    if (templateScene || snapshot) {
        left = 0.0;
        top = topAdjust;
    }

    // The size: scaled by the node unless the text is already laid out at its scale.
    double width = m_state->width;
    double height = m_state->height;
    if (!m_state->scaleUnchanged || m_state->objectTexture) {
        width *= unitScaleUnderCamera ? 1.0 : sx;
        height *= unitScaleUnderCamera ? 1.0 : sy;
    }

    // The scroll offset: the scroll bars while editing, the motion while playing.
    if (!m_state->objectTexture && !m_state->fixedScrollPos) {
        if (orvia::UiThread::IsUiThread()) {
            out[0] = static_cast<float>(m_state->engineWindow.HScroll());
            out[1] = static_cast<float>(m_state->engineWindow.VScroll());
        } else {
            CLogger::Instance().Log(1, "Main", "%s", "Ignoring scrollbar roll/crawl position outside of UI thread");
        }
    } else {
        const std::array<float, 2> offset = ComputePlayScrollOffset(state);
        out[0] = offset[0];
        out[1] = offset[1];
        if (!m_state->objectTexture && orvia::UiThread::IsUiThread() && (m_state->kind == kCrawl || m_state->kind == kRoll)) {
            m_state->SetScrollPosition(true, static_cast<int32_t>(std::lround(out[0])), true);
            m_state->SetScrollPosition(false, static_cast<int32_t>(std::lround(out[1])), true);
        }
    }

    // Off screen, the output may be drawn at another size than its canvas.
    const CS outputRect = GetOutputRect();
    double outputScaleX = 1.0;
    double outputScaleY = 1.0;
    if (frameBuffer && (inPbuffer || templateScene || offscreen) && !snapshot) {
        const CS canvas = view->GetCanvas();
        const double canvasWidth = canvas.width;
        const double canvasHeight = canvas.height;
        const double outWidth = outputRect.width;
        const double outHeight = outputRect.height;
        if (outWidth != 0.0 && outHeight != 0.0 && !outputRect.IsEqual(canvas)) {
            outputScaleX = canvasWidth / outWidth;
            outputScaleY = canvasHeight / outHeight;
        }
        if (!view->KeepsCanvasScale()) {
            if (GetDesignWidth() != 0 && GetDesignWidth() != canvas.width)
                outputScaleX *= canvasWidth / GetDesignWidth();
            if (GetDesignHeight() != 0 && GetDesignHeight() != canvas.height)
                outputScaleY *= canvasHeight / GetDesignHeight();
            if (GetDesignWidth() == 0 && GetDesignHeight() == 0)
                ScaleToLayoutCanvas(view->GetLayoutCanvas(), canvas, PixelAspectOf(outputRect), &outputScaleX,
                                    &outputScaleY);
        }
    }
    top -= topAdjust;

    const Rect32 previousWindow = m_state->windowRect;
    if (!snapshot)
        m_state->windowRect = {RoundToInt(left), RoundToInt(top), RoundToInt(left + width), RoundToInt(top + height)};

    // The scissor and viewport box.
    double vx = 0.0;
    double vy = 0.0;
    double vw = 0.0;
    double vh = 0.0;
    const double pixelAspect = PixelAspectOf(outputRect);
    if (snapshot) {
        // The window's box is the whole target.
        vx = viewport[0];
        vy = viewport[1];
        vw = viewport[2];
        vh = viewport[3];
        m_state->scissor = {viewport[0], viewport[1], viewport[2], viewport[3]};
        gl->Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    } else if (!inPbuffer && !templateScene && !offscreen) {
        m_state->UpdateViewScale();
        vx = Round4(m_state->viewScale2X * left);
        vy = Round4(m_state->viewScale2Y * top);
        vw = Round4(m_state->viewScaleX * width);
        vh = Round4(m_state->viewScaleY * height);
        m_state->canvasRect = view->ProjectBox(vx, vy, vw, vh);
        if (camScaled)
            gl->Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        m_state->scissor = {static_cast<int32_t>(std::floor(vx)), static_cast<int32_t>(std::floor(vy)),
                       m_state->canvasRect.Width(), m_state->canvasRect.Height()};
        m_state->justLoaded = false;
    } else {
        vx = Round4(left);
        vy = Round4(top);
        // Non-square output pixels widen the box by their aspect.
        vw = Round4(pixelAspect * outputScaleX * width);
        vh = Round4(outputScaleY * height);
        const int32_t scissorX = static_cast<int32_t>(std::floor(vx));
        const int32_t scissorY = static_cast<int32_t>(std::floor(vy));
        m_state->scissor = {scissorX, scissorY, static_cast<int32_t>(std::ceil(vw + vx)) - scissorX,
                       static_cast<int32_t>(std::ceil(vh + vy)) - scissorY};
        // The box in the output's own pixels, y from the top, as an editing
        // view's box is kept: the view that shows the output pixel for pixel
        // finds the window under the mouse, its frame and its caret by it.
        if (!inPbuffer && !templateScene)
            m_state->canvasRect = OutputPixelBox(m_state->scissor, viewport[3]);
        if (!camScaled)
            gl->Viewport(m_state->scissor[0], m_state->scissor[1], m_state->scissor[2], m_state->scissor[3]);
    }
    // The engine's client pixels are the window's own: its caret, its
    // selection and the clicks map between them and the view through the
    // box the window shows in.
    if (!inPbuffer && !templateScene && !snapshot && m_state->windowRect.Width() > 0 && m_state->windowRect.Height() > 0)
        m_state->engineWindow.SetViewTransform(static_cast<double>(m_state->canvasRect.Width()) / m_state->windowRect.Width(),
                               static_cast<double>(m_state->canvasRect.Height()) / m_state->windowRect.Height(),
                               {m_state->canvasRect.left, m_state->canvasRect.top});
    m_state->laidOut = true;
    if (keepProjection)
        return out;

    if (rotation && (!m_state->scaleUnchanged || m_state->objectTexture) && !m_state->useSceneCamera) {
        const double rx = state->GetAttribute(attr::XRotation, true);
        const double ry = state->GetAttribute(attr::YRotation, true);
        const double rz = state->GetAttribute(attr::ZRotation, true);
        if (rx != 0.0 || ry != 0.0 || rz != 0.0) {
            m_state->rotated = true;
            gl->XYZRotatef(static_cast<float>(rx), static_cast<float>(ry), static_cast<float>(rz));
        }
    }

    // The sub-pixel part of the placement moves the projection's edges.
    const double dx = DropNoise(m_state->scissor[0] - vx);
    const double dy = DropNoise((vy + vh) - (m_state->scissor[1] + m_state->scissor[3]));
    const double kx = vw != 0.0 ? width / vw : 1.0;
    const double ky = vh != 0.0 ? height / vh : 1.0;
    const double ox = Round4(dx * kx);
    const double oy = Round4(ky * dy);
    m_state->subPixelOffset = {static_cast<float>(-ox), static_cast<float>(-oy)};
    m_state->projectionRect = {out[0], out[1], static_cast<float>(Round4(m_state->scissor[2] * kx) + out[0]),
                       static_cast<float>(Round4(m_state->scissor[3] * ky) + out[1])};

    if (m_state->scaleUnchanged || !m_state->useSceneCamera || snapshot) {
        gl->Ortho(ox + m_state->projectionRect[0], m_state->projectionRect[2] + ox, m_state->projectionRect[3] + oy, m_state->projectionRect[1] + oy,
                  -2000.0, 2000.0);
        gl->MatrixMode(GL_MODELVIEW);
    } else {
        // Under the scene camera the window is a flat object of the scene: the
        // node's transform, then text pixels mapped onto the projected box.
        const double rx = viewport[2] != 0 ? m_state->refWidth / viewport[2] : 1.0;
        const double ry = viewport[3] != 0 ? m_state->refHeight / viewport[3] : 1.0;
        const double cameraScaleX = rx / kx;
        const double cameraScaleY = ry / ky;
        const double cameraHeight = cameraScaleY * vh;
        const double centreX = cameraScaleX * vw / (2.0 * pixelAspect);
        const double centreY = cameraHeight * 0.5;
        double ux = 0.0;
        double uy = 0.0;
        double uz = 0.0;
        gl->UnProject(m_state->scissor[0], m_state->scissor[1], winZ, model, projection, viewport, &ux, &uy, &uz);
        const bool centred = GetCentreRelative();
        const double savedCentreX = state->GetAttribute(attr::XCenter, true);
        const double savedCentreY = state->GetAttribute(attr::YCenter, true);
        if (centred) {
            state->SetAttribute(attr::XCenter, savedCentreX + centreX);
            state->SetAttribute(attr::YCenter, savedCentreY + centreY);
        }
        gl->MatrixMode(GL_MODELVIEW);
        Transform(state, frame, 0, true, true, rotation, translation);
        if (centred) {
            state->SetAttribute(attr::XCenter, savedCentreX);
            state->SetAttribute(attr::YCenter, savedCentreY);
        }
        gl->Translatef(static_cast<float>(ux - (1.0 - rx) * anchor[0]),
                       static_cast<float>(uy - (1.0 + ry) * anchor[1] + ry * topAdjust + cameraHeight * ky), 0.0f);
        gl->Scalef(static_cast<float>(cameraScaleX), static_cast<float>(-cameraScaleY), 1.0f);
        gl->Translatef(static_cast<float>(-ox), static_cast<float>(-oy), 0.0f);
        if (m_state->applyNodeScale) {
            gl->Scalef(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz));
            const float textScale = m_state->textScale.load();
            gl->Scalef(textScale, textScale, 1.0f);
        }
        if (clipPlanes) {
            const double planes[4][4] = {
                {1.0, 0.0, 0.0, 0.0}, {0.0, 1.0, 0.0, 0.0}, {-1.0, 0.0, 0.0, width}, {0.0, -1.0, 0.0, height}};
            for (uint32_t plane = 0; plane < 4; ++plane) {
                gl->ClipPlane(GL_CLIP_PLANE0 + plane, planes[plane]);
                gl->Enable(GL_CLIP_PLANE0 + plane, nullptr);
            }
        }
    }

    if (!inPbuffer && !m_state->objectTexture && !snapshot) {
        if (!(previousWindow == m_state->windowRect))
            m_state->RefreshEditFrame();
        m_state->engineWindow.SetDIOWndRect(m_state->canvasRect);
    }
    return out;
}

// The editing-view scale factors from the view's client and canvas sizes.
void CWindow2D::Data::UpdateViewScale()
{
    orvia::ITextLayoutView* view = LayoutViewOf(owner);
    if (!view)
        return;
    double clientWidth = 0.0;
    double clientHeight = 0.0;
    double canvasWidth = 0.0;
    double canvasHeight = 0.0;
    view->GetClientSize(&clientWidth, &clientHeight);
    view->GetCanvasSize(&canvasWidth, &canvasHeight);
    const CS outputRect = owner.GetOutputRect();
    const double outHeight = outputRect.height;
    const double outWidth = RoundToInt(outputRect.width * PixelAspectOf(outputRect));
    // A view or output without area has no scale: keep the last one.
    if (clientWidth <= 0.0 || clientHeight <= 0.0 || canvasWidth <= 0.0 || canvasHeight <= 0.0 || outWidth <= 0.0
        || outHeight <= 0.0)
        return;
    double viewScaleX = canvasWidth / outWidth;
    double viewScaleY = canvasHeight / outHeight;
    double xScale = clientWidth / outWidth;
    double yScale = clientHeight / outHeight;
    const double refWidth = owner.GetDesignWidth();
    const double refHeight = owner.GetDesignHeight();
    if (refWidth > 0.0) {
        viewScaleX *= canvasWidth / refWidth;
        if (outWidth != refWidth)
            xScale *= clientWidth / refWidth;
    }
    if (refHeight > 0.0) {
        viewScaleY *= canvasHeight / refHeight;
        if (outHeight != refHeight)
            yScale *= clientHeight / refHeight;
    }
    this->viewScaleX = static_cast<float>(viewScaleX);
    this->viewScaleY = static_cast<float>(viewScaleY);
    viewScale2X = static_cast<float>(canvasWidth / clientWidth);
    viewScale2Y = static_cast<float>(canvasHeight / clientHeight);
    engineWindow.SetViewTransform(xScale, yScale, {canvasRect.left, canvasRect.top});
}

// The offset (x for a crawl, y for a roll, text pixels) that the node's
// "EffectPct" gives a playing window that moves without the text
// manager; it is kept as the engine window's scroll position.
std::array<float, 2> CWindow2D::ComputePlayScrollOffset(const CAnimationState* state)
{
    std::array<float, 2> out{0.0f, 0.0f};
    if (!state || (m_state->kind != kCrawl && m_state->kind != kRoll))
        return out;
    if (m_state->UsesTextManager(InPbufferContext()))
        return out;
    // Read first: the node's other frames that the rate asks for below must
    // not stand in for the one being drawn.
    const double pct = state->GetAttribute(orvia::attr::EffectPct, false) * 0.01;

    // The text's extent: from the laid-out blocks while the scene plays (or
    // without a node), else (and before any block is laid out) from the elements.
    const CNode* node = GetOwnerNode();
    const CSceneGraph* scene = GetSceneGraph();
    Rect32 extent{};
    if ((!node || (scene && scene->IsRunning())) && m_state->textBlocks && !m_state->textBlocks->empty()) {
        extent = m_state->textBlocks->Bounds();
    } else {
        GetTextExtents(-1, &extent);
    }
    if (extent.right <= extent.left || extent.bottom <= extent.top)
        extent = {0, 0, m_state->width, m_state->height};
    const int32_t box[4] = {extent.left, extent.top, extent.right, extent.bottom};
    float runOut[2] = {0.0f, 0.0f};
    GetRunOutOffset(runOut, box);

    const float projectionWidth = m_state->projectionRect[2] - m_state->projectionRect[0];
    const float projectionHeight = m_state->projectionRect[3] - m_state->projectionRect[1];
    if (m_state->kind == kCrawl) {
        const double edge = m_state->crawlDirection == 1 ? extent.right : extent.left - projectionWidth;
        out[0] = static_cast<float>(pct * (edge + runOut[0]));
    } else {
        const double edge = m_state->rollDirection == 1 ? extent.bottom : extent.top - projectionHeight;
        out[1] = static_cast<float>(pct * (edge + runOut[1]));
    }
    // The legacy window keeps the rounded offsets as its scroll position.
    m_state->engineWindow.SetScrollPositions(static_cast<int32_t>(std::lround(out[0])), static_cast<int32_t>(std::lround(out[1])));
    return out;
}

// Off: scroll bars as wanted, text blocks released, not enabled; on:
// scroll bars hidden (outside the pbuffer context).
void CWindow2D::SetObjectTextureMode(bool on)
{
    m_state->objectTexture = on;
    const bool inPbuffer = InPbufferContext();
    if (!on) {
        if (!inPbuffer)
            UpdateScrollBarVisibility();
        IsStoppedAtPause();
        ReleaseTextBlocks(nullptr);
        if (m_state->textMgr)
            m_state->textMgr->Reset();
        m_state->playEnabled = false;
    } else if (!inPbuffer) {
        HideScrollBars();
    }
}

void CWindow2D::ToggleScrollBars()
{
    m_state->showScrollBars = !m_state->showScrollBars;
    if (m_state->objectTexture)
        return;
    if (m_state->showScrollBars)
        UpdateScrollBarVisibility();
    else
        HideScrollBars();
}

// The default animation rate of a moving window, then the base refresh.
void CWindow2D::Refresh()
{
    // A moving window without a rate of its own gets the one that passes its
    // text in the node's length (a stored "_Animation Rate" wins).
    if ((m_state->kind == kCrawl || m_state->kind == kRoll || m_state->kind == kTypeOn) && GetAnimationRate(false) == 0.0) {
        orvia::Variant stored;
        const bool present = GetInternalProperty(m_state->AnimationRatePropertyName(), &stored, 0);
        if (!present && GetOwnerNode())
            m_state->SetAnimationRate(GetDefaultAnimationRate());
    }
    CPrimitive::Refresh();
}
