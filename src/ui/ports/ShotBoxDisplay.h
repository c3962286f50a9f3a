#pragma once

// IShotBoxDisplay: the macro engine's display as the main window's Window
// menu reaches it: the macro shot box shown or hidden (command
// ID_WINDOW_MACROS), the engine's second display option (command
// ID_MACRO_SECOND_DISPLAY) and macros switched on and off (command
// ID_MACROS_ENABLED). While the engine is there the items are checked by
// these states; without it they leave their menu.
//
// A service of the macro subsystem; without it the items are removed and
// the commands do nothing.
//
// Implemented by: src/macros/shotbox/MacroShotBoxWindow.h

namespace orvia::ui {

class IShotBoxDisplay
{
public:
    virtual ~IShotBoxDisplay() = default;
    // Whether the macro engine runs (the items show only then).
    virtual bool IsMacroEngineAvailable() const = 0;
    virtual bool IsShotBoxShown() const = 0;
    virtual void ShowShotBox(bool show) = 0;
    virtual bool GetSecondDisplayOption() const = 0;
    virtual void SetSecondDisplayOption(bool on) = 0;
    virtual bool AreMacrosEnabled() const = 0;
    virtual void SetMacrosEnabled(bool on) = 0;
    // The main window's close: the unsaved macros and each changed macro
    // file asked about (false when the operator cancelled), then the shot
    // box's layout saved; from then on the macro editors close for real.
    virtual bool MayCloseProgram() = 0;
    // A profile's windows: the shot box's layout written into the settings
    // before a profile is stored, and read again after one is loaded.
    virtual void SaveShotBoxLayout() = 0;
    virtual void ReloadShotBoxLayout() = 0;
};

} // namespace orvia::ui
