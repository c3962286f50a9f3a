#pragma once

// CBrowserQuantelIconView: a browser window's view of a still store's
// stills (kind 7), one page at a time: every still's picture of the page
// is fetched over FTP when the page is set (catalogues/QuantelThumbnails.h),
// Page Up, Page Down, Home and End page through the store, a right click
// reads the still's header (and keeps its owner, size and category in the
// record), open puts the still on the active canvas and Update exports the
// canvas to the still store.
//
// User-interface thread only.

#include "assetbrowser/browserviews/BrowserIconView.h"
#include "assetbrowser/frame/BrowserViewTable.h"
#include "assetbrowser/catalogues/QuantelThumbnails.h"
#include "assetbrowser/catalogues/QueltaRecord.h"

#include <memory>

namespace orvia::assetbrowser {

class CBrowserCatalogues;

class CBrowserQuantelIconView : public CBrowserIconView
{
public:
    explicit CBrowserQuantelIconView(CBrowserDoc* document, QWidget* parent = nullptr);
    ~CBrowserQuantelIconView() override;

    static QWidget* Make(CBrowserDoc* document, QWidget* parent);
    // Whether the still store's browsing is switched on (the setting
    // "EnableBrowser" of the still stores' section, 0 unless set).
    static bool IsBrowsingOn();

    void OnInitialUpdate() override;
    void OnUpdate(int32_t hint, intptr_t argument) override;
    bool OnNavigationKey(int key, const QString& text = QString()) override;
    void PrepareContextMenu(int32_t row, CBrowserPopupMenu& menu) override;
    void OpenCurrent() override;
    void UpdateCurrent() override;

    CQueltaList* RecordList() const { return m_records; }
    CQuantelThumbnails& Thumbnails() { return *m_thumbnails; }
    CBrowserCatalogues* Catalogues() const { return m_catalogues; }

protected:
    void FillCells(std::vector<BrowserCell>* cells) override;
    void showEvent(QShowEvent* event) override;

private:
    void SetRecordList(CQueltaList* list);
    void OnCellPicture(int32_t index);
    void LoadIfStale();

    CBrowserCatalogues* m_catalogues = nullptr;
    CQueltaList* m_records = nullptr;
    std::unique_ptr<CQuantelThumbnails> m_thumbnails;
};

} // namespace orvia::assetbrowser
