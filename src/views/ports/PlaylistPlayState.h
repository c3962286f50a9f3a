#pragma once

// IPlaylistPlayState: the control object of the first open playlist, which
// shows whether the frame buffers play: 3 both the first and the second
// play, 2 only the first, 1 only the second, 0 neither.
//
// A service of the playlists; without it (not built yet) there is no open
// playlist and the state goes nowhere.
//
// Implemented by: the playlists, not built yet

#include <cstdint>

namespace orvia::views {

class IPlaylistPlayState
{
public:
    virtual ~IPlaylistPlayState() = default;
    virtual void SetFirstPlaylistPlayState(int32_t state) = 0;
};

} // namespace orvia::views
