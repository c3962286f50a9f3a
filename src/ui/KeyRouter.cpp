#include "ui/KeyRouter.h"

#include "core/preferences/Preferences.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "output/framebuffer/FrameBuffer.h"
#include "ui/KeypadKeyFilter.h"
#include "ui/PlaybackKeyFilter.h"
#include "views/MfcglView.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QKeySequence>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace orvia {

namespace {

// The letters of the edit keys (select all, copy, paste, cut, redo, undo).
bool KeyRouterIsEditLetter(int key)
{
    return key == Qt::Key_A || key == Qt::Key_C || key == Qt::Key_V || key == Qt::Key_X || key == Qt::Key_Y ||
           key == Qt::Key_Z;
}

// The keypad's keys that type a message number (digits, minus, point) and
// its Enter, while NumLock is on (with NumLock off the digits arrive as the
// cursor keys).
bool KeyRouterIsNumberKey(const QKeyEvent& press)
{
    if (!(press.modifiers() & Qt::KeypadModifier))
        return false;
    const int key = press.key();
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Minus || key == Qt::Key_Period ||
           key == Qt::Key_Comma || key == Qt::Key_Enter;
}

// The keypad's keys with NumLock off (the cursor block's keys).
bool KeyRouterIsKeypadCursorKey(const QKeyEvent& press)
{
    return (press.modifiers() & Qt::KeypadModifier) && !KeyRouterIsNumberKey(press) && press.key() != Qt::Key_Asterisk &&
           press.key() != Qt::Key_Plus && press.key() != Qt::Key_Slash;
}

// A window that asks to see shortcuts before the canvas gets the press
// (not filtered again); true when it accepted it.
bool KeyRouterWindowTakesKey(QWidget* watched, const QKeyEvent& press, bool& forwarding)
{
    QWidget* window = watched->window();
    if (!window || window == watched || !window->property(kKeysBeforeCanvas).toBool())
        return false;
    QKeyEvent first(press.type(), press.key(), press.modifiers(), press.nativeScanCode(), press.nativeVirtualKey(),
                    press.nativeModifiers(), press.text(), press.isAutoRepeat(), static_cast<quint16>(press.count()));
    first.ignore();
    forwarding = true;
    QCoreApplication::sendEvent(window, &first);
    forwarding = false;
    return first.isAccepted();
}

// The controls that take keys themselves.
bool KeyRouterIsOrdinaryControl(const QWidget* widget)
{
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractButton*>(widget) ||
           qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QListWidget*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget) ||
           (widget->parentWidget() && qobject_cast<const QAbstractSpinBox*>(widget->parentWidget()));
}

// The controls that ask for typed characters.
bool KeyRouterWantsCharacters(const QWidget* widget)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QTextEdit*>(widget) ||
           qobject_cast<const QPlainTextEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget);
}

// The canvas view's own frame (its message-number bar, its tool bars) keeps
// its keys: they are the canvas's already.
bool KeyRouterInCanvasFrame(QWidget* view, QWidget* watched)
{
    QWidget* frame = view;
    for (QWidget* widget = view; widget; widget = widget->parentWidget()) {
        if (qobject_cast<QMdiSubWindow*>(widget)) {
            frame = widget;
            break;
        }
    }
    return frame == watched || frame->isAncestorOf(watched);
}

uint32_t KeyRouterHeldId(const QKeyEvent& event)
{
    return event.nativeScanCode() != 0 ? event.nativeScanCode() : static_cast<uint32_t>(event.key()) | 0x80000000u;
}

} // namespace

CKeyRouter::CKeyRouter(CMainFrame& frame, CPlaybackKeyFilter& playback, CKeypadKeyFilter& keypad, Links links)
    : m_frame(frame), m_playback(playback), m_keypad(keypad), m_links(std::move(links))
{
}

bool CKeyRouter::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Qt asks the focus widget before it matches a key against its own
    // shortcuts (menu mnemonics among them): an Alt key that goes on as the
    // US layout's key is not matched as the layout's.
    if (type == QEvent::ShortcutOverride && watched->isWidgetType() && !m_forwarding) {
        auto& key = static_cast<QKeyEvent&>(*event);
        if (EnglishAltKey(key) != 0) {
            key.accept();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
    if ((type != QEvent::KeyPress && type != QEvent::KeyRelease) || !watched->isWidgetType() || m_forwarding)
        return QObject::eventFilter(watched, event);
    auto& key = static_cast<QKeyEvent&>(*event);
    if (type == QEvent::KeyRelease) {
        if (!key.isAutoRepeat())
            m_held.erase(KeyRouterHeldId(key));
        return QObject::eventFilter(watched, event);
    }
    // A press its widget leaves to the parent comes by again as the same
    // event, now for an ancestor of the widget it came to first.
    auto* widget = static_cast<QWidget*>(watched);
    const bool again = event == m_lastEvent && key.timestamp() == m_lastTimestamp && m_lastWatched &&
                       widget != m_lastWatched && widget->isAncestorOf(m_lastWatched);
    m_lastEvent = event;
    m_lastTimestamp = key.timestamp();
    if (!again)
        m_lastWatched = widget;
    if (again)
        return QObject::eventFilter(watched, event);
    if (!key.isAutoRepeat())
        m_held[KeyRouterHeldId(key)] = {key.key(), key.modifiers()};
    if (OnKeyPress(widget, key))
        return true;
    return QObject::eventFilter(watched, event);
}

bool CKeyRouter::OnKeyPress(QWidget* watched, QKeyEvent& press)
{
    if (m_playback.OnKeyPress(press))
        return true;
    m_keypad.OnKeyPress(press);
    if (press.key() == Qt::Key_Escape)
        return false;
    if (IsFrameBufferPlaying()) {
        ++m_consumed;
        return true;
    }
    // An Alt key under "FORCE ENGLISH IN UI": the US layout's key there.
    if (const int english = EnglishAltKey(press)) {
        SendEnglishAltKey(watched, press, english);
        return true;
    }
    // A character typed under "FORCE ENGLISH IN UI": the US layout's for the
    // same key goes on in its place.
    QString text = press.text();
    const bool commandKey = press.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (!commandKey &&
        m_frame.TranslateCharToEnglish(press.nativeScanCode(), press.modifiers() & Qt::ShiftModifier, &text)) {
        const QChar first = text.at(0);
        const int key = first.isLetter() ? static_cast<int>(first.toUpper().unicode()) : press.key();
        QKeyEvent english(press.type(), key, press.modifiers(), press.nativeScanCode(), press.nativeVirtualKey(),
                          press.nativeModifiers(), text, press.isAutoRepeat(), static_cast<quint16>(press.count()));
        if (!RouteTypedKey(watched, english)) {
            m_forwarding = true;
            QCoreApplication::sendEvent(watched, &english);
            m_forwarding = false;
        }
        ++m_translated;
        return true;
    }
    return RouteTypedKey(watched, press);
}

int CKeyRouter::EnglishAltKey(const QKeyEvent& press)
{
    const Qt::KeyboardModifiers held = press.modifiers();
    // Alt alone with the key (Ctrl with Alt is AltGr on many layouts).
    if (!(held & Qt::AltModifier) || (held & (Qt::ControlModifier | Qt::MetaModifier)) || press.nativeScanCode() == 0)
        return 0;
    const char32_t english = m_frame.EnglishAltCharacter(press.nativeScanCode(), held & Qt::ShiftModifier);
    // The US layout's keys are ASCII; its letters are Qt's upper-case keys.
    if (english == 0 || english > 0x7E)
        return 0;
    const int key = english >= U'a' && english <= U'z' ? static_cast<int>(english - U'a' + U'A') : static_cast<int>(english);
    return key == press.key() ? 0 : key;
}

void CKeyRouter::SendEnglishAltKey(QWidget* watched, const QKeyEvent& press, int key)
{
    const QChar typed = QChar(static_cast<char16_t>(key));
    const QString text = press.modifiers() & Qt::ShiftModifier ? QString(typed) : QString(typed.toLower());
    QKeyEvent english(press.type(), key, press.modifiers(), press.nativeScanCode(), press.nativeVirtualKey(),
                      press.nativeModifiers(), text, press.isAutoRepeat(), static_cast<quint16>(press.count()));
    ++m_altRemapped;
    if (RouteTypedKey(watched, english))
        return;
    m_forwarding = true;
    QCoreApplication::sendEvent(watched, &english);
    m_forwarding = false;
    if (english.isAccepted())
        return;
    // Nothing took it: the main menu whose mnemonic it is opens.
    auto* window = qobject_cast<QMainWindow*>(watched->window());
    QMenuBar* bar = window ? window->menuBar() : nullptr;
    if (!bar)
        return;
    const QKeySequence wanted(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key)));
    for (QAction* action : bar->actions()) {
        if (action->isVisible() && action->isEnabled() && QKeySequence::mnemonic(action->text()) == wanted) {
            bar->setActiveAction(action);
            return;
        }
    }
}

bool CKeyRouter::RouteTypedKey(QWidget* watched, const QKeyEvent& press)
{
    CMfcglView* view = m_links.canvasView ? m_links.canvasView() : nullptr;
    if (!view || KeyRouterInCanvasFrame(view, watched))
        return false;
    const int key = press.key();
    bool keypad = false;
    if (KeyRouterIsNumberKey(press)) {
        keypad = key != Qt::Key_Asterisk && key != Qt::Key_Plus && key != Qt::Key_Slash;
    } else if (key == Qt::Key_Return) {
        return false; // the main Enter stays where it is
    } else if (KeyRouterIsKeypadCursorKey(press)) {
        return false; // NumLock off: the keypad is the cursor block here
    } else if (KeyRouterIsEditLetter(key)) {
        const QWidget* parent = watched->parentWidget();
        if (!parent || parent->windowTitle().compare(QStringLiteral("IME Input"), Qt::CaseInsensitive) != 0)
            return false;
    }
    return RouteKeyToCanvas(watched, press, keypad);
}

bool CKeyRouter::IsFrameBufferPlaying() const
{
    CMfcglView* view = m_links.canvasView ? m_links.canvasView() : nullptr;
    CTimelineDoc* document = view ? view->GetDocument() : nullptr;
    auto* buffer = document ? dynamic_cast<CFrameBuffer*>(document->GetFrameBuffer()) : nullptr;
    return buffer && buffer->IsPlaying() && !buffer->IsCanvasPlayActive();
}

bool CKeyRouter::RouteKeyToCanvas(QWidget* watched, const QKeyEvent& press, bool keypad)
{
    if (QWidget* modal = QApplication::activeModalWidget(); modal && (modal == watched || modal->isAncestorOf(watched)))
        return false;
    if (!KeyRouterIsOrdinaryControl(watched))
        return false;
    if (keypad && m_frame.Preferences().Get(PrefInt::NumberPadEntry) != 0 && KeyRouterWantsCharacters(watched))
        return false;
    if (press.key() == Qt::Key_Escape && watched->parentWidget() && qobject_cast<QDialog*>(watched->parentWidget()))
        return false;
    if (!keypad && !(m_links.isShortcut && m_links.isShortcut(press)))
        return false;
    CMfcglView* view = m_links.canvasView ? m_links.canvasView() : nullptr;
    if (!view)
        return false;
    if (!keypad && KeyRouterWindowTakesKey(watched, press, m_forwarding))
        return true;
    for (QWidget* widget = view; widget; widget = widget->parentWidget()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(widget)) {
            if (QMdiArea* area = frame->mdiArea(); area && area->activeSubWindow() != frame)
                area->setActiveSubWindow(frame);
            break;
        }
    }
    if (!view->hasFocus())
        view->setFocus(Qt::OtherFocusReason);
    QKeyEvent copy(press.type(), press.key(), press.modifiers(), press.nativeScanCode(), press.nativeVirtualKey(),
                   press.nativeModifiers(), press.text(), press.isAutoRepeat(), static_cast<quint16>(press.count()));
    m_forwarding = true;
    QCoreApplication::sendEvent(view, &copy);
    m_forwarding = false;
    ++m_routed;
    return true;
}

int32_t CKeyRouter::ReleaseHeldKeys(std::function<void(int32_t virtualKey)> onReleased)
{
    int32_t released = 0;
    const std::map<uint32_t, HeldKey> held = std::exchange(m_held, {});
    for (const auto& [id, key] : held) {
        QWidget* target = QApplication::focusWidget();
        if (target) {
            QKeyEvent release(QEvent::KeyRelease, key.key, key.modifiers, id & 0x80000000u ? 0 : id, 0, 0);
            QCoreApplication::sendEvent(target, &release);
        }
        if (onReleased)
            onReleased(CPlaybackKeyFilter::VirtualKeyOf(key.key));
        ++released;
    }
    return released;
}

} // namespace orvia
