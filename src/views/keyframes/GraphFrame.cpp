#include "views/keyframes/GraphFrame.h"

#include "document/CurrentTime.h"
#include "document/TimelineDoc.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "views/keyframes/GraphView.h"
#include "views/keyframes/VerticalAxis.h"
#include "views/keyframes/VerticalAxisGrid.h"
#include "views/timeline/TimeSlider.h"
#include "views/timeline/TimelineBar.h"

#include <QGridLayout>
#include <QTimer>

namespace orvia::keyframes {

CGraphFrame::CGraphFrame(CTimelineDoc& document, QWidget* parent) : QWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("KeyframeGraphFrame"));
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_axis = new CVerticalAxis(this);
    m_view = new CGraphView(document, this);
    m_bar = new timeline::CTimelineBar(document, this);
    m_bar->HideTransitionControls();
    layout->addWidget(m_axis, 0, 0);
    layout->addWidget(m_view, 0, 1);
    layout->addWidget(m_bar, 1, 0, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setRowStretch(0, 1);

    timeline::CTimeSlider& slider = m_bar->Slider();
    timeline::CTimeSlider::Host host;
    host.setCurrentFrame = [this](int32_t frame, bool dragging) {
        if (CCurrentTime* time = Service<CCurrentTime>())
            time->SetAnimationLength(this, frame, dragging, nullptr);
        m_view->OnFrameChanged(frame);
    };
    host.currentFrame = [] {
        const CCurrentTime* time = Service<CCurrentTime>();
        return time ? time->GetCurrentFrame() : 0;
    };
    host.maxEndFrame = [this] {
        CSceneGraph* scene = m_document.GetCurrentScene();
        return scene ? scene->GetMaxEndFrame() : 0;
    };
    host.rangeChanged = [this] { m_view->UpdateLayout(); };
    slider.SetHost(std::move(host));
    m_axis->SetPageHandler([this](int action) { m_view->OnAxisScroll(action); });
    m_axis->Grid().SetUnits(0, 100, 1);

    int32_t current = 0;
    float rate = CCurrentTime::kDefaultFramesPerSecond;
    if (CCurrentTime* time = Service<CCurrentTime>()) {
        time->AddViewTimer(this, &current, &rate);
        m_registered = true;
    }
    slider.SetFrameRate(rate);
    slider.SetPosition(current);
    m_lastFrame = current;
    setWindowTitle(FrameTitle());
    RecalcLayout();
}

CGraphFrame::~CGraphFrame()
{
    m_alive = false;
    if (m_registered) {
        if (CCurrentTime* time = Service<CCurrentTime>())
            time->RemoveViewTimer(this);
    }
}

QString CGraphFrame::FrameTitle() const
{
    const int32_t number = m_document.GetFrameBufferNumber();
    return number > 0 ? QStringLiteral("FB%1 KF Graph").arg(number) : QStringLiteral(" KF Graph");
}

void CGraphFrame::OnInitialUpdate()
{
    RecalcLayout();
    m_view->OnInitialUpdate();
}

void CGraphFrame::RecalcLayout()
{
    const int offset = m_axis->width();
    m_bar->LayoutControls(offset, width());
    m_view->SetControls(&m_axis->Grid(), &m_bar->Slider());
    m_axis->LayoutControls(0, m_axis->height());
}

void CGraphFrame::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RecalcLayout();
}

void CGraphFrame::SetCurrentFrame(bool tracking, int32_t frame)
{
    (void)tracking;
    if (!m_alive || frame == m_lastFrame)
        return;
    m_lastFrame = frame;
    m_view->OnFrameChanged(frame);
}

void CGraphFrame::PostCurrentFrame(bool tracking, int32_t frame)
{
    QTimer::singleShot(0, this, [this, tracking, frame] { SetCurrentFrame(tracking, frame); });
}

void CGraphFrame::SetFrameRate(float framesPerSecond)
{
    if (m_alive)
        m_bar->Slider().SetFrameRate(framesPerSecond);
}

} // namespace orvia::keyframes
