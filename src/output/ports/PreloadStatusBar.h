#pragma once

// IPreloadStatusBar: the main frame's status bar as a preload uses it. The
// main window installs it as a service while its status bar exists; without
// one a preload shows its texts on the frame buffer's own status line.
//
// Called on the thread that preloads (the user-interface thread or an
// automation call).

#include <cstdint>

class QString;

namespace orvia {

class IPreloadStatusBar
{
public:
    virtual ~IPreloadStatusBar() = default;
    // Marks the bar busy (a preload of `frames` frames runs) or not.
    virtual void SetBusy(bool busy, int32_t frames) = 0;
    virtual void ShowText(const QString& text) = 0;
    // The frames preloaded so far.
    virtual void ShowProgress(int32_t framesDone) = 0;
};

} // namespace orvia
