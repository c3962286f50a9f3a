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
    if (m_modifiers.Latch(event))
        return false;
    if (IsModifier(event.key()))
        return false;
    const CKeyModifierLatch::Held held = m_modifiers.Take(event);
    CTransitionHotKeys::Key key;
    key.down = true;
    key.scanCode = ScanCodeOf(event);
    key.shift = held.shift;
    key.ctrl = held.ctrl;
    key.alt = held.alt;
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
