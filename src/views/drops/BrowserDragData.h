#pragma once

// CBrowserDragData: the data of one record dragged out of a browser view.
// It leases tokens for the record and for the view's frame from the
// live-record table for as long as it exists (a drag owns its data until
// the drag is over), carries the record block under the kind's format and,
// when files are given, the playlists' record of those files as well.

#include "assetdb/DragRecordTokens.h"

#include <QMimeData>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace orvia::views {

// The frame a drag names for `view`: the child window (MDI sub-window) it
// sits in, else its top-level window. Browser windows are child windows
// of the main window, so their top-level window is the same for all.
const QWidget* BrowserDragFrameOf(const QWidget* view);

struct BrowserDragItem
{
    int32_t kind = 0;
    const void* record = nullptr;
    const QWidget* frame = nullptr;
    std::vector<std::string> files;
};

class CBrowserDragData : public QMimeData
{
public:
    // Null without the application's token table or without a record.
    static CBrowserDragData* Make(const BrowserDragItem& item);
    ~CBrowserDragData() override;

    uint32_t RecordToken() const { return m_record->Token(); }
    uint32_t FrameToken() const { return m_frame->Token(); }

private:
    CBrowserDragData(assetdb::CDragRecordTokens& tokens, const BrowserDragItem& item);

    std::unique_ptr<assetdb::CDragTokenLease> m_record;
    std::unique_ptr<assetdb::CDragTokenLease> m_frame;
};

} // namespace orvia::views
