#pragma once

// CKeyRouter: the program's one look at every key before the window with
// the focus gets it (an application event filter, installed at start-up).
// In order, for each key press:
//   1. the playing messages' keys (CPlaybackKeyFilter: Shift+Escape ends a
//      loop, a key ends a key-press pause), which take the key;
//   2. the main frame's keypad look (CKeypadKeyFilter: the keypad's Enter
//      reads the current number);
//   3. Escape always goes on to its window;
//   4. while the current frame buffer plays (its play, not the canvas's own
//      playback object) every other key is consumed;
//   5. under "FORCE ENGLISH IN UI" a typed character becomes the one the
//      US layout gives the same key (the main frame's translation), and an
//      Alt key the key the US layout has there: Qt's own shortcut match for
//      the layout's key is refused (its QEvent::ShortcutOverride, which
//      comes before any shortcut is matched, is accepted here), and the
//      press goes on as the US key to the program's shortcuts and the
//      canvas view, or opens the main menu whose mnemonic it is;
//   6. a key meant for the canvas is redirected to the canvas view, when
//      it was pressed in an ordinary control (line and text edits, buttons,
//      list boxes, combo boxes, spin boxes) outside a modal dialog: the
//      keypad's digits, minus, point and Enter while NumLock is on (unless
//      "NUMBERPAD ENTRY" keeps them in a control that takes characters),
//      and every other key that is one of the application's shortcuts. The
//      letters A, C, V, X, Y and Z stay in their control (the edit keys)
//      unless the control belongs to an "IME Input" window. A window with
//      the property kKeysBeforeCanvas set sees such a shortcut first and
//      keeps it when it accepts the press (the template bar's font keys).
// It also remembers the keys pressed and not released, which the keyboard
// reset releases.
//
// User-interface thread only.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>

class CMfcglView;
class QKeyEvent;

namespace orvia {

class CMainFrame;
class CKeypadKeyFilter;
class CPlaybackKeyFilter;

// The window property of a tool window that takes some shortcuts before
// the canvas view.
inline constexpr const char* kKeysBeforeCanvas = "orviaKeysBeforeCanvas";

class CKeyRouter : public QObject
{
public:
    struct Links
    {
        // The canvas view (null without one).
        std::function<CMfcglView*()> canvasView;
        // Whether the press is one of the application's shortcuts.
        std::function<bool(const QKeyEvent&)> isShortcut;
    };

    CKeyRouter(CMainFrame& frame, CPlaybackKeyFilter& playback, CKeypadKeyFilter& keypad, Links links);

    // The keys a key press of `watched` is routed by, as the router decides
    // them (step 5): true when it went to the canvas view.
    bool RouteKeyToCanvas(QWidget* watched, const QKeyEvent& press, bool keypad);
    // Releases every key seen pressed and not released (a key release to
    // the widget with the focus); the number released.
    int32_t ReleaseHeldKeys(std::function<void(int32_t virtualKey)> onReleased = {});
    // Forgets the held keys without releasing them (the window system did).
    void ForgetHeldKeys() { m_held.clear(); }
    int32_t HeldKeyCount() const { return static_cast<int32_t>(m_held.size()); }
    int32_t GetRoutedCount() const { return m_routed; }
    int32_t GetConsumedCount() const { return m_consumed; }
    int32_t GetTranslatedCount() const { return m_translated; }
    // Alt keys that went on as the US layout's key.
    int32_t GetAltRemappedCount() const { return m_altRemapped; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool OnKeyPress(QWidget* watched, QKeyEvent& press);
    bool IsFrameBufferPlaying() const;
    // Step 5 for a press that is not consumed before it.
    bool RouteTypedKey(QWidget* watched, const QKeyEvent& press);
    // The Qt key the US layout has where an Alt key was pressed, under
    // "FORCE ENGLISH IN UI" on another layout; 0 when the press stays.
    int EnglishAltKey(const QKeyEvent& press);
    // The press as the US key: routed, or sent on to `watched`, or the
    // main menu of its mnemonic opened.
    void SendEnglishAltKey(QWidget* watched, const QKeyEvent& press, int key);

    CMainFrame& m_frame;
    CPlaybackKeyFilter& m_playback;
    CKeypadKeyFilter& m_keypad;
    Links m_links;
    // The press last seen: a press a widget leaves to its parent reaches the
    // filter again as the same event.
    const QEvent* m_lastEvent = nullptr;
    uint64_t m_lastTimestamp = 0;
    QPointer<QWidget> m_lastWatched;
    bool m_forwarding = false;
    // Held keys by native scan code (the Qt key when there is none), with
    // the Qt key and modifiers of their press.
    struct HeldKey
    {
        int key = 0;
        Qt::KeyboardModifiers modifiers;
    };
    std::map<uint32_t, HeldKey> m_held;
    int32_t m_routed = 0;
    int32_t m_consumed = 0;
    int32_t m_translated = 0;
    int32_t m_altRemapped = 0;
};

} // namespace orvia
