#pragma once

// CBrowserTextView: the base of every browser report. One row per record
// of the document's page, one column per field, sorted by a heading's click
// with the kind's comparison; its own page scroll bar (unit: one record)
// stands for the whole record set, so the report never holds more than a
// page. A row whose asset is missing has a red line across it.
//
// A kind derives from it and gives the column names, the rows and the
// comparison, and its record commands.

#include "assetbrowser/browserviews/BrowserReportModel.h"
#include "assetbrowser/browserviews/BrowserViewHost.h"

#include <QWidget>

#include <cstdint>
#include <vector>

class QMimeData;
class QScrollBar;
class QTreeView;

namespace orvia::assetbrowser {

class CBrowserDoc;
class CBrowserPopupMenu;
class CListViewHeader;

class CBrowserTextView : public QWidget
{
public:
    CBrowserTextView(CBrowserDoc* document, int32_t assetKind, QWidget* parent = nullptr);
    ~CBrowserTextView() override;

    void SetHost(BrowserViewHost host) { m_host = std::move(host); }
    CBrowserDoc* Document() const { return m_document; }
    QTreeView* List() const { return m_list; }
    CListViewHeader* Header() const { return m_header; }
    CBrowserReportModel* Model() const { return m_model; }
    QScrollBar* PageScrollBar() const { return m_scrollBar; }
    int32_t AssetKind() const { return m_assetKind; }
    int32_t TotalCount() const { return m_total; }
    int32_t PageOffset() const { return m_pageOffset; }

    // Makes the columns and fills the first page.
    virtual void OnInitialUpdate();
    virtual void OnUpdate(int32_t hint, intptr_t argument);
    // Records per page of the report's height; 0 without rows.
    int32_t GetRowsPerPage() const;
    // Page Up/Down and the arrows at the page's ends load the next or
    // previous page; true when the report took the key.
    bool HandleKey(int key);
    void UpdateScrollBar();
    void OnPageScroll(int action, int position = 0);
    void ReloadRows();
    // Sorts by `column` in the direction of its mark.
    void SortByColumn(int column);
    // The selected rows, in the report's order.
    std::vector<int32_t> SelectedRows() const;
    // The key of the first selected row (-1: none).
    int32_t CurrentKey() const;
    std::vector<int32_t> SelectedKeys() const;
    void SelectRow(int row);

    virtual void EditCurrent() {}
    virtual void OpenFontEditor() {}
    virtual void DeleteCurrent() {}
    virtual void OpenCurrent() {}
    virtual void UpdateCurrent() {}
    virtual void UpdateThumbnail() {}
    virtual void PrepareContextMenu(int32_t row, CBrowserPopupMenu& menu)
    {
        (void)row;
        (void)menu;
    }
    virtual QMimeData* DragData(const std::vector<int32_t>& rows)
    {
        (void)rows;
        return nullptr;
    }
    // A command of the kind's own menu entries (the base has none).
    virtual void RunKindCommand(uint32_t id) { (void)id; }
    void RunRecordCommand(uint32_t id);
    void ShowRecordMenu(int32_t row, const QPoint& globalPos);

protected:
    virtual QStringList BuildColumnTitles() = 0;
    virtual void FillRows(std::vector<BrowserReportRow>* rows) = 0;
    // Whether the kind orders rows by a column; and the order: negative
    // when `a` comes before `b` in the down-arrow direction.
    virtual bool HasComparison() const { return false; }
    virtual int CompareRows(const BrowserReportRow& a, const BrowserReportRow& b, int column) const
    {
        (void)a;
        (void)b;
        (void)column;
        return 0;
    }
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    BrowserViewHost& Host() { return m_host; }

private:
    void ReadPagePosition();
    void SortRows(int column, bool down);

    CBrowserDoc* m_document;
    CBrowserReportModel* m_model;
    QTreeView* m_list;
    CListViewHeader* m_header;
    QScrollBar* m_scrollBar;
    BrowserViewHost m_host;
    int32_t m_assetKind;
    int32_t m_total = 0;
    int32_t m_pageOffset = 0;
    int32_t m_listener = 0;
};

} // namespace orvia::assetbrowser
