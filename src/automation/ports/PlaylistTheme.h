#pragma once

// IPlaylistTheme: the look of the playlists' lines as a script sets it
// through the root object's named properties "Themes.Playlist.*": the
// colour of each line state (stored unchanged), the font's name (trimmed; a
// name equal to the current one apart from letter case changes nothing) and
// its size in points. A changed font makes the playlists build it again on
// next use. The playlist subsystem implements it and installs it as a
// service; without one the names change nothing.
//
// Implemented by: src/playlist/settings/PlayListTheme.h

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>

namespace orvia::automation {

// The line states a playlist shows, in the theme's colour order.
enum class PlaylistLineState : int32_t
{
    Clear = 0,
    Preroll = 1,
    Cue = 2,
    Preview = 3,
    Air = 4,
};

class IPlaylistTheme
{
public:
    virtual ~IPlaylistTheme() = default;
    virtual void SetColour(PlaylistLineState state, int32_t colour) = 0;
    virtual void SetFontName(const QString& name) = 0;
    virtual void SetFontSize(int32_t points) = 0;
};

inline IPlaylistTheme* PlaylistTheme()
{
    return Service<IPlaylistTheme>();
}

} // namespace orvia::automation
