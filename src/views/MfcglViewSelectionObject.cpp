// The canvas view's selection object: made on first use, its key-downs
// recorded as its statements while a macro records.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"

#include "platform/services/ServiceSlot.h"
#include "scene/ports/MacroRecording.h"
#include "views/CanvasSelectionTarget.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace {

// The virtual key of a punctuation key the view's own key handling does not
// tell apart (US layout: the key that types it, Shift or not); 0 for others.
uint32_t PunctuationVirtualKey(int qtKey)
{
    struct Punctuation
    {
        int qtKey;
        uint32_t virtualKey;
    };
    static constexpr Punctuation kKeys[] = {
        {Qt::Key_Semicolon, 0xBA},   {Qt::Key_Colon, 0xBA},       {Qt::Key_Slash, 0xBF},
        {Qt::Key_Question, 0xBF},    {Qt::Key_QuoteLeft, 0xC0},   {Qt::Key_AsciiTilde, 0xC0},
        {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_BraceLeft, 0xDB},   {Qt::Key_Backslash, 0xDC},
        {Qt::Key_Bar, 0xDC},         {Qt::Key_BracketRight, 0xDD}, {Qt::Key_BraceRight, 0xDD},
        {Qt::Key_Apostrophe, 0xDE},  {Qt::Key_QuoteDbl, 0xDE},    {Qt::Key_Exclam, '1'},
        {Qt::Key_At, '2'},           {Qt::Key_NumberSign, '3'},   {Qt::Key_Dollar, '4'},
        {Qt::Key_Percent, '5'},      {Qt::Key_AsciiCircum, '6'},  {Qt::Key_Ampersand, '7'},
        {Qt::Key_Asterisk, '8'},     {Qt::Key_ParenLeft, '9'},    {Qt::Key_ParenRight, '0'},
    };
    for (const Punctuation& key : kKeys) {
        if (key.qtKey == qtKey)
            return key.virtualKey;
    }
    return 0;
}

} // namespace

// The view's "ActiveCanvas.Selection", made on first use while the macro
// host offers one (null otherwise), with every named command of the
// command table registered; not counted.
orvia::views::ISelectionObject* CMfcglView::SelectionObject()
{
    if (!m_selectionTarget && orvia::Service<orvia::views::ISelectionObjects>())
        m_selectionTarget = std::make_shared<orvia::views::CCanvasSelectionTarget>(*this);
    return m_selectionTarget ? m_selectionTarget->Selection() : nullptr;
}

void CMfcglViewCommands::RecordSelectionKey(CMfcglView& view, uint32_t key, const QKeyEvent& event)
{
    if (key == 0)
        key = PunctuationVirtualKey(event.key());
    if (key == 0 || !orvia::IsMacroRecording() || !view.GetActiveTextWindow(false))
        return;
    orvia::views::ISelectionObject* selection = view.SelectionObject();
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
