#include "playlist/timing/PlayListWaitDialog.h"

#include "platform/threads/ThreadEvent.h"
#include "ui/accel/KeyNames.h"

#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace orvia::playlist {

namespace {

constexpr int kEventWatchMs = 20;

} // namespace

CPlayListWaitDialog::CPlayListWaitDialog(QWidget* parent, std::shared_ptr<CPlayListWaitParams> params, Links links)
    : QDialog(parent), m_params(std::move(params)), m_links(std::move(links))
{
    setWindowTitle(QStringLiteral("Wait for Input"));
    m_text = new QLabel(m_params->DisplayText(), this);
    (new QVBoxLayout(this))->addWidget(m_text);
    const int32_t period = WaitTimerPeriodMs(*m_params);
    if (period > 0) {
        m_timer = new QTimer(this);
        m_timer->setInterval(period);
        connect(m_timer, &QTimer::timeout, this, [this] { Tick(); });
        m_timer->start();
    }
    m_eventWatch = new QTimer(this);
    m_eventWatch->setInterval(kEventWatchMs);
    connect(m_eventWatch, &QTimer::timeout, this, [this] {
        if (m_params->event && m_params->event->IsSet())
            accept();
    });
    m_eventWatch->start();
}

CPlayListWaitDialog::~CPlayListWaitDialog() = default;

void CPlayListWaitDialog::Tick()
{
    switch (m_params->kind) {
    case WaitKind::Gpi:
        if (m_params->event && m_params->event->IsSet())
            Release();
        break;
    case WaitKind::TimeCode:
        if (!m_params->timeCode || (m_links.now && m_links.now().IsNotEarlierThan(*m_params->timeCode)))
            Release();
        break;
    case WaitKind::Delay:
        Release();
        break;
    case WaitKind::Key:
        m_timer->stop();
        break;
    }
}

void CPlayListWaitDialog::Release()
{
    if (m_params->event)
        m_params->event->Set();
    accept();
}

void CPlayListWaitDialog::TakeKey(int32_t virtualKey)
{
    const bool locked = m_links.modifyLocked && m_links.modifyLocked();
    switch (AnswerWaitKey(m_params->kind, virtualKey, locked)) {
    case WaitKeyAnswer::Release: Release(); break;
    case WaitKeyAnswer::Cancel: reject(); break;
    case WaitKeyAnswer::Ignore: break;
    }
}

void CPlayListWaitDialog::keyPressEvent(QKeyEvent* event)
{
    const int32_t key = event->key() == Qt::Key_Escape ? kWaitEscapeKey : static_cast<int32_t>(ui::VirtualKeyOfPress(*event));
    TakeKey(key);
}

void CPlayListWaitDialog::reject()
{
    if (m_links.cancelled)
        m_links.cancelled();
    QDialog::reject();
}

} // namespace orvia::playlist
