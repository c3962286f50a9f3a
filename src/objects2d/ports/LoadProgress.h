#pragma once

// ILoadProgress: the main window's status-bar progress of a long load
// (a flipbook's sequence, its reload from disk, its record). Published as
// a service by the main frame when it has a status bar; without it loads
// run without progress.

#include <QString>

#include <cstdint>

namespace orvia {

class ILoadProgress
{
public:
    virtual ~ILoadProgress() = default;
    // Shows what is being loaded in the first pane and marks the window
    // busy until the load ends.
    virtual void BeginLoad(const QString& text) = 0;
    // Shows the position, 0 to 10, of the load under way.
    virtual void SendProgress(int32_t position) = 0;
    // Ends the load: not busy, the position back at 0.
    virtual void EndProgress() = 0;
};

} // namespace orvia
