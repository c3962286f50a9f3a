#include "app/ClockTimerKeyFilter.h"

#include "app/TransitionHotKeyFilter.h"
#include "mainframe/MainFrame.h"

#include <QEvent>
#include <QKeyEvent>

namespace orvia {

bool CClockTimerKeyFilter::HandleKeyPress(const QKeyEvent& event)
{
    if (event.isAutoRepeat())
        return false;
    switch (event.key()) {
    case Qt::Key_Shift:
        m_shift = true;
        return false;
    case Qt::Key_Control:
        m_ctrl = true;
        return false;
    case Qt::Key_Alt:
        m_alt = true;
        return false;
    default:
        break;
    }
    const Qt::KeyboardModifiers held = event.modifiers();
    const bool shift = m_shift || (held & Qt::ShiftModifier) != 0;
    const bool ctrl = m_ctrl || (held & Qt::ControlModifier) != 0;
    const bool alt = m_alt || (held & Qt::AltModifier) != 0;
    m_shift = m_ctrl = m_alt = false;
    const uint16_t scanCode = CTransitionHotKeyFilter::ScanCodeOf(event);
    return scanCode != 0 && m_frame.OnClockTimerKey(scanCode, ctrl, alt, shift);
}

bool CClockTimerKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    // A press reaches the application's filters for every widget it passes
    // through; only widgets count.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()
        && HandleKeyPress(static_cast<const QKeyEvent&>(*event))) {
        ++m_taken;
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvia
