#pragma once

// IProfileWindow: the main window's part of saving all settings and of a
// user profile: its layouts written with the other settings, what it keeps
// before a profile is stored, and what it reads again after a profile was
// loaded. The main window implements it and is installed as the service
// while it exists; without it (headless) the frame saves and reads only its
// own settings.

namespace orvia {

class IProfileWindow
{
public:
    virtual ~IProfileWindow() = default;
    // Every window layout and tool-bar state goes to the store.
    virtual void SaveLayoutsForSettings() = 0;
    // Before a profile is stored: the clip-file window's layout and the font
    // bar's palettes.
    virtual void SaveWindowsForProfile() = 0;
    // After a profile was loaded: the main frame's layout, the docked
    // windows' places and the font bar's palettes are read again, the child
    // windows drawn again, the canvas frame activated with the focus on its
    // view, and play-out mode's display refreshed when it is on.
    virtual void ReloadWindowsFromProfile() = 0;
};

} // namespace orvia
