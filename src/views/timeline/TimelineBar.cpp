#include "views/timeline/TimelineBar.h"

#include "document/CurrentTime.h"
#include "platform/services/ServiceSlot.h"
#include "views/timeline/TransitionTabs.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace orvia::timeline {

namespace {
constexpr int kBarScrollHeight = 16;
constexpr int kBarTabsInset = 5;
constexpr int kBarSliderGap = 0;
} // namespace

CTimelineBar::CTimelineBar(CTimelineDoc& document, QWidget* parent) : QWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("Timeline Bar"));
    m_tabs = new CTransitionTabs(document, this);
    m_slider = new CTimeSlider(this);
    m_scroll = new QScrollBar(Qt::Horizontal, this);
    m_scroll->setFixedHeight(kBarScrollHeight);
    m_scroll->setRange(0, CTimeAxis::kInitialMaximum);
    connect(m_scroll, &QScrollBar::actionTriggered, this, [this](int action) { OnScroll(action); });
    setFixedHeight(m_tabs->height() + CTimeSlider::kHeight + kBarScrollHeight);
}

void CTimelineBar::HideTransitionControls()
{
    delete m_tabs;
    m_tabs = nullptr;
    setFixedHeight(CTimeSlider::kHeight + kBarScrollHeight);
    LayoutControls(0, width());
}

bool CTimelineBar::RecreateTabList(CSceneGraph* scene)
{
    return m_tabs && m_tabs->RecreateTabList(scene);
}

void CTimelineBar::SelectAdjacentTab(bool backwards)
{
    if (m_tabs)
        m_tabs->SelectAdjacentTab(backwards);
}

void CTimelineBar::LayoutControls(int x, int width)
{
    const int scrollWidth = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int a = std::max(x, scrollWidth);
    int top = 0;
    if (m_tabs) {
        m_tabs->setGeometry(std::max(0, a - kBarTabsInset), 0, std::max(1, width - a + kBarTabsInset), m_tabs->height());
        top = m_tabs->height();
    }
    m_slider->setGeometry(a, top, std::max(1, width - a), CTimeSlider::kHeight);
    top += CTimeSlider::kHeight + kBarSliderGap;
    m_scroll->setGeometry(0, top, std::max(1, width), kBarScrollHeight);
}

// The scroll bar steps the current frame: a line is two pixels' worth of
// frames, a page a second of lines; Ctrl turns lines into pages.
void CTimelineBar::OnScroll(int action)
{
    const double step = std::max(1.0, 2.0 / m_slider->Axis().PixelsPerFrame());
    const bool pages = QApplication::keyboardModifiers() & Qt::ControlModifier;
    const double page = (m_slider->Axis().FrameRate() + 0.5) * step;
    CCurrentTime* time = Service<CCurrentTime>();
    if (time)
        m_lastPosition = time->GetCurrentFrame();
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        m_lastPosition -= static_cast<int32_t>(pages ? page : step);
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        m_lastPosition += static_cast<int32_t>(pages ? page : step);
        break;
    case QAbstractSlider::SliderPageStepSub:
        m_lastPosition -= static_cast<int32_t>(page);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        m_lastPosition += static_cast<int32_t>(page);
        break;
    case QAbstractSlider::SliderMove:
        m_lastPosition = m_scroll->sliderPosition();
        break;
    case QAbstractSlider::SliderToMinimum:
        m_lastPosition = 0;
        break;
    case QAbstractSlider::SliderToMaximum:
        m_lastPosition = m_slider->Axis().Max();
        break;
    default:
        return;
    }
    m_lastPosition = std::max(m_lastPosition, 0);
    if (m_scroll->maximum() < m_lastPosition)
        m_scroll->setMaximum(m_lastPosition);
    if (time)
        time->SetAnimationLength(nullptr, m_lastPosition, false, nullptr);
}

} // namespace orvia::timeline
