#pragma once

// CPlaybackKeyFilter: hands every key press of the program's windows to the
// playing messages before the windows see it (orvia::HandlePlaybackKey):
// Shift+Escape ends an endless loop, any key but Escape ends a key-press
// pause. A key they take goes no further. Installed on the application, so
// that the press reaches it whichever window has the focus. Presses of a
// modifier alone (Shift, Ctrl, Alt, Meta) and auto-repeats are not keys
// here: holding Shift for Shift+Escape must not end a pause on its own.
//
// User-interface thread only.

#include <QObject>

#include <cstdint>

class QKeyEvent;

namespace orvia {

class CPlaybackKeyFilter : public QObject
{
public:
    CPlaybackKeyFilter() = default;

    // The virtual-key code of a Qt key (letters and digits as their upper
    // case characters, Escape 27, Space 32, Enter 13, function keys from
    // 112 ...); 0 for a key without one and for a modifier alone.
    static int32_t VirtualKeyOf(int qtKey);
    // True when the press was taken by a playing message.
    static bool HandleKeyPress(const QKeyEvent& event);
    int32_t GetTakenCount() const { return m_taken; }
    // One press, seen once (the key router calls it): true when taken.
    bool OnKeyPress(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int32_t m_taken = 0;
};

} // namespace orvia
