#pragma once

// IPlaylistWaits: the wait a playlist stored for its next take, honoured
// by the play that take starts. Before a play goes to air the frame
// buffer asks it; the call blocks (the wait's dialog open, in 16 ms steps)
// until the wait ends, and answers whether the play may go on: true when
// no wait is stored or the wait was released, false when the playlist was
// stopped meanwhile.
//
// The playlist subsystem implements it and installs it as a service;
// without one nothing waits.
//
// Implemented by: orvia::playlist::CPlaylistWindowLink (src/playlist/view/PlaylistWindowLink.h)

#include "platform/services/ServiceSlot.h"

namespace orvia {

class IPlaylistWaits
{
public:
    virtual ~IPlaylistWaits() = default;
    virtual bool WaitForPlaylist() = 0;
};

inline IPlaylistWaits* PlaylistWaits()
{
    return Service<IPlaylistWaits>();
}

} // namespace orvia
