// The canvas view's keyboard entry: Qt's key and input-method events become
// the view's key-down, character and Unicode-character handlers (a
// Backspace reaches the character handling as the Unicode-character
// message), its key release and its text-editing shortcut keys. Keys type
// into the edited text window, step the selected objects, or switch the
// keyboard's translation mode.

#include "views/MfcglView.h"
#include "views/MfcglViewCommands.h"
#include "views/MfcglViewPrivate.h"

#include "core/preferences/Preferences.h"
#include "document/CanvasHints.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "document/undo/UndoEditText.h"
#include "document/undo/UndoList.h"
#include "document/undo/UndoModKF.h"
#include "mainframe/MainFrame.h"
#include "mainframe/TypedFieldValue.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/messaging/Messaging.h"
#include "platform/services/ServiceSlot.h"
#include "scene/node/Node.h"
#include "scene/ports/MacroRecording.h"
#include "scene/primitive/Primitive.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/window/Window2D.h"
#include "mainframe/ports/FrameWindow.h"
#include "views/CanvasMouseModes.h"
#include "views/ports/PropertyBar.h"
#include "views/ports/Templates3D.h"
#include "views/ports/TextEntryFrame.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QLocale>
#include <QKeyEvent>

#include <cwctype>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The key messages the handlers stand for.
constexpr uint32_t kMessageKeyDown = 0x0100;
constexpr uint32_t kMessageChar = 0x0102;
// Key flags beside the repeat count: an extended key (the keypad's Enter),
// and a character the translation mode mapped.
constexpr uint32_t kKeyExtended = 0x01000000;
constexpr uint32_t kCharTranslated = 0x100;

using orvia::views::kTranslateOff;
using orvia::views::kTranslateOn;
using orvia::views::kTranslateOnce;
using orvia::views::kTranslatePending;

// Windows virtual-key codes of the keys the handlers tell apart.
enum VirtualKey : uint32_t {
    kVkBack = 8,
    kVkTab = 9,
    kVkReturn = 13,
    kVkShift = 16,
    kVkControl = 17,
    kVkMenu = 18,
    kVkCapital = 20,
    kVkEscape = 27,
    kVkSpace = 32,
    kVkPrior = 33,
    kVkNext = 34,
    kVkEnd = 35,
    kVkHome = 36,
    kVkLeft = 37,
    kVkUp = 38,
    kVkRight = 39,
    kVkDown = 40,
    kVkInsert = 45,
    kVkDelete = 46,
    kVkNumpad2 = 98,
    kVkNumpad4 = 100,
    kVkNumpad6 = 102,
    kVkNumpad8 = 104,
    kVkF1 = 112,
    kVkF2 = 113,
    kVkF3 = 114,
    kVkOemPlus = 0xBB,
    kVkOemComma = 0xBC,
    kVkOemMinus = 0xBD,
    kVkOemPeriod = 0xBE,
};

bool IsArrowKey(uint32_t key)
{
    return key >= kVkLeft && key <= kVkDown;
}

// The virtual key of a Qt key (0 for one the handlers do not know).
uint32_t VirtualKeyOf(const QKeyEvent& event)
{
    const int key = event.key();
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<uint32_t>(key);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const uint32_t digit = static_cast<uint32_t>(key - Qt::Key_0);
        return keypad ? 96 + digit : 48 + digit;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return kVkF1 + static_cast<uint32_t>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return kVkBack;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return kVkTab;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kVkReturn;
    case Qt::Key_Shift: return kVkShift;
    case Qt::Key_Control: return kVkControl;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return kVkMenu;
    case Qt::Key_CapsLock: return kVkCapital;
    case Qt::Key_Escape: return kVkEscape;
    case Qt::Key_Space: return kVkSpace;
    case Qt::Key_PageUp: return kVkPrior;
    case Qt::Key_PageDown: return kVkNext;
    case Qt::Key_End: return kVkEnd;
    case Qt::Key_Home: return kVkHome;
    case Qt::Key_Left: return kVkLeft;
    case Qt::Key_Up: return kVkUp;
    case Qt::Key_Right: return kVkRight;
    case Qt::Key_Down: return kVkDown;
    case Qt::Key_Insert: return kVkInsert;
    case Qt::Key_Delete: return kVkDelete;
    case Qt::Key_Equal:
    case Qt::Key_Plus: return kVkOemPlus;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return kVkOemMinus;
    case Qt::Key_Comma:
    case Qt::Key_Less: return kVkOemComma;
    case Qt::Key_Period:
    case Qt::Key_Greater: return kVkOemPeriod;
    default: return 0;
    }
}

// The text-editing commands on keys of their own: Ctrl, Alt and the key.
struct KeyShortcut
{
    bool control;
    bool alt;
    uint32_t key;
    uint32_t command;
};

constexpr KeyShortcut kShortcuts[] = {
    {true, false, 'A', orvia::cmd::ID_SELECT_ALL_TEXT},
    {false, true, kVkInsert, orvia::cmd::ID_INSERT_ROW},
    {false, true, kVkDelete, orvia::cmd::ID_DELETE_ROW},
    {false, false, kVkF2, orvia::cmd::ID_DELETE_TO_END_OF_ROW},
    {true, false, kVkTab, orvia::cmd::ID_CTRL_TAB},
    {true, false, 'T', orvia::cmd::ID_INSERT_ROW_TAB},
    {true, false, kVkNumpad2, orvia::cmd::ID_EXPAND_ROW},
    {true, false, kVkNumpad6, orvia::cmd::ID_EXPAND_WORD},
    {true, false, kVkNumpad8, orvia::cmd::ID_SQUEEZE_ROW},
    {true, false, kVkNumpad4, orvia::cmd::ID_SQUEEZE_WORD},
    {true, false, 'L', orvia::cmd::ID_ROW_SHIFT_LOCK},
    {false, true, kVkOemPeriod, orvia::cmd::ID_NEXT_ROW_TAB},
    {false, true, kVkOemComma, orvia::cmd::ID_PREV_ROW_TAB},
    {false, true, 'J', orvia::cmd::ID_SELECT_ROW_TAB},
    {false, true, kVkF1, orvia::cmd::ID_CENTER_JUSTIFY_KEY},
    {false, true, kVkF2, orvia::cmd::ID_CENTER_PAGE},
    {false, true, kVkF3, orvia::cmd::ID_INSERT_SPACE_AT_CARET},
    {false, true, 'B', orvia::cmd::ID_ALIGN_BOTTOM},
    {false, true, 'L', orvia::cmd::ID_ALIGN_LEFT},
};

uint32_t ShortcutCommand(uint32_t key, bool control, bool alt)
{
    for (const KeyShortcut& shortcut : kShortcuts) {
        if (shortcut.key == key && shortcut.control == control && shortcut.alt == alt)
            return shortcut.command;
    }
    return 0;
}

// Ctrl+Alt with an arrow shifts the page (with Shift by the super shift):
// the command of the key, 0 for any other key.
uint32_t ShiftPageCommand(uint32_t key, bool control, bool alt, bool shift)
{
    using namespace orvia::cmd;
    if (!control || !alt || !IsArrowKey(key))
        return 0;
    static constexpr uint32_t kNear[] = {ID_SHIFT_PAGE_LEFT, ID_SHIFT_PAGE_UP, ID_SHIFT_PAGE_RIGHT,
                                         ID_SHIFT_PAGE_DOWN};
    static constexpr uint32_t kFar[] = {ID_SUPER_SHIFT_PAGE_LEFT, ID_SUPER_SHIFT_PAGE_UP, ID_SUPER_SHIFT_PAGE_RIGHT,
                                        ID_SUPER_SHIFT_PAGE_DOWN};
    return (shift ? kFar : kNear)[key - kVkLeft];
}

// The primary language identifier of a locale for the scripts whose text
// entry takes a face of its own (the Windows language identifiers); 0x09
// (English) for the others.
uint16_t LanguageIdOf(const QLocale& locale)
{
    struct Language
    {
        QLocale::Language language;
        uint16_t id;
    };
    static constexpr Language kLanguages[] = {
        {QLocale::Hindi, 0x39},   {QLocale::Malay, 0x3E}, {QLocale::Bengali, 0x45},
        {QLocale::Punjabi, 0x46}, {QLocale::Gujarati, 0x47},  {QLocale::Tamil, 0x49},
        {QLocale::Telugu, 0x4A},  {QLocale::Syriac, 0x5A},    {QLocale::Divehi, 0x65},
    };
    for (const Language& language : kLanguages) {
        if (language.language == locale.language())
            return language.id;
    }
    return 0x09;
}

orvia::views::ITextEntryFrame* EntryFrame()
{
    return orvia::Service<orvia::views::ITextEntryFrame>();
}

} // namespace

// ---- Qt's events ----

// Tab and Shift+Tab are the canvas's own keys (template fields, the
// recorded selection's Tab), never a focus move to the next widget.
bool CMfcglView::focusNextPrevChild(bool next)
{
    (void)next;
    return false;
}

// Escape stops the frame buffer's play; Delete is the view's Delete key
// (OnDeleteKey); other keys go on.
void CMfcglView::keyPressEvent(QKeyEvent* event)
{
    const uint32_t key = VirtualKeyOf(*event);
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    m_state->keyModifiers = (modifiers & Qt::ShiftModifier ? kMouseShift : 0u) |
                     (modifiers & Qt::ControlModifier ? kMouseControl : 0u) |
                     (modifiers & Qt::AltModifier ? kMouseAlt : 0u);
    m_state->altGr = modifiers & Qt::GroupSwitchModifier;
    if (event->key() == Qt::Key_Escape && IsFrameBufferPlaying()) {
        OnCommand(orvia::cmd::ID_STOP_ANIMATION);
        event->accept();
        return;
    }
    CMfcglViewCommands::RecordSelectionKey(*this, key, *event);
    const bool control = (m_state->keyModifiers & kMouseControl) && !m_state->IsAltGrTyping();
    const bool alt = m_state->keyModifiers & kMouseAlt;
    const bool shift = m_state->keyModifiers & kMouseShift;
    // Shift+F10 and the Alt keys of the text templates (MfcglViewContextMenu.cpp).
    if ((alt || key == kVkF1 + 9) && CMfcglViewCommands::OnSysKeyDown(*this, key, m_state->keyModifiers)) {
        event->accept();
        return;
    }
    if (const uint32_t command = ShiftPageCommand(key, control, alt, shift)) {
        OnCommand(command);
        event->accept();
        return;
    }
    if (const uint32_t command = ShortcutCommand(key, control, alt)) {
        OnCommand(command);
        event->accept();
        return;
    }
    const uint32_t repeat = 1;
    const uint32_t flags = (modifiers & Qt::KeypadModifier) && key == kVkReturn ? kKeyExtended : 0u;
    m_state->textEntry.keyState = static_cast<int32_t>(key);
    // A Backspace goes to the character handling as a Unicode character.
    if (key == kVkBack) {
        m_state->lastKeyMessage = kMessageUniChar;
        OnUniChar(kVkBack, repeat | (flags >> 16));
        event->accept();
        return;
    }
    m_state->lastKeyMessage = kMessageKeyDown;
    // The characters the key types, as the system translated it; none
    // while Ctrl makes the key a command.
    QString typed = event->text();
    if (control && key != kVkReturn)
        typed.clear();
    if ((m_state->translateMode == kTranslateOff || (m_state->translateMode & kTranslatePending)) && key != kVkTab) {
        m_state->textEntry.translatedCount = 0;
        for (const QChar unit : typed) {
            if (m_state->textEntry.translatedCount >= orvia::views::CanvasTextEntryState::kTranslatedCapacity)
                break;
            m_state->textEntry.translated[static_cast<size_t>(m_state->textEntry.translatedCount++)] = unit.unicode();
        }
        if (m_state->textEntry.translatedCount > 0)
            m_state->translateMode = kTranslatePending;
    }
    if (key != 0)
        OnKeyDown(key, repeat, flags);
    // Keys that type go on to the character handler (Tab types nothing
    // here: it steps through the fields).
    if (key == kVkTab || (key == kVkEscape && !GetActiveTextWindow(false))) {
        event->accept();
        return;
    }
    for (const QChar unit : typed) {
        m_state->lastKeyMessage = kMessageChar;
        OnChar(unit.unicode(), repeat, flags);
    }
    event->accept();
}

void CMfcglView::keyReleaseEvent(QKeyEvent* event)
{
    if (!event->isAutoRepeat())
        m_state->OnKeyUp(VirtualKeyOf(*event));
    event->accept();
}

void CMfcglView::inputMethodEvent(QInputMethodEvent* event)
{
    // The composition's result is typed character by character, as a
    // translated key's characters are.
    const QString result = event->commitString();
    m_state->textEntry.composing = !event->preeditString().isEmpty();
    const int32_t mode = m_state->translateMode;
    for (const QChar unit : result) {
        m_state->translateMode = kTranslatePending;
        m_state->textEntry.translated[0] = unit.unicode();
        m_state->textEntry.translatedCount = 1;
        m_state->lastKeyMessage = kMessageChar;
        OnChar(unit.unicode(), 1, 0);
    }
    m_state->translateMode = mode;
    m_state->textEntry.translatedCount = 0;
    event->accept();
}

// The focus: the text-entry font follows the keyboard's input language,
// and the position text is shown again.
void CMfcglView::focusInEvent(QFocusEvent* event)
{
    CFBView::focusInEvent(event);
    SetInputLanguageFont(LanguageIdOf(QGuiApplication::inputMethod()->locale()));
    ShowPositionText(rect(), dynamic_cast<CWindow2D*>(GetActiveTextWindow(false)));
}

bool CMfcglView::Data::IsAltGrTyping() const
{
    // With "RIGHT SIDE MODIFIER KEYS" 0, Ctrl held with the right Alt key
    // (AltGr) types characters instead of making commands.
    if (!(keyModifiers & kMouseControl) || !altGr)
        return false;
    const orvia::CPreferences* preferences = orvia::Service<orvia::CPreferences>();
    return preferences && !preferences->IsOn(orvia::PrefInt::RightSideModifierKeys);
}

// ---- the key-down handler ----

// A key pressed: typed into the edited text window, a step of the
// selected objects, the translation mode's keys, the context menu key.
void CMfcglView::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags)
{
    const bool shift = m_state->keyModifiers & kMouseShift;
    const bool control = (m_state->keyModifiers & kMouseControl) && !m_state->IsAltGrTyping();
    // Ctrl+= maps the next character, Ctrl+- switches mapping on and off.
    if (control && (key == kVkOemPlus || key == kVkOemMinus)) {
        if (key == kVkOemPlus)
            m_state->SetKeyboardTranslation(kTranslateOnce);
        else
            m_state->SetKeyboardTranslation(m_state->translateMode == kTranslateOn ? kTranslateOff : kTranslateOn);
        return;
    }
    if (key == kVkTab) {
        // A translated character waiting is dropped.
        if (m_state->translateMode & kTranslatePending)
            m_state->translateMode = kTranslateOff;
        m_state->SelectNextTemplateField(nullptr, shift);
        DrawNow();
        return;
    }
    CSceneGraph* scene = GetCurrentScene();
    auto* window = dynamic_cast<CWindow2D*>(GetActiveTextWindow(false));
    const bool several = m_state->document && scene && m_state->document->GetNextTimelineNode(m_state->document->GetSelectedNode(scene),
                                                                                   scene) != nullptr;
    if (window && !(IsArrowKey(key) && several)) {
        m_state->KeyDownInTextWindow(*window, key, repeat, flags);
        return;
    }
    if (key == kVkDelete && !window && m_state->TypeIntoTemplate(0x7F))
        return;
    m_state->StepSelectedObjects(key, shift, control);
}

void CMfcglView::Data::KeyDownInTextWindow(CWindow2D& window, uint32_t key, uint32_t repeat, uint32_t flags)
{
    // The keypad's Enter is the read of a typed message number (OnChar).
    if (key == kVkReturn && (flags & kKeyExtended)) {
        if (translateMode & kTranslatePending)
            translateMode = kTranslateOff;
        return;
    }
    const bool shift = keyModifiers & kMouseShift;
    const bool control = (keyModifiers & kMouseControl) && !IsAltGrTyping();
    CPelmar2dCGWnd& engine = window.LegacyWindow();
    const uint64_t recordsBefore = engine.DLObject().UndoList().PushCount();
    owner.EnsureContextCurrent();
    engine.SetKeyState(shift, control);
    const bool acted = key != kVkEscape && engine.OnKeyDown(key, repeat, flags);
    owner.ReleaseContext(false);
    if (acted)
        window.MarkContentChanged();
    // Ctrl+Home outside template fields: the next Tab starts at the first field.
    if (key == kVkHome && control && !engine.DLObject().InTemplate())
        textEntry.templateField = -1;
    // Delete, and the arrows while the row-shift lock moves rows, are edits:
    // each engine record one step of the history.
    constexpr int32_t kEditShiftRow = 33;
    RecordEngineEdits(window, recordsBefore, key == kVkDelete ? CUndoEditText::kEditDeleteCharacter : kEditShiftRow,
                      key == kVkDelete ? CUndoEditText::kEditDeleteCharacter : kEditShiftRow);
    if (acted && key == kVkDelete && document)
        document->SetModified(true);
    // Outside template fields the template bar has nothing to show.
    if (!engine.DLObject().InTemplate()) {
        if (orvia::views::IPropertyBar* bars = orvia::Service<orvia::views::IPropertyBar>();
            bars && bars->IsBarShown(owner, orvia::views::EditingBar::TemplateBar))
            bars->HideBar(owner, orvia::views::EditingBar::TemplateBar);
    }
    owner.ShowPositionText(owner.rect(), &window);
    owner.update();
}

void CMfcglView::Data::StepSelectedObjects(uint32_t key, bool shift, bool control)
{
    CSceneGraph* scene = owner.GetCurrentScene();
    if (!document || !scene || !IsArrowKey(key))
        return;
    // One pixel a key, or the grid's spacing and one while the axis snaps;
    // Shift makes it a super shift.
    const orvia::CPreferences* preferences = orvia::Service<orvia::CPreferences>();
    auto step = [&](orvia::PrefInt snap, orvia::PrefInt spacing) {
        if (!preferences || !preferences->IsOn(snap))
            return 1;
        return preferences->Get(spacing) + 1;
    };
    const bool horizontal = key == kVkLeft || key == kVkRight;
    int32_t s = horizontal ? step(orvia::PrefInt::AlignmentGridSnapToX, orvia::PrefInt::AlignmentGridXSpacing)
                           : step(orvia::PrefInt::AlignmentGridSnapToY, orvia::PrefInt::AlignmentGridYSpacing);
    if (shift)
        s *= CPelmar2dCGWnd::SUPER_SHIFT_INCR;
    int32_t dx = 0;
    int32_t dy = 0;
    if (horizontal)
        dx = key == kVkLeft ? -s : s;
    else
        dy = key == kVkUp ? s : -s;
    // Keys move the selected nodes themselves, never their groups.
    const uint32_t modifiers = (control ? kMouseControl : 0u) | kMouseShift;
    owner.EnsureContextCurrent();
    std::vector<CNode*> nodes;
    for (CNode* node = document->GetNextTimelineNode(nullptr, scene); node;
         node = document->GetNextTimelineNode(node, scene))
        nodes.push_back(node);
    const int32_t frame = owner.GetCurrentFrame();
    for (CNode* node : nodes) {
        switch (transformTool) {
        case orvia::views::kModeRotate:
            owner.RotateNodeBy(modifiers, dx, dy, node);
            break;
        case orvia::views::kModeScale:
            DragScale(modifiers, dx, dy, node, frame);
            break;
        case orvia::views::kModeCentre:
            DragCenter(modifiers, dx, dy, node);
            break;
        default: {
            auto event = std::make_unique<CUndoModKF>(node, frame);
            keyStep = true;
            owner.MoveNodeByDelta(modifiers, dx, dy, node);
            keyStep = false;
            ResetSnapRemainders();
            if (event->Finish())
                document->GetUndoList().Add(event.release());
            break;
        }
        }
    }
    owner.ReleaseContext(false);
    InvalidateWhole();
    document->UpdateAllViews(nullptr, orvia::hint::kAttributeChanged, document->GetSelectedNode(scene));
}

void CMfcglView::Data::SetKeyboardTranslation(int32_t mode)
{
    translateMode = mode;
    if (orvia::views::ITextEntryFrame* frame = EntryFrame())
        frame->EnableTranslationPane(mode != kTranslateOff);
    orvia::RecordMacroLine(QStringLiteral("ActiveCanvas.TranslationMode %1\r\n")
                               .arg(mode != kTranslateOff ? QStringLiteral("True") : QStringLiteral("False")));
}

// ---- the character handlers ----

// A character: into the edited text window (TypeIntoTextWindow), else
// into the 3D template under edit (TypeIntoTemplate), else a 3D character
// object at the 3D cursor (TypeCharacterNode); the keypad's Enter
// posts the typed message number's read to the main
// frame instead.
void CMfcglView::OnChar(uint32_t character, uint32_t repeat, uint32_t flags)
{
    // The keypad's Enter reads the message whose number was typed.
    if (character == kVkReturn && (flags & kKeyExtended)) {
        if (m_state->translateMode & kTranslatePending)
            m_state->translateMode = kTranslateOff;
        // The number goes with the request: a served request takes its
        // number as it stands, so the typed one is read (not number 0).
        const int32_t typed = m_state->document ? m_state->document->GetMessageNumber() : 0;
        if (orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>())
            orvia::PostMessage(frame->Receiver(), orvia::msg::UWM_READ_MESSAGE, static_cast<uintptr_t>(typed), 0);
        // The next keypad digit starts a new number.
        if (m_state->document)
            m_state->document->SetNumberEntryRestart(true);
        return;
    }
    if (m_state->translateMode & kTranslatePending) {
        // A character of the key's own translation: one above 0xFF is marked.
        if (character > 0xFF)
            flags |= kCharTranslated;
        if (--m_state->textEntry.translatedCount <= 0) {
            m_state->textEntry.translatedCount = 0;
            m_state->translateMode = kTranslateOff;
        }
    } else if (m_state->translateMode != kTranslateOff) {
        const uint32_t mapped = orvia::MapLegacyChar(static_cast<char16_t>(character));
        if (mapped != character)
            flags |= kCharTranslated;
        character = mapped;
        if (m_state->translateMode == kTranslateOnce)
            m_state->SetKeyboardTranslation(kTranslateOff);
    }
    if (auto* window = dynamic_cast<CWindow2D*>(GetActiveTextWindow(false))) {
        m_state->TypeIntoTextWindow(window, character, repeat, flags);
        return;
    }
    // The DEL character is the Delete key's, which OnKeyDown types.
    constexpr uint32_t kDeleteCharacter = 0x7F;
    if (character != kDeleteCharacter && character <= 0xFFFF && m_state->TypeIntoTemplate(static_cast<char16_t>(character)))
        return;
    if (!GetActiveTemplate() && !m_state->TypeCharacterNode(character)) {
        if (orvia::IFrameWindow* frame = orvia::Service<orvia::IFrameWindow>())
            frame->ShowStatusMessage(QStringLiteral("Please add or select a 3D Template to type 3D text"));
    }
}

bool CMfcglView::Data::TypeIntoTemplate(char16_t key)
{
    if (auto* window = dynamic_cast<CWindow2D*>(owner.GetActiveTextWindow(false)); window && window->IsTextEditable())
        return false;
    C3DTemplate* active = owner.GetActiveTemplate();
    orvia::views::I3DTemplates* templates = orvia::Service<orvia::views::I3DTemplates>();
    if (!active || !templates)
        return false;
    // A numeric template refuses other characters with its message.
    constexpr char16_t kFirstTypedCharacter = 32;
    constexpr char16_t kTypedDeleteKey = 0x7F;
    if (key >= kFirstTypedCharacter && key != kTypedDeleteKey && RefuseTemplateCharacter(*active, key))
        return true;
    // The text edit page, which shows the template's text, types as the
    // main window's insert/overwrite setting says.
    SyncOverwriteMode();
    owner.EnsureContextCurrent();
    const bool typed = templates->TypeIntoTemplate(*active, key);
    owner.ReleaseContext(false);
    if (typed) {
        if (document)
            document->SetModified(true);
        InvalidateWhole();
    }
    return true;
}

// A code point: beyond U+FFFF as its two UTF-16 units; U+FFFF (the
// probe) does nothing. Always true.
bool CMfcglView::OnUniChar(uint32_t codePoint, uint32_t flags)
{
    constexpr uint32_t kProbe = 0xFFFF;
    if (codePoint == kProbe)
        return true;
    const uint32_t repeat = flags & 0xFFFF;
    const uint32_t keyFlags = flags >> 16;
    if (codePoint >= 0x10000 && codePoint <= 0x10FFFF) {
        OnChar(0xD800 + ((codePoint - 0x10000) >> 10), repeat, keyFlags);
        OnChar(0xDC00 + (codePoint & 0x3FF), repeat, keyFlags);
        return true;
    }
    if (codePoint < 0x10000)
        OnChar(codePoint, repeat, keyFlags);
    return true;
}

void CMfcglView::Data::OnKeyUp(uint32_t key)
{
    switch (key) {
    case kVkBack:
    case kVkTab:
    case kVkReturn:
    case kVkShift:
    case kVkControl:
    case kVkMenu:
    case kVkCapital:
        break;
    default:
        if (!std::iswalnum(static_cast<wint_t>(key)))
            OnSortTextRows(nullptr);
        break;
    }
    textEntry.keyState = 0;
}

void CMfcglView::Data::InsertSpaceAtCaret()
{
    orvia::views::ITextEntryFrame* frame = EntryFrame();
    const bool overwrite = frame && !frame->IsInsertMode();
    if (overwrite)
        frame->SetInsertMode(true);
    owner.OnChar(kVkSpace, 1, 0);
    const uint32_t modifiers = std::exchange(keyModifiers, 0u);
    owner.OnKeyDown(kVkLeft, 1, 0);
    keyModifiers = modifiers;
    if (overwrite) {
        frame->SetInsertMode(false);
        if (auto* window = dynamic_cast<CWindow2D*>(owner.GetActiveTextWindow(false)))
            window->LegacyWindow().SetInsOvr(false);
    }
}
