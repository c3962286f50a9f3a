// The editing scroll bars of the text windows made in the canvas view: one
// scroll-bar widget per bar, placed and set as the bar says; the user's
// scroll actions go back to the bar with the system's scroll codes.

#include "views/MfcglView.h"
#include "views/MfcglViewPrivate.h"

#include "text/window/GDIScroll.h"

#include <QScrollBar>
#include <QSignalBlocker>

namespace {

// The system's scroll codes.
constexpr int32_t kLineUp = 0;
constexpr int32_t kLineDown = 1;
constexpr int32_t kPageUp = 2;
constexpr int32_t kPageDown = 3;
constexpr int32_t kThumbTrack = 5;
constexpr int32_t kTop = 6;
constexpr int32_t kBottom = 7;

int32_t ScrollCode(int action)
{
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        return kLineUp;
    case QAbstractSlider::SliderSingleStepAdd:
        return kLineDown;
    case QAbstractSlider::SliderPageStepSub:
        return kPageUp;
    case QAbstractSlider::SliderPageStepAdd:
        return kPageDown;
    case QAbstractSlider::SliderToMinimum:
        return kTop;
    case QAbstractSlider::SliderToMaximum:
        return kBottom;
    default:
        return kThumbTrack;
    }
}

} // namespace

void CMfcglView::UpdateScrollBar(CGDIScroll& bar)
{
    QScrollBar*& widget = m_state->scrollBars[&bar];
    if (!widget) {
        widget = new QScrollBar(bar.IsVertical() ? Qt::Vertical : Qt::Horizontal, this);
        // Over the bar, and while a button presses it, the standard arrow
        // shows, whatever tool cursor the view has.
        widget->setCursor(Qt::ArrowCursor);
        CGDIScroll* target = &bar;
        connect(widget, &QAbstractSlider::actionTriggered, widget, [this, target, widget](int action) {
            if (m_state->scrollBars.count(target) == 0 || action == QAbstractSlider::SliderNoAction)
                return;
            const int32_t code = ScrollCode(action);
            const int32_t position = widget->sliderPosition();
            if (target->IsVertical())
                target->VScroll(code, position);
            else
                target->HScroll(code, position);
        });
    }
    const QSignalBlocker quiet(widget);
    const orvia::engine2d::Rect32& place = bar.GetRect();
    widget->setGeometry(place.left, place.top, place.Width(), place.Height());
    widget->setRange(bar.GetScrollMin(), bar.GetScrollMax());
    widget->setValue(bar.GetScrollPos());
    widget->setSingleStep(bar.GetLineStep() > 0 ? bar.GetLineStep() : 1);
    widget->setPageStep(bar.GetPageStep() > 0 ? bar.GetPageStep() : 1);
    widget->setVisible(bar.IsVisible() && ScrollBarsEnabled());
}

void CMfcglView::RemoveScrollBar(CGDIScroll& bar)
{
    const auto found = m_state->scrollBars.find(&bar);
    if (found == m_state->scrollBars.end())
        return;
    QScrollBar* widget = found->second;
    m_state->scrollBars.erase(found);
    delete widget;
}

// The scroll-bar widget shown for a bar (null: none).
QScrollBar* CMfcglView::ScrollBarFor(const CGDIScroll& bar) const
{
    const auto found = m_state->scrollBars.find(const_cast<CGDIScroll*>(&bar));
    return found == m_state->scrollBars.end() ? nullptr : found->second;
}

void CMfcglView::Data::DetachScrollBars()
{
    for (auto& [bar, widget] : scrollBars) {
        bar->Detach();
        delete widget;
    }
    scrollBars.clear();
}
