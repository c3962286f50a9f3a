// CWindow2D::Render: takes over the display data a clock or updater handed
// in, then places the window, draws its contents and ends the placement
// (Window2DPlacement.cpp); the content of each kind is drawn here.

#include "text/window/Window2D.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AnimationState.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/templates/Legacy2DElement.h"

#include <vector>

void CWindow2D::Render(CAnimationState* state, const int32_t* frame, int32_t field)
{
    // Display data handed in by another thread is installed before drawing.
    if (std::shared_ptr<const CDioTlsData> pending = m_pPendingTlsData.exchange(nullptr)) {
        std::shared_ptr<const CDioTlsData> replaced = m_wnd.DisplayData().SetTlsData(std::move(pending));
        CDioTlsData::Release(replaced);
    }
    if (!SetupTransform(nullptr, state, frame ? *frame : 0, field))
        return;
    DrawContents(state, frame, field);
    EndTransform();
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
