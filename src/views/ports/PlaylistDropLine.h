#pragma once

// IPlaylistDropLine: the playlist control as its drop target of messages
// uses it: the line whose file-name cell lies under a point, and a file put
// into a line (the line then takes the file's name and, for a message, its
// length).
//
// Implemented by: orvia::playlist::CPlayListView (playlist/view/PlayListView.h).

#include <QPoint>
#include <QString>

#include <cstdint>

namespace orvia::views {

class IPlaylistDropLine
{
public:
    virtual ~IPlaylistDropLine() = default;
    // False when the point lies on no line's file-name cell.
    virtual bool FileNameLineAt(const QPoint& at, int32_t* row) const = 0;
    virtual bool DropFileOnLine(int32_t row, const QString& path) = 0;
};

} // namespace orvia::views
