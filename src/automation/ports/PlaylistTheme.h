#pragma once

// IPlaylistTheme: the look of the playlist windows a script sets through the
// root object's named properties ("Themes.Playlist.*"): the colour of each
// line state, the font name and the font size. The playlist keeps the theme:
// a name equal to the current one but for case, or an unchanged size, changes
// nothing; a changed theme rebuilds the playlist's font on its next use.
//
// Implemented by: the playlists, not built yet (without the service the
// names change nothing, as unknown names do)

#include "platform/services/ServiceSlot.h"

#include <QString>

#include <cstdint>

namespace orvia::automation {

class IPlaylistTheme
{
public:
    // Line states in the order of their property names.
    enum class LineState : int32_t
    {
        Clear = 0,
        Preroll = 1,
        Cue = 2,
        Preview = 3,
        Air = 4
    };
    virtual ~IPlaylistTheme() = default;
    // The colour word is stored as it comes.
    virtual void SetLineColour(LineState state, int32_t colour) = 0;
    // The name as given; the theme trims it.
    virtual void SetFontName(const QString& name) = 0;
    virtual void SetFontSize(int32_t points) = 0;
};

inline IPlaylistTheme* PlaylistTheme()
{
    return Service<IPlaylistTheme>();
}

} // namespace orvia::automation
