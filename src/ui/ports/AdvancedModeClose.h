#pragma once

// IAdvancedModeClose: the user's close of the main window while a
// controlling client has switched the program into its advanced mode. The
// close then ends advanced mode instead of the program: the user is asked
// whether to save, the main window is put away and the client, which waits
// for it, is told; the program goes on running for the client.
//
// The application installs it as a service while automation is set up;
// without it (and outside advanced mode) a close closes the main window.

namespace orvia::ui {

class IAdvancedModeClose
{
public:
    virtual ~IAdvancedModeClose() = default;
    // True when the close was taken (advanced mode ended, or the user
    // cancelled it): the main window stays open. False outside advanced mode.
    virtual bool TakeMainWindowClose() = 0;
};

} // namespace orvia::ui
