// CWindow2D's draw in three steps: SetupTransform lays the window out for
// its view (without a view, or when the layout cannot place it, the
// orthographic projection of its last layout stands) and notes where it
// landed on the drawing target; DrawContents draws the window background and
// the content of the kind inside the window's scissor box, in the order the
// output's scene render flag asks for; EndTransform pops the projection.
// Render runs the three in a row; an effect that draws the window into a
// buffer of its own and then again in place runs them itself.

#include "text/window/Window2D.h"
#include "text/window/Window2DPrivate.h"

#include "gl/CGL.h"
#include "gl/ClippedScissor.h"
#include "gl/GLSelect.h"
#include "gl/Rounding.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneOutput.h"
#include "text/ports/TextLayoutView.h"
#include "text/ports/TextWindowHost.h"
#include "text/window/2DTextMgr.h"
#include "text/window/ObjectTextureSnapshot.h"

#include <cmath>

namespace {

// The depth at which flat text windows are drawn in front of the scene.
constexpr float kFlatDepth = 1.2f;

// The scale of one axis that the clip rectangle divides out; 0 counts as 1.
double ClipScale(const CAnimationState& state, int32_t attribute, bool unit)
{
    const double scale = unit ? 1.0 : state.GetAttribute(attribute, true);
    return scale != 0.0 ? scale : 1.0;
}

} // namespace

// Places the window for the state and frame as its draw does: the
// viewport, the projection (pushed; EndTransform pops it) and the
// model-view. `rect` (may be null) receives GetTargetRect. False, with
// nothing pushed, for a window without area or without a GL context.
bool CWindow2D::SetupTransform(Rect32* rect, CAnimationState* state, int32_t frame, int32_t field)
{
    CGL* gl = GL(kGLSelectCurrent);
    // A window without area draws nothing and touches no GL state.
    if ((m_state->skipEmpty && m_state->windowRect.IsEmpty()) || m_state->windowRect.Width() <= 0 || m_state->windowRect.Height() <= 0 || !gl)
        return false;
    const CSceneGraph* scene = GetSceneGraph();
    const orvia::ISceneOutput* frameBuffer = GetFrameBuffer();
    m_state->placement.renderFlag = frameBuffer && scene ? frameBuffer->GetSceneRenderFlag(*scene) : true;
    const bool inPbuffer = GL(kGLSelectPbuffer) == gl;
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    orvia::ITextLayoutView* view = host ? host->LayoutView(*this) : nullptr;

    // A window without a scene counts as drawn for an object texture when it
    // is in that mode.
    m_state->placement.generatingTextures = scene ? scene->IsGeneratingObjectTextures() : m_state->objectTexture.load();
    const bool templateScene = scene && scene->GetNext3DTemplate(nullptr, false) != nullptr;
    const bool snapshot = orvia::textwindow::IsObjectTextureSnapshot(*this);
    const bool onCanvas = view && !inPbuffer && !m_state->placement.generatingTextures && !view->IsOffscreenOutput();
    std::array<float, 2> offset{0.0f, 0.0f};
    m_state->laidOut = false;
    if (view) {
        if (onCanvas)
            view->ApplyCanvasViewport(*gl);
        gl->GetIntegerv(GL_VIEWPORT, m_state->viewport.data());
        if (m_state->scaleUnchanged || !m_state->useSceneCamera)
            Transform(state, frame, field, true, true, true, true);
        // The layout pushes the projection and, once it places the window, sets it.
        ComputeLayout(offset.data(), state, frame, false, true);
        gl->GetIntegerv(GL_VIEWPORT, m_state->renderViewport.data());
        // A snapshot is drawn flat into its target, under the scene camera too.
        if ((!m_state->useSceneCamera || snapshot) && GetScalingMode() != 1) {
            gl->MatrixMode(GL_MODELVIEW);
            gl->LoadIdentity();
            if (!scene || scene->UsesFlatDepth())
                gl->Translatef(0.0f, 0.0f, kFlatDepth);
        }
    } else {
        gl->GetIntegerv(GL_VIEWPORT, m_state->renderViewport.data());
        gl->MatrixMode(GL_PROJECTION);
        gl->PushMatrix();
    }
    if (!m_state->laidOut) {
        // The projection of the last layout, moved by a playing crawl or roll.
        offset = ComputePlayScrollOffset(state);
        gl->MatrixMode(GL_PROJECTION);
        gl->LoadIdentity();
        const double left = m_state->subPixelOffset[0] + m_state->projectionRect[0] + offset[0];
        const double right = m_state->projectionRect[2] + offset[0];
        const double bottom = m_state->projectionRect[3] + offset[1];
        const double top = m_state->projectionRect[1] + offset[1] + m_state->subPixelOffset[1];
        // A window never laid out has no projection yet: one without area is
        // refused by GL, whose error would stay pending for the frame's read.
        if (left != right && bottom != top)
            gl->Ortho(left, right, bottom, top, -2000.0, 2000.0);
        gl->MatrixMode(GL_MODELVIEW);
    }
    m_state->placement.x0 = RoundToInt(offset[0]);
    m_state->placement.y0 = RoundToInt(offset[1]);

    // Where the window landed: on the canvas view its canvas rectangle,
    // turned to rows from the bottom of the view; elsewhere (off screen, in
    // a pbuffer, unplaced) the viewport the window's pixels fill.
    const std::array<int32_t, 4>& vp = m_state->renderViewport;
    m_state->placement.target = {vp[0], vp[1], vp[0] + vp[2], vp[1] + vp[3]};
    if (m_state->laidOut && onCanvas && !templateScene) {
        double clientWidth = 0.0;
        double clientHeight = 0.0;
        view->GetClientSize(&clientWidth, &clientHeight);
        const int32_t height = RoundToInt(clientHeight);
        m_state->placement.target = {m_state->canvasRect.left, height - m_state->canvasRect.bottom, m_state->canvasRect.right, height - m_state->canvasRect.top};
    }
    if (rect)
        *rect = m_state->placement.target;
    return true;
}

// Draws the window's background and contents under the placement of the
// last SetupTransform.
void CWindow2D::DrawContents(CAnimationState* state, const int32_t* frame, int32_t field)
{
    CGL* gl = GL(kGLSelectCurrent);
    if (!gl)
        return;
    const int32_t x0 = m_state->placement.x0;
    const int32_t y0 = m_state->placement.y0;
    const bool renderFlag = m_state->placement.renderFlag;
    if (!renderFlag)
        DrawWindowBackground(state, x0, y0);

    m_state->cullEnabled = m_state->engineWindow.BackgroundMode() != 0;
    if (m_state->cullEnabled) {
        EndGlyphBatch(gl);
        gl->FrontFace(GL_CCW);
        gl->Enable(GL_CULL_FACE, nullptr);
        gl->CullFace(GL_BACK);
    }

    // The clip rectangle in text pixels: a window drawn scaled divides the scale out.
    Rect32 clip{x0, y0, x0 + m_state->windowRect.Width(), y0 + m_state->windowRect.Height()};
    if ((!m_state->scaleUnchanged || m_state->objectTexture) && state) {
        const bool unit = m_state->useSceneCamera && GetScalingMode() != 1;
        const double sx = ClipScale(*state, orvia::attr::XScale, unit);
        const double sy = ClipScale(*state, orvia::attr::YScale, unit);
        const int32_t left = RoundToInt(x0 / sx);
        const int32_t top = RoundToInt(y0 / sy);
        clip = {left, top, left + RoundToInt(m_state->windowRect.Width() / sx), top + RoundToInt(m_state->windowRect.Height() / sy)};
    }
    SetGLRenderState(4, state);
    if (!m_state->advancedTextFX || m_state->placement.generatingTextures) {
        const bool scissor = m_state->scaleUnchanged || !m_state->useSceneCamera;
        if (scissor) {
            orvia::SetClippedScissor(*gl, m_state->scissor[0], m_state->scissor[1], m_state->scissor[2], m_state->scissor[3]);
        }
        const bool textKind = m_state->kind == kText || m_state->kind == kCrawl || m_state->kind == kRoll || m_state->kind == kTypeOn;
        C2DTextMgr* manager = m_state->textMgr.get();
        if (textKind && manager && m_state->UsesTextManager(GL(kGLSelectPbuffer) == gl))
            manager->Render(frame ? *frame : 0, field);
        else if (m_state->kind == kSpline)
            RenderOnPath(gl, frame ? *frame : 0, field);
        else if (!m_state->DrawCrawlFromStrip(state, clip, renderFlag, gl))
            m_state->DrawContentOfKind(state, &clip, renderFlag, gl);
        if (scissor)
            orvia::ReleaseClippedScissor(*gl);
    }
    SetGLRenderState(2, nullptr);
    if (m_state->cullEnabled)
        gl->Disable(GL_CULL_FACE, nullptr);
    if (renderFlag)
        DrawWindowBackground(state, x0, y0);
}

void CWindow2D::EndTransform()
{
    CGL* gl = GL(kGLSelectCurrent);
    if (!gl)
        return;
    gl->MatrixMode(GL_PROJECTION);
    gl->PopMatrix();
    gl->MatrixMode(GL_MODELVIEW);
    if (!m_state->scaleUnchanged && m_state->useSceneCamera) {
        for (uint32_t plane = 0; plane < 4; ++plane)
            gl->Disable(GL_CLIP_PLANE0 + plane, nullptr);
    } else if (m_state->viewport[2] > 0 && m_state->viewport[3] > 0) {
        gl->Viewport(0, 0, m_state->viewport[2], m_state->viewport[3]);
    }
}
