// The canvas view's own scroll bars, its Reset View command and the middle
// button's pivot. The scroll bars move the current view angle's pan: a
// line left moves the picture right by half a unit, a page by two and a
// half, never past 40 units either way; the bar's thumb runs over -500 to
// 500 for that range. Reset View takes the scrolls, the current view
// angle and the multi view's split back to where a fresh view has them.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"
#include "views/ports/CanvasFrame.h"

#include "document/commands/CommandIds.h"
#include "gl/CGL.h"
#include "gl/GLSelect.h"
#include "output/ViewAngle.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/ports/AutomationRunMode.h"
#include "platform/services/ServiceSlot.h"

#include <QScrollBar>

#include <cmath>

namespace {

// The scroll limit, the line and page steps (scene units) and the bar's
// range over the limit.
constexpr float kCanvasScrollLimit = 40.0f;
constexpr float kCanvasScrollLine = 0.5f;
constexpr float kCanvasScrollPage = 2.5f;
constexpr int32_t kCanvasScrollRange = 500;
// The system's scroll codes.
constexpr int32_t kCanvasScrollLineBack = 0;
constexpr int32_t kCanvasScrollLineOn = 1;
constexpr int32_t kCanvasScrollPageBack = 2;
constexpr int32_t kCanvasScrollPageOn = 3;
constexpr int32_t kCanvasScrollThumbPosition = 4;
constexpr int32_t kCanvasScrollThumbTrack = 5;
// The scene point whose depth the pivot takes.
constexpr double kCanvasPivotDepthZ = -2.0;

int32_t CanvasScrollCodeOf(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return kCanvasScrollLineBack;
    case QAbstractSlider::SliderSingleStepAdd:
        return kCanvasScrollLineOn;
    case QAbstractSlider::SliderPageStepSub:
        return kCanvasScrollPageBack;
    case QAbstractSlider::SliderPageStepAdd:
        return kCanvasScrollPageOn;
    case QAbstractSlider::SliderMove:
        return kCanvasScrollThumbTrack;
    default:
        return -1;
    }
}

// The new scroll position for a line or page code: the step goes toward
// +limit for the "back" codes across and toward -limit for them up and
// down, and only while the position has not reached the limit it heads
// for. Nothing for any other code.
bool CanvasScrollStep(bool across, int32_t code, float& position)
{
    const float sign = across ? 1.0f : -1.0f;
    float step = 0.0f;
    switch (code) {
    case kCanvasScrollLineBack:
        step = sign * kCanvasScrollLine;
        break;
    case kCanvasScrollLineOn:
        step = -sign * kCanvasScrollLine;
        break;
    case kCanvasScrollPageBack:
        step = sign * kCanvasScrollPage;
        break;
    case kCanvasScrollPageOn:
        step = -sign * kCanvasScrollPage;
        break;
    default:
        return false;
    }
    if ((step > 0.0f && position >= kCanvasScrollLimit) || (step < 0.0f && position <= -kCanvasScrollLimit))
        return false;
    position += step;
    return true;
}

} // namespace

int32_t CMfcglViewCommands::OnCanvasScroll(CMfcglView& view, bool across, int32_t code, int32_t position)
{
    CMfcglView::Data& state = *view.m_state;
    float& scroll = across ? state.scrollAcross : state.scrollUp;
    // Across the bar stands at minus the position; up and down at it.
    const float barSign = across ? -1.0f : 1.0f;
    const auto barOf = [barSign](float value) {
        return static_cast<int32_t>(barSign * value / kCanvasScrollLimit * static_cast<float>(kCanvasScrollRange));
    };
    orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
    // Nothing scrolls while the buffer plays, nor while an automation client
    // runs the program (its operator's input is suspended until it lets go).
    const orvia::IAutomationRunMode* runMode = orvia::Service<orvia::IAutomationRunMode>();
    if ((buffer && buffer->IsPlaying()) || (runMode && runMode->IsUnderAutomationClient()))
        return barOf(scroll);
    const float before = scroll;
    int32_t bar = 0;
    if (code == kCanvasScrollThumbPosition || code == kCanvasScrollThumbTrack) {
        scroll = barSign * static_cast<float>(position) * kCanvasScrollLimit / static_cast<float>(kCanvasScrollRange);
        bar = position;
    } else if (CanvasScrollStep(across, code, scroll)) {
        bar = barOf(scroll);
    } else {
        return barOf(scroll);
    }
    const float change = scroll - before;
    (across ? state.scrollAccumAcross : state.scrollAccumUp) += change;
    if (buffer) {
        orvia::CViewAngle& angle = buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle()));
        const std::array<float, 2> pan = angle.GetPan();
        angle.SetPan(across ? pan[0] + change : pan[0], across ? pan[1] : pan[1] + change);
    }
    if (QScrollBar* widget = across ? state.canvasScrollAcross : state.canvasScrollUp)
        widget->setSliderPosition(bar);
    RefreshResetViewButton(view);
    state.InvalidateWhole();
    return bar;
}

std::array<QScrollBar*, 2> CMfcglViewCommands::CanvasScrollBars(CMfcglView& view)
{
    CMfcglView::Data& state = *view.m_state;
    for (const bool across : {true, false}) {
        QScrollBar*& widget = across ? state.canvasScrollAcross : state.canvasScrollUp;
        if (widget)
            continue;
        widget = new QScrollBar(across ? Qt::Horizontal : Qt::Vertical, &view);
        widget->setObjectName(across ? QStringLiteral("canvasScrollAcross") : QStringLiteral("canvasScrollUp"));
        widget->setRange(-kCanvasScrollRange, kCanvasScrollRange);
        widget->setSingleStep(1);
        widget->setValue(0);
        widget->hide();
        // The bar's own step is replaced by the view's: its answer is where
        // the thumb goes.
        QScrollBar* bar = widget;
        QObject::connect(widget, &QAbstractSlider::actionTriggered, widget, [&view, bar, across](int action) {
            const int32_t code = CanvasScrollCodeOf(action);
            if (code < 0)
                return;
            bar->setSliderPosition(OnCanvasScroll(view, across, code, bar->sliderPosition()));
        });
    }
    return {state.canvasScrollAcross, state.canvasScrollUp};
}

void CMfcglViewCommands::ResetView(CMfcglView& view)
{
    CMfcglView::Data& state = *view.m_state;
    state.scrollAcross = 0.0f;
    state.scrollUp = 0.0f;
    state.scrollAccumAcross = 0.0;
    state.scrollAccumUp = 0.0;
    for (QScrollBar* widget : {state.canvasScrollAcross, state.canvasScrollUp}) {
        if (widget)
            widget->setValue(0);
    }
    if (orvia::CFrameBuffer* buffer = view.GetFrameBuffer(); buffer && !buffer->IsPlaying()) {
        // The matrices are read back on the view's context.
        CGL* gl = view.EnsureContextCurrent() ? GL(ContextTypeCurrent) : nullptr;
        buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle())).Reset(false, gl);
        view.ReleaseContext(false);
        state.splitX = 0.5;
        state.splitY = 0.5;
    }
    view.LayoutViewAngles();
    RefreshResetViewButton(view);
}

bool CMfcglViewCommands::IsViewAtReset(const CMfcglView& view)
{
    const CMfcglView::Data& state = *view.m_state;
    if (state.scrollAcross != 0.0f || state.scrollUp != 0.0f || state.splitX != 0.5 || state.splitY != 0.5)
        return false;
    orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
    if (!buffer)
        return true;
    const orvia::CViewAngle& angle = buffer->GetViewAngle(static_cast<int32_t>(buffer->GetCurrentViewAngle()));
    const std::array<float, 2> pan = angle.GetPan();
    const std::array<double, 3> turn = angle.GetUserRotation();
    return pan[0] == 0.0f && pan[1] == 0.0f && turn[0] == 0.0 && turn[1] == 0.0 && turn[2] == 0.0;
}

void CMfcglViewCommands::OnUpdateResetView(CMfcglView& view, orvia::cmd::CommandState& state)
{
    state.enabled = !IsViewAtReset(view);
}

void CMfcglViewCommands::RefreshResetViewButton(CMfcglView& view)
{
    if (orvia::views::ICanvasFrame* frame = view.m_state->canvasFrame; frame && view.GetFrameBuffer())
        frame->SetResetViewEnabled(!IsViewAtReset(view));
}

void CMfcglViewCommands::OnMiddleButtonDown(CMfcglView& view, const QPoint& point)
{
    orvia::CFrameBuffer* buffer = view.GetFrameBuffer();
    // The projection runs on the view's context.
    if (buffer && view.EnsureContextCurrent() && GL(ContextTypeCurrent)) {
        const auto index = static_cast<int32_t>(buffer->GetCurrentViewAngle());
        const orvia::CViewAngle& angle = buffer->GetViewAngle(index);
        int32_t viewport[4] = {0, 0, 0, 0};
        angle.GetViewport(viewport);
        CMfcglView::ProjectedPoint origin;
        origin.z = kCanvasPivotDepthZ;
        if (index < static_cast<int32_t>(view.m_state->viewAnglePivots.size()) &&
            CMfcglView::ProjectPoint(true, origin, viewport, angle.GetModelView().data(),
                                     angle.GetProjection().data(), false)) {
            CMfcglView::ProjectedPoint pressed;
            pressed.windowX = point.x();
            pressed.windowY = point.y();
            pressed.depth = origin.depth;
            if (CMfcglView::ProjectPoint(false, pressed, viewport, angle.GetModelView().data(),
                                         angle.GetProjection().data(), false) &&
                std::isfinite(pressed.x) && std::isfinite(pressed.y))
                view.m_state->viewAnglePivots[static_cast<size_t>(index)] = {static_cast<float>(pressed.x),
                                                                             static_cast<float>(pressed.y)};
        }
        view.ReleaseContext(false);
    }
    SelectViewAtPoint(view, point.x(), point.y());
}
