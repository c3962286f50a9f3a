#pragma once

// CPlaylistWindowLink: the open playlist's panel as the rest of the
// program reaches it: the main frame's reads and takes (take status, the
// read's result, whether a line is executing or previewed, whether a run
// goes, the stop command, the stop event, the cached GPIs resolved), the
// output's play holding for the wait stored for a take, and the GPI
// manager's take and line moves. Without an open playlist it does nothing.

#include "mainframe/ports/PlaylistWindow.h"
#include "output/ports/PlaylistWaits.h"

#include <cstdint>
#include <functional>

namespace orvia::playlist {

class CPlayListDialog;

class CPlaylistWindowLink : public IPlaylistWindow, public IPlaylistWaits
{
public:
    // `panel` gives the open playlist's panel (null when none).
    explicit CPlaylistWindowLink(std::function<CPlayListDialog*()> panel);

    // IPlaylistWindow
    void ClearTakeStatus(int32_t frameBuffer) override;
    void SetLastReadResult(int32_t result) override;
    bool IsExecutingLine() const override;
    bool HasPreviewFlags() const override;
    bool IsExecutorRunning() const override;
    void PostCommand(uint32_t command) override;
    bool IsStopSignalled() const override;
    bool HasControlWindow() const override;
    void ResolveCachedGpis() override;

    // IPlaylistWaits
    bool WaitForPlaylist() override;

    // The GPI manager's take and line moves (+1 down, -1 up).
    void Take();
    void MoveLine(int32_t direction);

private:
    std::function<CPlayListDialog*()> m_panel;
};

} // namespace orvia::playlist
