#pragma once

// CPlayListDropTarget: the playlist's target of messages. Over a line's
// file-name cell it takes a message record from the browser, or files from
// the file manager when one of them is a message (".orv") or a clip control
// file (".ccf", either case). Dropped, the first such file, or the record's
// message file, goes into the line under the point; further files are
// ignored.

#include "views/drops/BrowserDropTarget.h"

#include <QStringList>

namespace orvia::views {

class IPlaylistDropLine;

class CPlayListDropTarget : public CBrowserDropTarget
{
public:
    CPlayListDropTarget();
    // The control served (none until the playlist sets it).
    void SetPlaylist(IPlaylistDropLine* list) { m_list = list; }

    // The first ".orv" or ".ccf" file of the list, or empty.
    static QString FirstPlaylistFile(const QStringList& files);

    Qt::DropAction DragOver(const QMimeData* data, const QPoint& at) override;
    bool Drop(const QMimeData* data, const QPoint& at) override;
    bool Handles(const QMimeData* data) const override;

private:
    IPlaylistDropLine* m_list = nullptr;
};

} // namespace orvia::views
