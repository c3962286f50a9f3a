// The colour picker's ramp: its anchor windows, the pairs added and
// removed, the anchors' mouse and the drawing case.

#include "ui/colour/ColorDlg.h"

#include "ui/colour/Anchor.h"
#include "ui/colour/ColorDlgPrivate.h"
#include "ui/colour/GradSample.h"

namespace {

orvia::ui::CRampAnchors::Frame RampFrameOf(const QRect& ramp)
{
    return {ramp.left(), ramp.top(), ramp.left() + ramp.width(), ramp.top() + ramp.height()};
}

} // namespace

const orvia::ui::CRampAnchors& CColorDlg::Anchors() const { return m_state->anchors; }
int CColorDlg::CurrentAnchor() const { return m_state->currentAnchor; }
DrawingCasesDef CColorDlg::DrawingCase() const { return m_state->drawingCase; }

void CColorDlg::SyncAnchorWindows()
{
    orvia::ui::ColorDlgState& s = *m_state;
    const orvia::ui::CRampAnchors::Frame frame = RampFrameOf(s.rampRect);
    const bool enabled = !s.solid && !s.checkerMode;
    for (int i = 0; i < orvia::ui::CRampAnchors::kCount; ++i) {
        CAnchor*& window = s.anchorWindows[static_cast<size_t>(i)];
        if (!s.anchors.Exists(i)) {
            delete window;
            window = nullptr;
            continue;
        }
        if (!window) {
            window = new CAnchor(this, i);
            window->show();
        }
        window->move(s.anchors.WindowTopLeft(i, frame));
        window->setEnabled(enabled);
        window->update();
    }
}

void CColorDlg::AddAnchorPair(int first, float position, uint32_t colour, int32_t alpha, bool tied,
                              uint32_t buddyColour, int32_t buddyAlpha, bool buddyTied)
{
    m_state->anchors.AddPair(first, position, colour, alpha, tied, buddyColour, buddyAlpha, buddyTied);
    SyncAnchorWindows();
    UpdateDrawingCase();
    RepaintRamp();
}

void CColorDlg::RemoveAnchorPair()
{
    orvia::ui::ColorDlgState& s = *m_state;
    const int context = s.contextAnchor;
    if (s.currentAnchor == context || s.currentAnchor == orvia::ui::CRampAnchors::Buddy(context))
        s.currentAnchor = 0;
    s.anchors.RemovePair(context);
    SyncAnchorWindows();
    UpdateDrawingCase();
    RepaintRamp();
}

void CColorDlg::UpdateDrawingCase()
{
    // The palette set computes an entry's case from its anchors when they
    // are stored, so only the picker's own case is kept here.
    m_state->drawingCase = m_state->anchors.DrawingCase();
}

void CColorDlg::OnAnchorPressed(int index)
{
    orvia::ui::ColorDlgState& s = *m_state;
    if (!s.anchors.Exists(index))
        return;
    s.currentAnchor = index;
    RepaintRamp();
    const orvia::ui::CRampAnchors::Anchor& anchor = s.anchors.At(index);
    s.red = static_cast<int32_t>(anchor.colour & 0xFF);
    s.green = static_cast<int32_t>((anchor.colour >> 8) & 0xFF);
    s.blue = static_cast<int32_t>((anchor.colour >> 16) & 0xFF);
    s.transparency = ((255 - anchor.alpha) * 100) / 255;
    RecomputeHsl();
    RefreshEdits();
    RepaintColour();
}

void CColorDlg::OnAnchorDragged(int index, int delta)
{
    if (!m_state->anchors.Drag(index, delta, RampFrameOf(m_state->rampRect)))
        return;
    SyncAnchorWindows();
    m_state->preview->update();
}

void CColorDlg::OnAnchorContext(int index)
{
    if (m_state->anchors.Exists(index))
        m_state->contextAnchor = index;
}

void CColorDlg::OnRampRightClick(const QPoint& point)
{
    orvia::ui::ColorDlgState& s = *m_state;
    if (s.solid)
        return;
    const orvia::ui::CRampAnchors::ClickPair pair = s.anchors.PairAtClick(point, RampFrameOf(s.rampRect));
    if (pair.first < 0)
        return;
    // Both anchors in the current colour, tied.
    AddAnchorPair(pair.first, pair.position, s.Colour(), s.Alpha(), true, s.Colour(), s.Alpha(), true);
    s.currentAnchor = pair.current;
    RepaintRamp();
}
