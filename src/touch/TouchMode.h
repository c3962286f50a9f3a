#pragma once

// TouchMode: which touches count, process-wide. A touch-down counts only
// while OnTouchdown is set, a lift-off only while OnLiftoff is set; hot
// spots in lift-off mode answer the gestures they hold, in touch-down mode
// only "Select". The application sets both from "Preferences"/"OnLiftoff"
// and "OnTouchdown" at start and when the mode changes.

namespace orvia::touch {

class TouchMode
{
public:
    static bool OnLiftoff();
    static bool OnTouchdown();
    static void SetOnLiftoff(bool on);
    static void SetOnTouchdown(bool on);
    // Lift-off mode, or touch-down mode: one of the two.
    static void SetLiftoffMode(bool liftOff);
    // Both from the stored settings (lift-off 0, touch-down 1 by default).
    static void Load();
};

} // namespace orvia::touch
