#pragma once

// CTransitionHotKeyFilter: the transition hot keys on the program's windows.
// Every key press of the user-interface thread is offered, while a canvas
// document (and with it the output channels) is published, to the scenes
// that play on the outputs (CTransitionHotKeys) before any window sees it;
// a key that a scene took goes no further. Installed on the application, so
// that the press reaches it whichever window has the focus.
//
// Shift, Ctrl and Alt going down are only remembered and passed on; each
// counts as held for the next key when the event reports it or it was
// remembered, and the remembered ones are forgotten after that key.
// Auto-repeats are not key presses here. The scan code a hot key names is
// the keyboard's PC set-1 code (F1 is 0x3B): ScanCodeOf.
//
// User-interface thread only.

#include "app/KeyModifierLatch.h"

#include <QObject>

#include <cstdint>

class QKeyEvent;

namespace orvia {

class CTransitionHotKeyFilter : public QObject
{
public:
    CTransitionHotKeyFilter() = default;

    // The set-1 scan code of a key: the window system's key code less 8
    // (the evdev code, which is the set-1 code for the main block, the
    // function keys and the keypad), else the code of the Qt key on a US
    // layout (navigation keys by their base codes); 0 for neither.
    static uint16_t ScanCodeOf(const QKeyEvent& event);
    static uint16_t ScanCodeOfKey(int qtKey);
    // True when a playing scene took the press.
    bool HandleKeyPress(const QKeyEvent& event);
    int32_t GetTakenCount() const { return m_taken; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CKeyModifierLatch m_modifiers;
    int32_t m_taken = 0;
};

} // namespace orvia
