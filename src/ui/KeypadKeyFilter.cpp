#include "ui/KeypadKeyFilter.h"

#include "mainframe/MainFrame.h"

#include <QEvent>
#include <QKeyEvent>

namespace orvia {

int32_t CKeypadKeyFilter::VirtualKeyOf(const QKeyEvent& event, bool* extended)
{
    const bool keypad = (event.modifiers() & Qt::KeypadModifier) != 0;
    *extended = false;
    const int key = event.key();
    if (key == Qt::Key_Enter || key == Qt::Key_Return) {
        *extended = keypad || key == Qt::Key_Enter;
        return CMainFrame::kKeyReturn;
    }
    if (!keypad)
        return 0;
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return CMainFrame::kKeyNumpad0 + (key - Qt::Key_0);
    if (key == Qt::Key_Minus)
        return CMainFrame::kKeySubtract;
    if (key == Qt::Key_Period || key == Qt::Key_Comma)
        return CMainFrame::kKeyDecimal;
    return 0;
}

void CKeypadKeyFilter::OnKeyPress(const QKeyEvent& press)
{
    bool extended = false;
    const int32_t key = VirtualKeyOf(press, &extended);
    if (key != 0 && m_frame.PreTranslateKeyDown(key, extended))
        ++m_reads;
}

bool CKeypadKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto& press = static_cast<const QKeyEvent&>(*event);
        // A press a widget leaves to its parent reaches the filter again as the same event.
        const bool again = event == m_lastEvent && press.timestamp() == m_lastTimestamp;
        m_lastEvent = event;
        m_lastTimestamp = press.timestamp();
        if (!again)
            OnKeyPress(press);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvia
