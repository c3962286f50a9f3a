#pragma once

// CKeyModifierLatch: the modifier keys of the application's key filters.
// Shift, Ctrl or Alt pressed on its own is latched; the next key press
// counts each latched modifier as held, together with the modifiers the
// press itself carries, and the latches clear.

class QKeyEvent;

namespace orvia {

class CKeyModifierLatch
{
public:
    struct Held
    {
        bool shift = false;
        bool ctrl = false;
        bool alt = false;
    };

    // True when the press is Shift, Ctrl or Alt, now latched.
    bool Latch(const QKeyEvent& event);
    // The modifiers of a key press: latched before it or carried by it. The
    // latches clear.
    Held Take(const QKeyEvent& event);

private:
    Held m_latched;
};

} // namespace orvia
