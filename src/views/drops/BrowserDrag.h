#pragma once

// DragBrowserRecord: a browser view's drag of one record. Once the drop
// source lets the drag start, the record and the view's frame are leased
// tokens from the live-record table for the length of the drag, the record
// block goes under the kind's format (with, for a message, the playlists'
// record of its file as well) and the drag runs with copy and move allowed.
// Without the table (no application) nothing is dragged.

#include <QRect>

#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace orvia::views {

class CBrowserDropSource;

struct BrowserDragItem
{
    int32_t kind = 0;
    const void* record = nullptr;
    const QWidget* frame = nullptr;
    QRect startRect; // the item's rectangle, global coordinates
    std::vector<std::string> files; // offered to targets that take files
};

// The effect the drop had (Qt::IgnoreAction when none).
Qt::DropAction DragBrowserRecord(QWidget* source, const BrowserDragItem& item, CBrowserDropSource& dropSource,
                                 Qt::MouseButton button);

} // namespace orvia::views
