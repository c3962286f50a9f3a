#pragma once

// IPlaylistWindows: the playlist documents as the main window needs them:
// the frames of their views (whose layouts "save all" stores as "Playlist
// %2d"), the playlist clock (each open playlist document's first view shows
// the time of day it is handed, ten times a second), and the line the
// playlist executor runs (shown in the version pane; while one runs,
// "Transfer scene to output" reaches the canvas view without bringing its
// frame forward).
//
// A service of the playlist subsystem (src/playlist/view/PlaylistDocTemplate.h); without it there
// are no playlist documents: no playlist layout is stored ("Total Playlist"
// is 0), the clock hands the time to no one and no line runs.
//
// Implemented by: orvia::playlist::CPlaylistDocTemplate (src/playlist/view/PlaylistDocTemplate.h)

#include "core/types/TimeCodeValue.h"

#include <QString>

#include <functional>
#include <vector>

class QMdiSubWindow;

namespace orvia::ui {

class IPlaylistWindows
{
public:
    virtual ~IPlaylistWindows() = default;
    // One entry per open playlist document, in the documents' order: the
    // frame of its first view, null for a document without a view.
    virtual std::vector<QMdiSubWindow*> PlaylistFrames() = 0;
    // The clock tick: every open playlist document with a view hands
    // `now()` to its first view, which shows it. `now` reads the time once
    // per tick, on its first call.
    virtual void ShowClockTime(const std::function<TimeCodeValue()>& now) = 0;
    // The text of the line the playlist executor runs; false while it runs
    // none.
    virtual bool RunningLine(QString* text) = 0;
    // File Save while `frame` is the active window: true when it is a
    // playlist's frame and that playlist took the save (also when it
    // refused it, as a newsroom playlist does); false for other windows,
    // whose save goes to the canvas document.
    virtual bool SavePlaylistOf(QMdiSubWindow* frame)
    {
        (void)frame;
        return false;
    }
};

} // namespace orvia::ui
