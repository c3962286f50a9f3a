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
    if (m_modifiers.Latch(event))
        return false;
    const CKeyModifierLatch::Held held = m_modifiers.Take(event);
    const uint16_t scanCode = CTransitionHotKeyFilter::ScanCodeOf(event);
    return scanCode != 0 && m_frame.OnClockTimerKey(scanCode, held.ctrl, held.alt, held.shift);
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
