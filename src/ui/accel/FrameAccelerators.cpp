#include "ui/accel/FrameAccelerators.h"

#include "ui/accel/DefaultAccelerators.h"
#include "ui/accel/KeyNames.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace orvia::ui {

namespace {

bool IsTextField(const QWidget* widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
        qobject_cast<const QPlainTextEdit*>(widget))
        return true;
    if (const auto* edit = qobject_cast<const QTextEdit*>(widget))
        return !edit->isReadOnly();
    if (const auto* box = qobject_cast<const QComboBox*>(widget))
        return box->isEditable();
    return false;
}

bool IsFunctionKey(uint16_t key)
{
    return key >= 0x70 && key <= 0x87;
}

} // namespace

CFrameAccelerators::CFrameAccelerators(QWidget& window, CommandRunner run, CommandCheck enabled)
    : m_window(window), m_run(std::move(run)), m_enabled(std::move(enabled)), m_table(DefaultAcceleratorTable())
{
}

bool CFrameAccelerators::ReplaceAcceleratorTable(std::vector<AccelTableEntry> table)
{
    m_table = std::move(table);
    return true;
}

QString CFrameAccelerators::GetCommandPrompt(uint16_t command) const
{
    return DefaultCommandPrompt(command);
}

std::optional<uint16_t> CFrameAccelerators::Lookup(uint8_t modifiers, uint16_t key) const
{
    for (const AccelTableEntry& entry : m_table) {
        if (entry.key == key && (entry.virt & ~kAccelVirtKey) == modifiers)
            return entry.command;
    }
    return std::nullopt;
}

bool CFrameAccelerators::HandleKeyPress(const QKeyEvent& event, const QWidget* focus)
{
    const uint16_t key = VirtualKeyOfPress(event);
    if (key == 0 || key == kVirtualShift || key == kVirtualControl || key == kVirtualMenu)
        return false;
    if (IsTextField(focus) && !IsFunctionKey(key))
        return false;
    const std::optional<uint16_t> command = Lookup(ModifierFlagsOfPress(event), key);
    if (!command || !m_run)
        return false;
    if (m_enabled && !m_enabled(*command)) {
        ++m_refused;
        return true;
    }
    ++m_runs;
    m_run(*command);
    return true;
}

bool CFrameAccelerators::eventFilter(QObject* watched, QEvent* event)
{
    // A press reaches the application's filters once for every object it
    // passes; only the widget it is delivered to counts.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        // A press goes to the focus widget first and on to its parents when
        // that does not take it: whose key it is follows the focus widget.
        // A press delivered to a text field is the field's as well.
        const QWidget* focus = QApplication::focusWidget();
        if (!focus || IsTextField(widget))
            focus = widget;
        if (widget->window() == &m_window && HandleKeyPress(static_cast<const QKeyEvent&>(*event), focus))
            return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace orvia::ui
