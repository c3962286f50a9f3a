// The canvas view's view angles on its raster: one angle over the whole
// raster, or the multi view's four sharing it by two split ratios, whose
// shared borders the operator drags (the split bars); a press in the multi
// view makes the view under it current.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "views/CanvasMouseModes.h"

#include <algorithm>

namespace {

constexpr int32_t kViewAnglesMulti = 4;
constexpr double kViewAnglesSplitLow = 0.1;
constexpr double kViewAnglesSplitHigh = 0.9;

} // namespace

void CMfcglView::LayoutViewAngles()
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer)
        return;
    const int32_t w = buffer->GetWidth();
    const int32_t h = buffer->GetHeight();
    if (w <= 0 || h <= 0)
        return;
    if (!buffer->GetFourViewMode()) {
        buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle())).SetViewport(0, 0, w, h);
    } else {
        // y up from the raster's bottom; every product cut toward zero.
        const double rx = m_state->splitX;
        const double ry = m_state->splitY;
        const auto cut = [](double value) { return static_cast<int32_t>(value); };
        const int32_t left = cut(rx * w);
        const int32_t right = cut((1.0 - rx) * w);
        const int32_t top = cut(ry * h);
        const int32_t bottom = cut((1.0 - ry) * h);
        buffer->GetViewAngle(0).SetViewport(0, bottom, left, top);
        buffer->GetViewAngle(1).SetViewport(left, bottom, right, top);
        buffer->GetViewAngle(2).SetViewport(left, 0, right, bottom);
        buffer->GetViewAngle(3).SetViewport(0, 0, left, bottom);
    }
    m_state->InvalidateWhole();
}

void CMfcglView::DragSplitBars(int32_t x, int32_t y)
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer || buffer->GetWidth() <= 0 || buffer->GetHeight() <= 0)
        return;
    const double across = static_cast<double>(x) / buffer->GetWidth();
    const double down = static_cast<double>(y) / buffer->GetHeight();
    switch (m_state->mouse.mode) {
    case orvia::views::kModeSizeFalling:
    case orvia::views::kModeSizeRising:
        m_state->splitX = across;
        m_state->splitY = down;
        break;
    case orvia::views::kModeSizeAcross:
        m_state->splitX = across;
        break;
    case orvia::views::kModeSizeUpDown:
        m_state->splitY = down;
        break;
    default:
        return;
    }
    m_state->splitX = std::clamp(m_state->splitX, kViewAnglesSplitLow, kViewAnglesSplitHigh);
    m_state->splitY = std::clamp(m_state->splitY, kViewAnglesSplitLow, kViewAnglesSplitHigh);
}

std::array<double, 2> CMfcglView::GetSplitRatios() const
{
    return {m_state->splitX, m_state->splitY};
}

void CMfcglView::SelectViewAtPoint(int32_t x, int32_t y)
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer || !buffer->GetFourViewMode() || m_state->splitDrag || !GetCurrentScene())
        return;
    const int32_t up = buffer->GetHeight() - y;
    for (int32_t index = 0; index < kViewAnglesMulti; ++index) {
        if (!buffer->GetViewAngle(index).ContainsPoint(x, up))
            continue;
        buffer->SetCurrentViewAngle(static_cast<uint32_t>(index));
        m_state->mouse.viewAnglePoint = MapPointToViewAngle(x, y, index);
    }
}

QPoint CMfcglView::MapPointToViewAngle(int32_t x, int32_t y, int32_t index) const
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer || !buffer->GetFourViewMode() || index < 0 || index >= kViewAnglesMulti)
        return {x, y};
    int32_t viewport[4] = {0, 0, 0, 0};
    buffer->GetViewAngle(index).GetViewport(viewport);
    const double rx = m_state->splitX;
    const double ry = m_state->splitY;
    const bool leftColumn = index == 0 || index == 3;
    const bool topRow = index == 0 || index == 1;
    const double across = (x - viewport[0]) / (leftColumn ? rx : 1.0 - rx);
    const double down = topRow ? y / ry : (viewport[3] - (buffer->GetHeight() - y)) / (1.0 - ry);
    return {static_cast<int32_t>(across), static_cast<int32_t>(down)};
}

int32_t CMfcglView::HitTestSplitter(int32_t x, int32_t y)
{
    orvia::CFrameBuffer* buffer = GetFrameBuffer();
    if (!buffer || !buffer->GetFourViewMode())
        return orvia::CViewAngle::kNoSplit;
    const int32_t up = buffer->GetHeight() - y;
    const auto current = static_cast<int32_t>(buffer->GetCurrentViewAngle());
    // The current view's border first, then its neighbours'.
    for (int32_t step = 0; step < kViewAnglesMulti; ++step) {
        const int32_t index = (current + step) % kViewAnglesMulti;
        const int32_t action = buffer->GetViewAngle(index).HitTest(x, up);
        if (action != orvia::CViewAngle::kNoSplit)
            return action;
    }
    return orvia::CViewAngle::kNoSplit;
}

bool CMfcglView::IsSplitDragging() const
{
    return m_state->splitDrag;
}
