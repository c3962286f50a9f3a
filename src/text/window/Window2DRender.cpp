// CWindow2D::Render: takes over the display data a clock or updater handed
// in, leaves windows without area alone, then draws the content of the kind
// inside the window's scissor box under the orthographic projection of its
// last layout, in the order the output's scene render flag asks for.

#include "text/window/Window2D.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/SceneOutput.h"
#include "scene/animation/AnimationState.h"
#include "scene/graph/SceneGraph.h"
#include "text/engine2d/Legacy2DElement.h"
#include "text/engine2d/MyDisplayData.h"
#include "text/window/2DTextMgr.h"

#include <GL/gl.h>

#include <cmath>
#include <vector>

namespace {

constexpr int32_t kGLSelectCurrent = -1;
constexpr int32_t kGLSelectPbuffer = 4;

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
    const std::array<float, 2> offset = ComputePlayScrollOffset(state);
    const int32_t x0 = static_cast<int32_t>(std::lround(offset[0]));
    const int32_t y0 = static_cast<int32_t>(std::lround(offset[1]));

    // The projection of the window's text pixels onto its scissor box.
    gl->MatrixMode(GL_PROJECTION);
    gl->PushMatrix();
    gl->LoadIdentity();
    gl->Ortho(m_afSubPixelOffset[0] + m_rcfProjection[0] + offset[0], m_rcfProjection[2] + offset[0],
              m_rcfProjection[3] + offset[1], m_rcfProjection[1] + offset[1] + m_afSubPixelOffset[1], -2000.0,
              2000.0);
    gl->MatrixMode(GL_MODELVIEW);

    m_bCullEnabled = m_wnd.BackgroundMode() != 0;
    if (m_bCullEnabled) {
        EndGlyphBatch(gl);
        gl->FrontFace(GL_CCW);
        gl->Enable(GL_CULL_FACE, nullptr);
        gl->CullFace(GL_BACK);
    }

    const Rect32 clip{x0, y0, x0 + m_rcWindow.Width(), y0 + m_rcWindow.Height()};
    SetGLRenderState(4, state);
    if (!m_bAdvancedTextFX || m_bObjectTexture) {
        const bool scissor = m_bScaleUnchanged || !m_bUseSceneCamera;
        if (scissor) {
            gl->Scissor(m_anScissor[0], m_anScissor[1], m_anScissor[2], m_anScissor[3]);
            gl->Enable(GL_SCISSOR_TEST, nullptr);
        }
        const bool textKind = m_nKind == kText || m_nKind == kCrawl || m_nKind == kRoll || m_nKind == kTypeOn;
        C2DTextMgr* manager = m_pTextMgr.get();
        if (textKind && manager && UsesTextManager(GL(kGLSelectPbuffer) == gl))
            manager->Render(frame ? *frame : 0, field);
        else
            DrawContentOfKind(state, &clip, renderFlag, gl);
        if (scissor)
            gl->Disable(GL_SCISSOR_TEST, nullptr);
    }
    SetGLRenderState(2, nullptr);
    if (m_bCullEnabled)
        gl->Disable(GL_CULL_FACE, nullptr);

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
    std::vector<CLegacy2DElement*> fields;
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
