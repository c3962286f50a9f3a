#pragma once

// CBrowserQueltaIconView: a browser window's view of the clip server's
// stills (kind 4), one icon per still, its picture fetched from the server
// for the visible cells only and cached when it scrolls away
// (catalogues/QueltaThumbnails.h). The list loads the first time the view
// is shown. A right click shows the still's description and fields read
// live from the server; open (double click, Enter) puts the still on the
// active canvas; Update exports the active canvas to the clip server.
// Picture files dropped on the list are added to the window's images;
// stills dragged from another browser window are taken and do nothing.
// CBrowserQueltaClipIconView shows the clips (kind 5) the same way (no
// still is taken there).
//
// User-interface thread only.

#include "assetbrowser/browserviews/BrowserIconView.h"
#include "assetbrowser/frame/BrowserViewTable.h"
#include "assetbrowser/catalogues/QueltaRecord.h"
#include "assetbrowser/catalogues/QueltaThumbnails.h"
#include "platform/messaging/MessageReceiver.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace orvia::views {
class CBrowserBitmapDropTarget;
}

namespace orvia::assetbrowser {

class CBrowserCatalogues;

class CBrowserQueltaIconView : public CBrowserIconView
{
public:
    CBrowserQueltaIconView(CBrowserDoc* document, QWidget* parent = nullptr);
    ~CBrowserQueltaIconView() override;

    // The frame's view table's maker.
    static QWidget* Make(CBrowserDoc* document, QWidget* parent);
    // Whether the clip server's still browsing is switched on (its
    // setting "Enable Browser"); while it is off the kind's button is
    // disabled.
    static bool IsBrowsingOn();

    void OnInitialUpdate() override;
    void OnUpdate(int32_t hint, intptr_t argument) override;
    void OnVisibleRangeChanged(int32_t first, int32_t last) override;
    void PrepareContextMenu(int32_t row, CBrowserPopupMenu& menu) override;
    void OpenCurrent() override;
    void UpdateCurrent() override;
    int32_t FindNextByInitial(QChar letter) override;
    QMimeData* DragData(int32_t row) override;

    CQueltaList* RecordList() const { return m_records; }
    CQueltaThumbnails& Thumbnails() { return *m_thumbnails; }
    CBrowserCatalogues* Catalogues() const { return m_catalogues; }
    // The record of the current cell; null without one.
    const QueltaRecord* CurrentRecord() const;
    // The drop target of the list (picture files; stills of other windows).
    views::CBrowserBitmapDropTarget* DropTarget() const { return m_dropTarget.get(); }

protected:
    CBrowserQueltaIconView(CBrowserDoc* document, int32_t kind, QueltaThumbnailMode mode, QWidget* parent);
    void FillCells(std::vector<BrowserCell>* cells) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Loads this kind's list when the window has not yet.
    void LoadIfStale();
    bool IsStills() const { return m_thumbnails->Mode() == QueltaThumbnailMode::Stills; }
    // Attaches `list` (the catalogue's list of this kind) and asks for the
    // visible cells' pictures.
    void SetRecordList(CQueltaList* list);
    // The catalogue's list of this kind.
    virtual CQueltaList* KindList() const;
    void AddInfoLines(CBrowserPopupMenu& menu, const std::vector<std::pair<QString, QString>>& lines);

private:
    void OnCellPicture(int32_t index);
    intptr_t OnDropMessage(uint32_t message, uintptr_t wParam, std::unique_ptr<MessagePayload> payload);

    CBrowserCatalogues* m_catalogues = nullptr;
    CQueltaList* m_records = nullptr;
    std::unique_ptr<CQueltaThumbnails> m_thumbnails;
    std::unique_ptr<views::CBrowserBitmapDropTarget> m_dropTarget;
    MessageReceiver m_receiver;
};

} // namespace orvia::assetbrowser
