// CWindow2D::Render: takes over the display data a clock or updater handed
// in, leaves windows without area alone, lays the window out for its view
// (without a view, or when the layout cannot place it, the orthographic
// projection of its last layout stands), then draws the window background and
// the content of the kind inside the window's scissor box, in the order the
// output's scene render flag asks for.

#include "text/window/Window2D.h"

#include "gl/CGL.h"
#include "gl/ClippedScissor.h"
#include "gl/GLSelect.h"
#include "gl/Rounding.h"
#include "platform/gl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/ports/SceneOutput.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/ports/TextLayoutView.h"
#include "text/ports/TextWindowHost.h"
#include "text/window/2DTextMgr.h"

#include <cmath>
#include <vector>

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

void CWindow2D::Render(CAnimationState* state, const int32_t* frame, int32_t field)
{
    CGL* gl = GL(kGLSelectCurrent);
    const CSceneGraph* scene = GetSceneGraph();
    const orvia::ISceneOutput* frameBuffer = GetFrameBuffer();

    // Display data handed in by another thread is installed before drawing.
    if (std::shared_ptr<const CDioTlsData> pending = m_pPendingTlsData.exchange(nullptr)) {
        std::shared_ptr<const CDioTlsData> replaced = m_wnd.DisplayData().SetTlsData(std::move(pending));
        CDioTlsData::Release(replaced);
    }

    // A window without area draws nothing and touches no GL state.
    if ((m_bSkipEmpty && m_rcWindow.IsEmpty()) || m_rcWindow.Width() <= 0 || m_rcWindow.Height() <= 0)
        return;
    if (!gl)
        return;

    const bool renderFlag = frameBuffer && scene ? frameBuffer->GetSceneRenderFlag(*scene) : true;
    const bool inPbuffer = GL(kGLSelectPbuffer) == gl;
    const int32_t frameNumber = frame ? *frame : 0;
    const orvia::ITextWindowHost* host = orvia::Service<orvia::ITextWindowHost>();
    orvia::ITextLayoutView* view = host ? host->LayoutView(*this) : nullptr;

    // A window without a scene counts as drawn for an object texture when it
    // is in that mode.
    const bool generatingTextures = scene ? scene->IsGeneratingObjectTextures() : m_bObjectTexture.load();
    std::array<float, 2> offset{0.0f, 0.0f};
    m_bLaidOut = false;
    if (view) {
        if (!inPbuffer && !generatingTextures && !view->IsOffscreenOutput())
            view->ApplyCanvasViewport(*gl);
        gl->GetIntegerv(GL_VIEWPORT, m_anViewport.data());
        if (m_bScaleUnchanged || !m_bUseSceneCamera)
            Transform(state, frameNumber, field, true, true, true, true);
        // The layout pushes the projection and, once it places the window, sets it.
        ComputeLayout(offset.data(), state, frameNumber, false, true);
        gl->GetIntegerv(GL_VIEWPORT, m_anRenderViewport.data());
        if (!m_bUseSceneCamera && GetScalingMode() != 1) {
            gl->MatrixMode(GL_MODELVIEW);
            gl->LoadIdentity();
            if (!scene || scene->UsesFlatDepth())
                gl->Translatef(0.0f, 0.0f, kFlatDepth);
        }
    } else {
        gl->MatrixMode(GL_PROJECTION);
        gl->PushMatrix();
    }
    if (!m_bLaidOut) {
        // The projection of the last layout, moved by a playing crawl or roll.
        offset = ComputePlayScrollOffset(state);
        gl->MatrixMode(GL_PROJECTION);
        gl->LoadIdentity();
        gl->Ortho(m_afSubPixelOffset[0] + m_rcfProjection[0] + offset[0], m_rcfProjection[2] + offset[0],
                  m_rcfProjection[3] + offset[1], m_rcfProjection[1] + offset[1] + m_afSubPixelOffset[1], -2000.0,
                  2000.0);
        gl->MatrixMode(GL_MODELVIEW);
    }
    const int32_t x0 = RoundToInt(offset[0]);
    const int32_t y0 = RoundToInt(offset[1]);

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
    if (!m_bAdvancedTextFX || generatingTextures) {
        const bool scissor = m_bScaleUnchanged || !m_bUseSceneCamera;
        if (scissor) {
            orvia::SetClippedScissor(*gl, m_anScissor[0], m_anScissor[1], m_anScissor[2], m_anScissor[3]);
        }
        const bool textKind = m_nKind == kText || m_nKind == kCrawl || m_nKind == kRoll || m_nKind == kTypeOn;
        C2DTextMgr* manager = m_pTextMgr.get();
        if (textKind && manager && UsesTextManager(GL(kGLSelectPbuffer) == gl))
            manager->Render(frame ? *frame : 0, field);
        else
            DrawContentOfKind(state, &clip, renderFlag, gl);
        if (scissor)
            orvia::ReleaseClippedScissor(*gl);
    }
    SetGLRenderState(2, nullptr);
    if (m_bCullEnabled)
        gl->Disable(GL_CULL_FACE, nullptr);
    if (renderFlag)
        DrawWindowBackground(state, x0, y0);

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

void CWindow2D::DrawContentOfKind(CAnimationState* state, const Rect32* clip, bool renderFlag, CGL* gl)
{
    switch (m_nKind) {
    case kClock:
    case kTimerUp:
    case kTimerDown:
        DrawElementList(state, clip, gl);
        return;
    case kSpline:
        // Text on a spline draws itself through its own kind.
        return;
    default:
        break;
    }
    const bool blocks = m_nKind != kText && UsesTextBlocks();
    if (blocks) {
        const bool legacy = m_pLegacyFontTable != nullptr;
        if (!renderFlag) {
            if (!legacy)
                DrawTextBlocks(0, state, clip, gl);
            if (m_nKind != kTypeOn)
                DrawTextBlocks(1, state, clip, gl);
        } else {
            if (m_nKind != kTypeOn)
                DrawTextBlocks(1, state, clip, gl);
            if (!legacy)
                DrawTextBlocks(0, state, clip, gl);
        }
        return;
    }
    if (m_pLegacyFontTable) {
        DrawLegacyElements(state, clip, gl);
        return;
    }
    std::vector<CLegacy2DElement*>& fields = m_drawScratch.templates;
    fields.clear();
    CollectRowBasedElements(&fields, clip);
    if (!renderFlag) {
        DrawElementList(state, clip, gl);
        DrawElementArray(fields, renderFlag, gl);
    } else {
        DrawElementArray(fields, renderFlag, gl);
        DrawElementList(state, clip, gl);
    }
}

void CWindow2D::DrawElementArray(const std::vector<CLegacy2DElement*>& fields, bool forward, CGL* gl)
{
    m_nBoundGlyphTexture = 0;
    m_bInBegin = false;
    const std::shared_ptr<const CDioTlsData> data = m_wnd.DisplayData().GetTlsData();
    auto draw = [&](CLegacy2DElement* element) {
        if (element && element->Visible())
            DrawRows(element, data.get(), gl);
    };
    if (forward) {
        for (CLegacy2DElement* element : fields)
            draw(element);
    } else {
        for (auto it = fields.rbegin(); it != fields.rend(); ++it)
            draw(*it);
    }
    EndGlyphBatch(gl);
}
