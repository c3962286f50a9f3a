#include "macros/controls/MacroHotKeyCtrl.h"

#include "macros/grammar/MacroHotKeys.h"
#include "macros/shotbox/MacroShotBox.h"
#include "ui/accel/KeyNames.h"

#include <QKeyEvent>

namespace orvia::macros {

namespace {

constexpr uint32_t kHotKeyCtrlKeyMask = 0xFF;

bool IsHotKeyModifierKey(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta;
}

} // namespace

uint32_t MacroHotKeyOfPress(const QKeyEvent& event)
{
    if (IsHotKeyModifierKey(event.key()))
        return 0;
    const uint16_t key = ui::VirtualKeyOfPress(event);
    if (key == 0)
        return 0;
    const uint8_t held = ui::ModifierFlagsOfPress(event);
    uint32_t value = key & kHotKeyCtrlKeyMask;
    if (held & ui::kAccelShift)
        value |= kHotKeyShift;
    if (held & ui::kAccelControl)
        value |= kHotKeyControl;
    if (held & ui::kAccelAlt)
        value |= kHotKeyAlt;
    return value;
}

uint32_t MacroHotKeyValue(uint16_t virtualKey, uint16_t modifiers)
{
    uint32_t value = virtualKey & kHotKeyCtrlKeyMask;
    if (modifiers & CMacroHotKeyCtrl::kShiftFlag)
        value |= kHotKeyShift;
    if (modifiers & CMacroHotKeyCtrl::kControlFlag)
        value |= kHotKeyControl;
    if (modifiers & CMacroHotKeyCtrl::kAltFlag)
        value |= kHotKeyAlt;
    return value;
}

void SplitMacroHotKey(uint32_t hotKey, uint16_t* virtualKey, uint16_t* modifiers)
{
    *virtualKey = static_cast<uint16_t>(hotKey & kHotKeyCtrlKeyMask);
    uint16_t flags = 0;
    if (hotKey & kHotKeyShift)
        flags |= CMacroHotKeyCtrl::kShiftFlag;
    if (hotKey & kHotKeyControl)
        flags |= CMacroHotKeyCtrl::kControlFlag;
    if (hotKey & kHotKeyAlt)
        flags |= CMacroHotKeyCtrl::kAltFlag;
    *modifiers = flags;
}

CMacroHotKeyCtrl::CMacroHotKeyCtrl(QWidget* parent) : QLineEdit(parent)
{
    setObjectName(QStringLiteral("HotKey"));
    setReadOnly(true);
    ShowKey();
}

void CMacroHotKeyCtrl::SetHotKey(uint16_t virtualKey, uint16_t modifiers)
{
    m_virtualKey = virtualKey;
    m_modifiers = modifiers;
    ShowKey();
}

void CMacroHotKeyCtrl::GetHotKey(uint16_t* virtualKey, uint16_t* modifiers) const
{
    *virtualKey = m_virtualKey;
    *modifiers = m_modifiers;
}

void CMacroHotKeyCtrl::ShowKey()
{
    const QString text = FormatMacroHotKey(MacroHotKeyValue(m_virtualKey, m_modifiers), false);
    setText(m_virtualKey == 0 ? QStringLiteral("None") : text);
}

void CMacroHotKeyCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab || event->key() == Qt::Key_Escape
        || IsHotKeyModifierKey(event->key())) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const uint8_t held = ui::ModifierFlagsOfPress(*event);
    if ((event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete) && held == 0) {
        SetHotKey(0, 0);
        event->accept();
        return;
    }
    const uint32_t value = MacroHotKeyOfPress(*event);
    if (value != 0) {
        uint16_t key = 0;
        uint16_t flags = 0;
        SplitMacroHotKey(value, &key, &flags);
        SetHotKey(key, flags);
    }
    event->accept();
}

void CMacroHotKeyCtrl::keyReleaseEvent(QKeyEvent* event)
{
    QLineEdit::keyReleaseEvent(event);
    if (m_shotBox)
        m_shotBox->MarkSelectedChanged();
}

} // namespace orvia::macros
