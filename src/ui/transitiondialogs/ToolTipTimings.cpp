#include "ui/transitiondialogs/ToolTipTimings.h"

#include <QEvent>
#include <QHelpEvent>
#include <QRect>
#include <QToolTip>

namespace orvia::ui {

CToolTipTimings::CToolTipTimings(QObject* parent) : QObject(parent)
{
    m_initial.setSingleShot(true);
    // A coarse timer may fire up to 5 % early; the delay is the operator's.
    m_initial.setTimerType(Qt::PreciseTimer);
    connect(&m_initial, &QTimer::timeout, this, [this] { ShowPending(); });
}

void CToolTipTimings::Watch(QWidget* control)
{
    if (control)
        control->installEventFilter(this);
}

bool CToolTipTimings::eventFilter(QObject* watched, QEvent* event)
{
    auto* control = qobject_cast<QWidget*>(watched);
    if (!control)
        return false;
    switch (event->type()) {
    case QEvent::ToolTip: {
        m_pending = control;
        m_pendingAt = static_cast<QHelpEvent*>(event)->globalPos();
        // Another of these tips still shows: the next one follows at once.
        if (m_shown && QToolTip::isVisible())
            ShowPending();
        else
            m_initial.start(kInitialMs);
        return true;
    }
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Hide: Cancel(control); return false;
    default: return false;
    }
}

void CToolTipTimings::ShowPending()
{
    m_initial.stop();
    if (!m_pending || m_pending->toolTip().isEmpty() || !m_pending->isVisible())
        return;
    m_shown = m_pending;
    QToolTip::showText(m_pendingAt, m_pending->toolTip(), m_pending, QRect(), kAutoPopMs);
}

void CToolTipTimings::Cancel(QObject* control)
{
    if (control == m_pending) {
        m_initial.stop();
        m_pending = nullptr;
    }
    if (control == m_shown) {
        QToolTip::hideText();
        m_shown = nullptr;
    }
}

} // namespace orvia::ui
