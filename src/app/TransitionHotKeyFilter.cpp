#include "app/TransitionHotKeyFilter.h"

#include "document/TimelineDoc.h"
#include "document/transformevents/TransitionHotKeys.h"
#include "output/FrameBufferManager.h"
#include "platform/services/ServiceSlot.h"
#include "ui/accel/ScanCodes.h"

#include <QEvent>
#include <QKeyEvent>

namespace orvia {

namespace {

bool IsModifier(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
}

} // namespace

uint16_t CTransitionHotKeyFilter::ScanCodeOfKey(int qtKey)
{
    return ui::ScanCodeOfKey(qtKey);
}

uint16_t CTransitionHotKeyFilter::ScanCodeOf(const QKeyEvent& event)
{
    return ui::ScanCodeOfPress(event);
}

bool CTransitionHotKeyFilter::HandleKeyPress(const QKeyEvent& event)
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
    if (IsModifier(event.key()))
        return false;
    const Qt::KeyboardModifiers held = event.modifiers();
    CTransitionHotKeys::Key key;
    key.down = true;
    key.scanCode = ScanCodeOf(event);
    key.shift = m_shift || (held & Qt::ShiftModifier) != 0;
    key.ctrl = m_ctrl || (held & Qt::ControlModifier) != 0;
    key.alt = m_alt || (held & Qt::AltModifier) != 0;
    m_shift = m_ctrl = m_alt = false;
    CTimelineDoc* document = Service<CTimelineDoc>();
    IFrameBufferManager* channels = document ? document->GetFrameBufferMgr() : nullptr;
    if (!channels || key.scanCode == 0)
        return false;
    return CTransitionHotKeys(*channels).OnKey(key);
}

bool CTransitionHotKeyFilter::eventFilter(QObject* watched, QEvent* event)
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
