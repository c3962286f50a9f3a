#include "ui/accel/KeyboardEdit.h"

#include "ui/accel/KeyNames.h"

#include <QKeyEvent>
#include <QStringList>

CKeyboardEdit::CKeyboardEdit(QWidget* parent) : QLineEdit(parent)
{
    setReadOnly(true);
}

bool CKeyboardEdit::GetAccelerator(uint16_t& key, bool& ctrl, bool& alt, bool& shift) const
{
    if (!m_captured)
        return false;
    key = m_key;
    ctrl = m_ctrl;
    alt = m_alt;
    shift = m_shift;
    return true;
}

void CKeyboardEdit::Reset()
{
    m_key = 0;
    m_ctrl = m_alt = m_shift = false;
    m_captured = false;
    clear();
}

void CKeyboardEdit::OnKey(uint16_t key, bool press, bool autoRepeat)
{
    if (press && !autoRepeat && m_captured)
        Reset();
    if (key == orvia::ui::kVirtualShift || key == orvia::ui::kVirtualControl || key == orvia::ui::kVirtualMenu) {
        if (!m_captured) {
            bool& flag = key == orvia::ui::kVirtualShift ? m_shift : key == orvia::ui::kVirtualControl ? m_ctrl : m_alt;
            flag = press;
        }
    } else if (!m_captured && key != 0) {
        m_key = key;
        m_captured = press;
    }
    RebuildText();
}

void CKeyboardEdit::RebuildText()
{
    QStringList parts;
    if (m_ctrl)
        parts << QStringLiteral("Ctrl");
    if (m_alt)
        parts << QStringLiteral("Alt");
    if (m_shift)
        parts << QStringLiteral("Shift");
    if (m_key != 0) {
        if (const std::optional<QString> name = orvia::ui::VirtualKeyName(m_key))
            parts << *name;
    }
    setText(parts.join(QLatin1Char('+')));
}

bool CKeyboardEdit::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        // Every combination is the field's, none runs a shortcut.
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        const auto& key = static_cast<const QKeyEvent&>(*event);
        OnKey(orvia::ui::VirtualKeyOfPress(key), event->type() == QEvent::KeyPress, key.isAutoRepeat());
        return true;
    }
    default:
        return QLineEdit::event(event);
    }
}
