// The canvas guides switch: the canvas frame and safe-title area drawn into
// each canvas frame (DrawCanvasOverlay), the grid, the selection frames, the
// marquee and the text windows' frames painted over it (PaintOverlay). Off,
// the canvas shows the scene alone, as the output would.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "platform/threads/UiThread.h"

// The canvas guides (the canvas frame, the safe-title area, the grid and
// the selection frames over the scene), on by default; a script's
// EnableGuides switches them (MfcglViewGuides.cpp).
bool CMfcglView::GetGuidesShown() const
{
    return m_state->overlayEnabled.load();
}

void CMfcglView::SetGuidesShown(bool shown)
{
    // Any thread may switch them; the view repaints on its own thread (from
    // another, with its next frame).
    m_state->overlayEnabled.store(shown);
    if (orvia::UiThread::IsUiThread())
        m_state->InvalidateWhole();
}
