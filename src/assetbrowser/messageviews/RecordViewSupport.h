#pragma once

// CRecordViewSupport: what the message and image views of a browser window
// share beside their bases: the records of the document's page by key, the
// drag data of a record, opening a record, deleting the selection, and the
// drops the view takes.
//
// Drops: a message view takes messages dragged from another browser window
// (added without a dialog); an image view takes images dragged from
// another window and picture files from the file manager. Files of one
// drop are added without reloading, and the image page is reloaded once
// when the drop ends (UWM_BROWSER_FILE_BATCH 0).

#include "assetdb/BrowserRecords.h"
#include "platform/messaging/MessageReceiver.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QMimeData;
class QWidget;

namespace orvia::views {
class CBrowserDropTarget;
}

namespace orvia::assetbrowser {

class CBrowserDoc;

class CRecordViewSupport
{
public:
    // `assetKind` kAssetMessages or kAssetImages; `view` is the widget whose
    // frame a drag names.
    CRecordViewSupport(CBrowserDoc* document, int32_t assetKind, QWidget* view);
    ~CRecordViewSupport();
    CRecordViewSupport(const CRecordViewSupport&) = delete;
    CRecordViewSupport& operator=(const CRecordViewSupport&) = delete;

    bool IsImages() const;
    // Takes the drops of `window` (the list's viewport).
    void RegisterDropTarget(QWidget* window);
    views::CBrowserDropTarget* DropTarget() const { return m_dropTarget.get(); }
    ReceiverRef Receiver() const { return m_receiver.Ref(); }

    // The page's records.
    const std::vector<assetdb::MessageRecord>& Records() const;
    const assetdb::MessageRecord* RecordOfKey(int32_t key) const;
    // Whether the record's file is there; a state not looked up yet is
    // looked up now (and kept in the document).
    bool IsPresent(const assetdb::MessageRecord& record);

    // The data of a drag of the record (null: not dragged).
    QMimeData* DragData(const assetdb::MessageRecord& record) const;
    // A message is read into the canvas; an image placed on the active canvas.
    void Open(const assetdb::MessageRecord& record);
    // Edit: the record dialog of the kind; on OK the record is stored and
    // the page reloaded.
    void Edit(const assetdb::MessageRecord& record);
    // Update (with the message saved into the record's file) and Update
    // Thumbnail (the thumbnail only): the record refreshed from the canvas
    // through `update` (the window's); messages only.
    bool UpdateFromCanvas(const assetdb::MessageRecord& record, bool saveMessage,
                          const std::function<bool(const assetdb::MessageRecord&, bool)>& update) const;
    // One key: deleted after the document's questions; several: each after
    // its own, the page reloaded once at the end.
    void Delete(const std::vector<int32_t>& keys);
    // A picture file from the file manager becomes an image record of the
    // document (the page is not reloaded).
    void AddImageFile(const QString& path) { AddImageRecord(m_document, path); }
    static void AddImageRecord(CBrowserDoc* document, const QString& path);

private:
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, std::unique_ptr<MessagePayload> payload);
    void AddDroppedRecord(int32_t kind, uint32_t token);

    CBrowserDoc* m_document;
    int32_t m_assetKind;
    QWidget* m_view;
    std::unique_ptr<views::CBrowserDropTarget> m_dropTarget;
    MessageReceiver m_receiver;
};

} // namespace orvia::assetbrowser
