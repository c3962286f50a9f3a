#pragma once

// CBrowserMessageIconView: the messages of a browser window as icons (a
// grid of thumbnails with their titles) or as icons and text (one row per
// message: thumbnail, title and six lines: author, comments, keywords,
// file, subject, last modified). A double click or Enter reads the message
// into the canvas (the icon form only when its file is there); a message
// whose file is missing is crossed out and is not dragged. Dragged, a
// message carries its record and its file for the playlists; messages
// dragged from another browser window are added without a dialog.
//
// The image views (CBrowserBitmapIconView) derive from it.

#include "assetbrowser/browserviews/BrowserIconView.h"
#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/messageviews/RecordViewSupport.h"

#include <memory>

namespace orvia::views {
class CBrowserDragStarter;
}

namespace orvia::assetbrowser {

class CBrowserMessageIconView : public CBrowserIconView
{
public:
    CBrowserMessageIconView(CBrowserDoc* document, BrowserListForm form, QWidget* parent = nullptr);
    ~CBrowserMessageIconView() override;

    // The view table's makers.
    static QWidget* MakeIcons(CBrowserDoc* document, QWidget* parent);
    static QWidget* MakeIconText(CBrowserDoc* document, QWidget* parent);

    CRecordViewSupport& Support() { return *m_support; }
    views::CBrowserDragStarter* DragStarter() const { return List()->DragStarter(); }
    // The keys of the selected records (the current one without a selection).
    std::vector<int32_t> SelectedKeys() const;

    void EditCurrent() override;
    void DeleteCurrent() override;
    void UpdateCurrent() override;
    void UpdateThumbnail() override;
    void OpenCurrent() override;
    void PrepareContextMenu(int32_t row, CBrowserPopupMenu& menu) override;
    QMimeData* DragData(int32_t row) override;
    // Besides the base's hints: a record's file state (its cell repaints).
    void OnUpdate(int32_t hint, intptr_t argument) override;

protected:
    CBrowserMessageIconView(CBrowserDoc* document, BrowserListForm form, int32_t assetKind, QWidget* parent);
    void FillCells(std::vector<BrowserCell>* cells) override;
    // Whether a record is drawn as there (images: its stored state).
    virtual bool IsAvailable(const assetdb::MessageRecord& record) const;
    const assetdb::MessageRecord* RecordAtRow(int32_t row) const;

private:
    void Build();

    std::unique_ptr<CRecordViewSupport> m_support;
};

} // namespace orvia::assetbrowser
