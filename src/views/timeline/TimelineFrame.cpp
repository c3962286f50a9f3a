#include "views/timeline/TimelineFrame.h"

#include "document/CanvasHints.h"
#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "platform/messaging/MessagePayload.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "views/ports/TimelinePlacement.h"
#include "views/timeline/TimelineBar.h"
#include "views/timeline/TimelineView.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace orvia::timeline {

CTimelineFrame::CTimelineFrame(CTimelineDoc& document, QWidget* parent)
    : QWidget(parent), m_document(document),
      m_receiver([this](uint32_t message, uintptr_t wParam, intptr_t lParam, std::unique_ptr<MessagePayload> p) {
          return OnMessage(message, wParam, lParam, std::move(p));
      })
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new CTimelineBar(document, this);
    m_view = new CTimelineView(document, *this, this);
    layout->addWidget(m_bar);
    layout->addWidget(m_view, 1);
    CTimeSlider::Host host;
    host.setCurrentFrame = [this](int32_t frame, bool dragging) { SetApplicationFrame(frame, dragging); };
    host.currentFrame = [] {
        const CCurrentTime* time = Service<CCurrentTime>();
        return time ? time->GetCurrentFrame() : 0;
    };
    host.maxEndFrame = [this] {
        CSceneGraph* scene = m_document.GetCurrentScene();
        return scene ? scene->GetMaxEndFrame() : 0;
    };
    host.rangeChanged = [this] {
        const CCurrentTime* time = Service<CCurrentTime>();
        SetCurrentFrameMessage(false, time ? time->GetCurrentFrame() : m_bar->Slider().Axis().Position());
    };
    m_bar->Slider().SetHost(std::move(host));
    m_bar->Slider().Axis().SetRange(0, kInitialRangeMaximum);
    int32_t current = 0;
    float rate = CCurrentTime::kDefaultFramesPerSecond;
    if (CCurrentTime* time = Service<CCurrentTime>()) {
        time->AddViewTimer(this, &current, &rate);
        m_registered = true;
    }
    m_bar->Slider().SetFrameRate(rate);
    SetCurrentFrameMessage(false, current);
    setWindowTitle(TitleText());
}

CTimelineFrame::~CTimelineFrame()
{
    m_alive = false;
    m_receiver.Detach();
    if (m_registered) {
        if (CCurrentTime* time = Service<CCurrentTime>())
            time->RemoveViewTimer(this);
    }
}

QString CTimelineFrame::TitleText() const
{
    const int32_t number = m_document.GetFrameBufferNumber();
    return number > 0 ? QStringLiteral("FB%1 Timeline").arg(number) : QStringLiteral("Timeline");
}

void CTimelineFrame::OnInitialUpdate()
{
    m_view->OnInitialUpdate();
    m_bar->RecreateTabList(nullptr);
    if (QWidget* frame = parentWidget())
        frame->installEventFilter(this);
    views::ITimelinePlacement* placement = Service<views::ITimelinePlacement>();
    if (placement && placement->PlaceTimelineFrame(*this))
        return;
    // Without a main window: the bottom left of the work area, the size kept.
    QWidget* window = parentWidget() ? parentWidget() : this;
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        window->move(area.left(), area.bottom() - window->frameGeometry().height());
    }
}

void CTimelineFrame::SetApplicationFrame(int32_t frame, bool dragging)
{
    if (CCurrentTime* time = Service<CCurrentTime>())
        time->SetAnimationLength(this, frame, dragging, nullptr);
    SetCurrentFrameMessage(false, frame);
}

void CTimelineFrame::SetCurrentFrame(bool tracking, int32_t frame)
{
    (void)tracking;
    SetCurrentFrameMessage(false, frame);
}

void CTimelineFrame::PostCurrentFrame(bool tracking, int32_t frame)
{
    QTimer::singleShot(0, this, [this, tracking, frame] { SetCurrentFrame(tracking, frame); });
}

void CTimelineFrame::SetFrameRate(float framesPerSecond)
{
    if (m_alive)
        m_bar->Slider().SetFrameRate(framesPerSecond);
}

int CTimelineFrame::SliderOffset() const
{
    return m_bar->Slider().mapTo(this, QPoint(0, 0)).x();
}

int32_t CTimelineFrame::FrameToX(int32_t frame) const
{
    if (!m_alive)
        return 0;
    const int32_t x = m_bar->Slider().Axis().FrameToPixel(frame);
    return x < 0 ? -1 : x + SliderOffset();
}

int32_t CTimelineFrame::XToFrame(int32_t x) const
{
    if (!m_alive)
        return 0;
    return m_bar->Slider().Axis().PixelToFrame(x - SliderOffset());
}

bool CTimelineFrame::GetRange(int32_t* min, int32_t* max) const
{
    if (!m_alive)
        return false;
    if (min)
        *min = m_bar->Slider().Axis().Min();
    if (max)
        *max = m_bar->Slider().Axis().Max();
    return true;
}

QString CTimelineFrame::TimeCode(int32_t frame) const
{
    return QString::fromStdString(m_bar->Slider().Axis().TimeCodeText(std::max(frame, 0)));
}

intptr_t CTimelineFrame::SetCurrentFrameMessage(bool sliderOnly, int32_t frame)
{
    if (!m_alive)
        return 0;
    CTimeSlider& slider = m_bar->Slider();
    if (slider.Axis().Position() != frame)
        slider.SetPosition(frame);
    if (sliderOnly)
        return 1;
    m_currentX = FrameToX(frame);
    CheckRange();
    update();
    return 1;
}

// A scrolled or zoomed range moves every bar.
void CTimelineFrame::CheckRange()
{
    const CTimeAxis& axis = m_bar->Slider().Axis();
    if (axis.Min() == m_lastMin && axis.Max() == m_lastMax) {
        if (m_view)
            m_view->viewport()->update();
        return;
    }
    m_lastMin = axis.Min();
    m_lastMax = axis.Max();
    m_document.UpdateAllViews(nullptr, hint::kKeysChanged, nullptr);
    m_bar->Slider().update();
}

void CTimelineFrame::RecalcLayout()
{
    if (m_bar)
        m_bar->LayoutControls(0, width());
}

void CTimelineFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RecalcLayout();
}

// The scene tree keeps beside the timeline while the operator moves it.
bool CTimelineFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Move) {
        views::ITimelinePlacement* placement = Service<views::ITimelinePlacement>();
        const QWidget* frame = parentWidget();
        if (placement && placement->IsSceneTreeBesideTimeline() && !frame->isMinimized() && !frame->isMaximized())
            placement->KeepSceneTreeBeside(*this);
    }
    return QWidget::eventFilter(watched, event);
}

intptr_t CTimelineFrame::OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam,
                                   std::unique_ptr<MessagePayload> payload)
{
    if (!m_alive)
        return 0;
    switch (message) {
    case msg::UWM_TLM_GETRANGE:
        return GetRange(reinterpret_cast<int32_t*>(wParam), reinterpret_cast<int32_t*>(lParam)) ? 1 : 0;
    case msg::UWM_TLM_GETCURRENTX:
        return m_currentX;
    case msg::UWM_SET_CURRENT_FRAME:
        return SetCurrentFrameMessage(wParam != 0, static_cast<int32_t>(lParam));
    case msg::UWM_TLM_SELECTBAR:
        return 1;
    case msg::UWM_TLM_FRAMETOX:
        return FrameToX(static_cast<int32_t>(wParam));
    case msg::UWM_TLM_XTOFRAME:
        return XToFrame(static_cast<int32_t>(wParam));
    case msg::UWM_ANNOUNCE_FRAME_RATE:
        if (const auto* rate = PayloadValue<float>(payload.get()))
            SetFrameRate(*rate);
        return 1;
    case msg::UWM_TLM_SETFINEZOOM:
        // Cleared whatever the slider reports, so that picks and bar drags
        // stay possible at every zoom.
        m_fineZoom = false;
        return 1;
    case msg::UWM_TLM_GETFINEZOOM:
        return m_fineZoom ? 1 : 0;
    default:
        return 0;
    }
}

} // namespace orvia::timeline
