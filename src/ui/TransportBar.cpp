#include "ui/TransportBar.h"

#include "document/CurrentTime.h"
#include "document/commands/CommandIds.h"
#include "document/commands/CommandRecording.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "ui/ModifyAnimLengthDlg.h"
#include "ui/controls/TimeCode.h"
#include "views/MfcglView.h"

#include <QAction>
#include <QMenu>
#include <QMetaObject>
#include <QPointer>

#include <algorithm>
#include <array>

namespace {

struct TransportBarStep
{
    uint32_t command;
    int32_t frames; // 0: one second of frames
    bool forward;
};

constexpr std::array<TransportBarStep, 4> kTransportBarSteps = {{
    {orvia::cmd::ID_NEXT_FRAME, 1, true},
    {orvia::cmd::ID_PREVIOUS_FRAME, 1, false},
    {orvia::cmd::ID_FAST_FORWARD, 0, true},
    {orvia::cmd::ID_FAST_REVERSE, 0, false},
}};

const TransportBarStep* FindTransportBarStep(uint32_t command)
{
    for (const TransportBarStep& step : kTransportBarSteps) {
        if (step.command == command)
            return &step;
    }
    return nullptr;
}

// The output's rate when the program has no time yet.
constexpr float kTransportBarDefaultRate = 30.0f;

} // namespace

CTransportBar::CTransportBar(CMfcglView* view, QWidget* parent)
    : QToolBar(QStringLiteral("Transport Control"), parent), m_view(view)
{
    setObjectName(QStringLiteral("childBar%1").arg(orvia::cmd::ID_VIEW_TRANSPORT_BAR));
    setProperty("barId", orvia::cmd::ID_VIEW_TRANSPORT_BAR);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    AddButton(orvia::cmd::ID_GO_TO_BEGINNING, "Beginning");
    AddButton(orvia::cmd::ID_PREVIOUS_FRAME, "Previous frame");
    AddButton(orvia::cmd::ID_FAST_REVERSE, "Fast reverse");
    AddButton(orvia::cmd::ID_PLAY_ANIMATION, "Play");
    AddButton(orvia::cmd::ID_STOP_ANIMATION, "Stop");
    AddButton(orvia::cmd::ID_FAST_FORWARD, "Fast forward");
    AddButton(orvia::cmd::ID_NEXT_FRAME, "Next frame");
    AddButton(orvia::cmd::ID_GO_TO_END, "Go to end");
    Button(orvia::cmd::ID_PLAY_ANIMATION)->setCheckable(true);
    m_timeCode = new orvia::ui::CTimeCode(this);
    m_timeCode->setObjectName(QStringLiteral("timeCode"));
    m_timeCode->setProperty("controlId", kTimeCodeControlId);
    m_timeCode->setReadOnly(true);
    addWidget(m_timeCode);
    m_counterMenu = new QMenu(this);
    QAction* modifyLength = m_counterMenu->addAction(QStringLiteral("Modify Animation &Length..."));
    modifyLength->setData(orvia::cmd::ID_MODIFY_ANIMATION_LENGTH);
    connect(modifyLength, &QAction::triggered, this, [this] { ModifyAnimationLength(); });
    m_timeCode->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_timeCode, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_counterMenu->popup(m_timeCode->mapToGlobal(at)); });
    float rate = kTransportBarDefaultRate;
    if (CCurrentTime* time = orvia::Service<CCurrentTime>()) {
        time->AddViewTimer(this, nullptr, &rate);
        m_inTimeViews = true;
    }
    SetFrameRate(rate > 0.0f ? rate : kTransportBarDefaultRate);
    SetImageSet(kImagesStill);
    orvia::InstallService<orvia::ITransportBar>(this);
}

CTransportBar::~CTransportBar()
{
    if (CCurrentTime* time = orvia::Service<CCurrentTime>(); time && m_inTimeViews)
        time->RemoveViewTimer(this);
    if (orvia::Service<orvia::ITransportBar>() == this)
        orvia::InstallService<orvia::ITransportBar>(nullptr);
}

void CTransportBar::ModifyAnimationLength()
{
    CModifyAnimLengthDlg dialog(m_view ? m_view->GetCurrentScene() : nullptr, GetFrameRate(), this);
    const bool ok = m_modifyLengthAnswer ? m_modifyLengthAnswer(dialog) : dialog.exec() == QDialog::Accepted;
    if (m_modifyLengthAnswer && ok)
        dialog.accept();
    if (ok && m_view)
        m_view->update();
}

void CTransportBar::AddButton(uint32_t command, const char* text)
{
    QAction* action = addAction(QString::fromLatin1(text));
    action->setData(command);
    connect(action, &QAction::triggered, this, [this, command] { OnButton(command); });
}

QAction* CTransportBar::Button(uint32_t command) const
{
    for (QAction* action : actions()) {
        if (action->data().isValid() && action->data().toUInt() == command)
            return action;
    }
    return nullptr;
}

void CTransportBar::OnButton(uint32_t command)
{
    if (Step(command))
        return;
    if (command == orvia::cmd::ID_GO_TO_BEGINNING) {
        GoToStart();
        orvia::cmd::RecordCommand(command);
        return;
    }
    if (m_view)
        m_view->OnCommand(command);
}

void CTransportBar::SetImageSet(int32_t set)
{
    if (set == m_imageSet)
        return;
    m_imageSet = set;
    const bool playing = set == kImagesPlaying;
    // While the scene plays only Stop (and Play, to show it) stay live.
    for (QAction* action : actions()) {
        const uint32_t command = action->data().isValid() ? action->data().toUInt() : 0;
        if (command != 0 && command != orvia::cmd::ID_STOP_ANIMATION && command != orvia::cmd::ID_PLAY_ANIMATION)
            action->setEnabled(!playing);
    }
    Button(orvia::cmd::ID_PLAY_ANIMATION)->setChecked(playing);
    update();
}

void CTransportBar::SetFrame(int32_t frame)
{
    m_timeCode->SetFrames(frame);
}

int32_t CTransportBar::GetFrame() const
{
    return m_timeCode->GetFrames();
}

void CTransportBar::SetFrameRate(float framesPerSecond)
{
    m_timeCode->SetFrameRate(framesPerSecond);
}

float CTransportBar::GetFrameRate() const
{
    return m_timeCode->GetFrameRate();
}

void CTransportBar::GoToFrame(int32_t frame)
{
    SetFrame(frame);
    // The bar is the sender: the other time views follow, the bar shows it.
    if (CCurrentTime* time = orvia::Service<CCurrentTime>())
        time->SetAnimationLength(m_inTimeViews ? this : nullptr, frame, false, nullptr);
}

void CTransportBar::GoToStart()
{
    GoToFrame(0);
}

void CTransportBar::GoToEnd()
{
    const CSceneGraph* scene = m_view ? m_view->GetCurrentScene() : nullptr;
    GoToFrame(scene ? scene->GetMaxEndFrame() : 0);
}

bool CTransportBar::IsStep(uint32_t command)
{
    return FindTransportBarStep(command) != nullptr;
}

bool CTransportBar::Step(uint32_t command)
{
    const TransportBarStep* step = FindTransportBarStep(command);
    if (!step)
        return false;
    if (CCurrentTime* time = orvia::Service<CCurrentTime>()) {
        // One second of frames: the rate plus a half, cut to a whole number.
        const int32_t second = static_cast<int32_t>(time->GetFramesPerSecond() + 0.5f);
        const int32_t frames = step->frames != 0 ? step->frames : second;
        const int32_t frame = time->GetCurrentFrame() + (step->forward ? frames : -frames);
        GoToFrame(std::max(frame, 0));
    }
    orvia::cmd::RecordCommand(command);
    return true;
}

void CTransportBar::SetCurrentFrame(bool tracking, int32_t frame)
{
    (void)tracking;
    SetFrame(frame);
}

void CTransportBar::PostCurrentFrame(bool tracking, int32_t frame)
{
    (void)tracking;
    PostFrame(frame);
}

void CTransportBar::mousePressEvent(QMouseEvent* event)
{
    m_clicked = true;
    QToolBar::mousePressEvent(event);
    repaint();
}

void CTransportBar::moveEvent(QMoveEvent* event)
{
    QToolBar::moveEvent(event);
    if (m_clicked && m_view)
        m_view->Invalidate();
    m_clicked = false;
}

void CTransportBar::PostFrame(int32_t frame)
{
    QPointer<CTransportBar> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, frame] {
            if (self)
                self->SetFrame(frame);
        },
        Qt::QueuedConnection);
}
