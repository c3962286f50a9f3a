// The canvas view's selection object: made on first use, its key-downs
// recorded as its statements while a macro records.

#include "views/MfcglView.h"

#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"
#include "views/CanvasSelectionTarget.h"

#include <QGuiApplication>
#include <QKeyEvent>

orvia::views::ISelectionObject* CMfcglView::SelectionObject()
{
    if (!m_selectionTarget && orvia::Service<orvia::views::ISelectionObjects>())
        m_selectionTarget = std::make_shared<orvia::views::CCanvasSelectionTarget>(*this);
    return m_selectionTarget ? m_selectionTarget->Selection() : nullptr;
}

void CMfcglView::RecordSelectionKey(uint32_t key, const QKeyEvent& event)
{
    if (key == 0 || !orvia::IsMacroRecording() || !GetActiveTextWindow(false))
        return;
    orvia::views::ISelectionObject* selection = SelectionObject();
    if (!selection)
        return;
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    orvia::views::SelectionKeyState state;
    state.ctrl = modifiers & Qt::ControlModifier;
    state.alt = modifiers & Qt::AltModifier;
    state.shift = modifiers & Qt::ShiftModifier;
    // Caps Lock shows in what a letter key types: upper case without
    // Shift, or lower case with it.
    const QString typed = event.text();
    if (key >= 'A' && key <= 'Z' && typed.size() == 1 && typed.at(0).isLetter())
        state.capsLock = typed.at(0).isUpper() != state.shift;
    // The extended-key bit of the key data: the keypad's Enter.
    constexpr uint32_t kExtendedKeyData = 0x100;
    const uint32_t flags = (modifiers & Qt::KeypadModifier) ? kExtendedKeyData : 0u;
    // The statements name the active canvas's selection, as the recorded
    // commands do, so that the macro replays them.
    selection->RecordKey(QStringLiteral("ActiveCanvas"), key, 1, flags, state);
}
