// C3DTemplate as the scene's render pass sees it: drawn as one piece, its
// readiness, and in quality mode the filter pass (the matrix and the glyphs
// of its last draw again for the alpha map).

#include "templates3d/template/Template3D.h"

#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "platform/egl/GLHeaders.h"
#include "templates3d/textmgr/TextManager.h"

bool C3DTemplate::DrawsThroughFilterPass() const
{
    return IsQualityMode() && m_bQualityCounted;
}

void C3DTemplate::NoteDrawForFilter(int32_t frame, int32_t field)
{
    m_lastDrawnFrame = frame;
    m_lastDrawnField = field;
    if (!DrawsThroughFilterPass() || m_bAlphaPass)
        return;
    CGL* gl = GL(ContextTypeCurrent);
    if (!gl)
        return;
    gl->GetDoublev(GL_MODELVIEW_MATRIX, m_filterModelview.data());
    m_bFilterModelview = true;
}

bool C3DTemplate::GetFilterModelview(double matrix[16]) const
{
    if (!m_bFilterModelview || !matrix)
        return false;
    std::copy(m_filterModelview.begin(), m_filterModelview.end(), matrix);
    return true;
}

void C3DTemplate::DrawCharactersForAlphaMap()
{
    if (UseTextManager()) {
        // Under the manager's lock, as every draw of its units.
        if (IsVertexBufferMode())
            DrawBuffered(nullptr, m_lastDrawnFrame, m_lastDrawnField);
        else
            m_pTextMgr->Render(m_lastDrawnFrame, m_lastDrawnField);
        return;
    }
    if (IsVertexBufferMode() && !m_bAnimateElements) {
        DrawNodesFromBuffer(nullptr, m_lastDrawnFrame, m_lastDrawnField);
        return;
    }
    RenderChildren(m_lastDrawnFrame, m_lastDrawnField, kRenderFill | kRenderOutline);
}
