// CWindow2D's draw in three steps: SetupTransform lays the window out for
// its view (without a view, or when the layout cannot place it, the
// orthographic projection of its last layout stands) and notes where it
// landed on the drawing target; DrawContents draws the window background and
// the content of the kind inside the window's scissor box, in the order the
// output's scene render flag asks for; EndTransform pops the projection.
// Render runs the three in a row; an effect that draws the window into a
// buffer of its own and then again in place runs them itself.

#include "text/window/Window2D.h"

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

#include <cmath>

namespace {

constexpr int32_t kGLSelectCurrent = -1;
constexpr int32_t kGLSelectPbuffer = 4;
// The depth at which flat text windows are drawn in front of the scene.
constexpr float kFlatDepth = 1.2f;

// The scale of one axis that the clip rectangle divides out; 0 counts as 1.
double ClipScale(const CAnimationState& state, int32_t attribute, bool unit)
{
    const double scale = unit ? 1.0 : state.GetAttribute(attribute, true);
    return scale != 0.0 ? scale : 1.0;
}

} // namespace

bool CWindow2D::SetupTransform(Rect32* rect, CAnimationState* state, int32_t frame, int32_t field)
{
    CGL* gl = GL(kGLSelectCurrent);
    // A window without area draws nothing and touches no GL state.
    if ((m_bSkipEmpty && m_rcWindow.IsEmpty()) || m_rcWindow.Width() <= 0 || m_rcWindow.Height() <= 0 || !gl)
        return false;
    const CSceneGraph* scene = GetSceneGraph();
    const orvia::ISceneOutput* frameBuffer = GetFrameBuffer();
    m_placement.renderFlag = frameBuffer && scene ? frameBuffer->GetSceneRenderFlag(*scene) : true;
    const bool inPbuffer = GL(kGLSelectPbuffer) == gl;
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    orvia::ITextLayoutView* view = host ? host->LayoutView(*this) : nullptr;

    // A window without a scene counts as drawn for an object texture when it
    // is in that mode.
    m_placement.generatingTextures = scene ? scene->IsGeneratingObjectTextures() : m_bObjectTexture.load();
    const bool templateScene = scene && scene->GetNext3DTemplate(nullptr, false) != nullptr;
    const bool onCanvas = view && !inPbuffer && !m_placement.generatingTextures && !view->IsOffscreenOutput();
    std::array<float, 2> offset{0.0f, 0.0f};
    m_bLaidOut = false;
    if (view) {
        if (onCanvas)
            view->ApplyCanvasViewport(*gl);
        gl->GetIntegerv(GL_VIEWPORT, m_anViewport.data());
        if (m_bScaleUnchanged || !m_bUseSceneCamera)
            Transform(state, frame, field, true, true, true, true);
        // The layout pushes the projection and, once it places the window, sets it.
        ComputeLayout(offset.data(), state, frame, false, true);
        gl->GetIntegerv(GL_VIEWPORT, m_anRenderViewport.data());
        if (!m_bUseSceneCamera && GetScalingMode() != 1) {
            gl->MatrixMode(GL_MODELVIEW);
            gl->LoadIdentity();
            if (!scene || scene->UsesFlatDepth())
                gl->Translatef(0.0f, 0.0f, kFlatDepth);
        }
    } else {
        gl->GetIntegerv(GL_VIEWPORT, m_anRenderViewport.data());
        gl->MatrixMode(GL_PROJECTION);
        gl->PushMatrix();
    }
    if (!m_bLaidOut) {
        // The projection of the last layout, moved by a playing crawl or roll.
        offset = ComputePlayScrollOffset(state);
        gl->MatrixMode(GL_PROJECTION);
        gl->LoadIdentity();
        const double left = m_afSubPixelOffset[0] + m_rcfProjection[0] + offset[0];
        const double right = m_rcfProjection[2] + offset[0];
        const double bottom = m_rcfProjection[3] + offset[1];
        const double top = m_rcfProjection[1] + offset[1] + m_afSubPixelOffset[1];
        // A window never laid out has no projection yet: one without area is
        // refused by GL, whose error would stay pending for the frame's read.
        if (left != right && bottom != top)
            gl->Ortho(left, right, bottom, top, -2000.0, 2000.0);
        gl->MatrixMode(GL_MODELVIEW);
    }
    m_placement.x0 = RoundToInt(offset[0]);
    m_placement.y0 = RoundToInt(offset[1]);

    // Where the window landed: on the canvas view its canvas rectangle,
    // turned to rows from the bottom of the view; elsewhere (off screen, in
    // a pbuffer, unplaced) the viewport the window's pixels fill.
    const std::array<int32_t, 4>& vp = m_anRenderViewport;
    m_placement.target = {vp[0], vp[1], vp[0] + vp[2], vp[1] + vp[3]};
    if (m_bLaidOut && onCanvas && !templateScene) {
        double clientWidth = 0.0;
        double clientHeight = 0.0;
        view->GetClientSize(&clientWidth, &clientHeight);
        const int32_t height = RoundToInt(clientHeight);
        m_placement.target = {m_rcCanvas.left, height - m_rcCanvas.bottom, m_rcCanvas.right, height - m_rcCanvas.top};
    }
    if (rect)
        *rect = m_placement.target;
    return true;
}

void CWindow2D::DrawContents(CAnimationState* state, const int32_t* frame, int32_t field)
{
    CGL* gl = GL(kGLSelectCurrent);
    if (!gl)
        return;
    const int32_t x0 = m_placement.x0;
    const int32_t y0 = m_placement.y0;
    const bool renderFlag = m_placement.renderFlag;
    if (!renderFlag)
        DrawWindowBackground(state, x0, y0);

    m_bCullEnabled = m_wnd.BackgroundMode() != 0;
    if (m_bCullEnabled) {
        EndGlyphBatch(gl);
        gl->FrontFace(GL_CCW);
        gl->Enable(GL_CULL_FACE, nullptr);
        gl->CullFace(GL_BACK);
    }

    // The clip rectangle in text pixels: a window drawn scaled divides the scale out.
    Rect32 clip{x0, y0, x0 + m_rcWindow.Width(), y0 + m_rcWindow.Height()};
    if ((!m_bScaleUnchanged || m_bObjectTexture) && state) {
        const bool unit = m_bUseSceneCamera && GetScalingMode() != 1;
        const double sx = ClipScale(*state, orvia::attr::XScale, unit);
        const double sy = ClipScale(*state, orvia::attr::YScale, unit);
        const int32_t left = RoundToInt(x0 / sx);
        const int32_t top = RoundToInt(y0 / sy);
        clip = {left, top, left + RoundToInt(m_rcWindow.Width() / sx), top + RoundToInt(m_rcWindow.Height() / sy)};
    }
    SetGLRenderState(4, state);
    if (!m_bAdvancedTextFX || m_placement.generatingTextures) {
        const bool scissor = m_bScaleUnchanged || !m_bUseSceneCamera;
        if (scissor) {
            orvia::SetClippedScissor(*gl, m_anScissor[0], m_anScissor[1], m_anScissor[2], m_anScissor[3]);
        }
        const bool textKind = m_nKind == kText || m_nKind == kCrawl || m_nKind == kRoll || m_nKind == kTypeOn;
        C2DTextMgr* manager = m_pTextMgr.get();
        if (textKind && manager && UsesTextManager(GL(kGLSelectPbuffer) == gl))
            manager->Render(frame ? *frame : 0, field);
        else if (m_nKind == kSpline)
            RenderOnPath(gl, frame ? *frame : 0, field);
        else if (!DrawCrawlFromStrip(state, clip, renderFlag, gl))
            DrawContentOfKind(state, &clip, renderFlag, gl);
        if (scissor)
            orvia::ReleaseClippedScissor(*gl);
    }
    SetGLRenderState(2, nullptr);
    if (m_bCullEnabled)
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
    if (!m_bScaleUnchanged && m_bUseSceneCamera) {
        for (uint32_t plane = 0; plane < 4; ++plane)
            gl->Disable(GL_CLIP_PLANE0 + plane, nullptr);
    } else if (m_anViewport[2] > 0 && m_anViewport[3] > 0) {
        gl->Viewport(0, 0, m_anViewport[2], m_anViewport[3]);
    }
}
