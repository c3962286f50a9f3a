// The canvas guides switch: the canvas frame and safe-title area drawn into
// each canvas frame (DrawCanvasOverlay), the grid, the selection frames, the
// marquee and the text windows' frames painted over it (PaintOverlay). Off,
// the canvas shows the scene alone, as the output would.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

bool CMfcglView::GetGuidesShown() const
{
    return m_state->overlayEnabled.load();
}

void CMfcglView::SetGuidesShown(bool shown)
{
    m_state->overlayEnabled.store(shown);
    m_state->InvalidateWhole();
}
