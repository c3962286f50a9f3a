#include "app/KeyModifierLatch.h"

#include <QKeyEvent>

namespace orvia {

bool CKeyModifierLatch::Latch(const QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Shift:
        m_latched.shift = true;
        return true;
    case Qt::Key_Control:
        m_latched.ctrl = true;
        return true;
    case Qt::Key_Alt:
        m_latched.alt = true;
        return true;
    default:
        return false;
    }
}

CKeyModifierLatch::Held CKeyModifierLatch::Take(const QKeyEvent& event)
{
    const Qt::KeyboardModifiers carried = event.modifiers();
    Held held;
    held.shift = m_latched.shift || (carried & Qt::ShiftModifier) != 0;
    held.ctrl = m_latched.ctrl || (carried & Qt::ControlModifier) != 0;
    held.alt = m_latched.alt || (carried & Qt::AltModifier) != 0;
    m_latched = Held{};
    return held;
}

} // namespace orvia
