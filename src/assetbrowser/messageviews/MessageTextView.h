#pragma once

// CBrowserMessageTextView: the messages of a browser window as a report:
// "Title", "File", "Subject", "Comments", "Keywords", "Modified", "Author".
// The title column sorts by message number (by title when both numbers are
// 0), "Modified" by time, the others by text ignoring case. A double click
// reads the first selected message into the canvas; a row dragged carries
// its message when the file is there. The image report
// (CBrowserBitmapTextView) derives from it.

#include "assetbrowser/browserviews/BrowserTextView.h"
#include "assetbrowser/messageviews/RecordViewSupport.h"

#include <memory>

namespace orvia::views {
class CBrowserDragStarter;
}

namespace orvia::assetbrowser {

class CBrowserMessageTextView : public CBrowserTextView
{
public:
    static constexpr int kTitleColumn = 0;
    static constexpr int kModifiedColumn = 5;

    explicit CBrowserMessageTextView(CBrowserDoc* document, QWidget* parent = nullptr);
    ~CBrowserMessageTextView() override;

    static QWidget* MakeReport(CBrowserDoc* document, QWidget* parent);

    CRecordViewSupport& Support() { return *m_support; }
    views::CBrowserDragStarter* DragStarter() const { return m_dragStarter; }
    std::vector<int32_t> SelectedKeys() const;

    void EditCurrent() override;
    void DeleteCurrent() override;
    void UpdateCurrent() override;
    void UpdateThumbnail() override;
    void OpenCurrent() override;
    void PrepareContextMenu(int32_t row, CBrowserPopupMenu& menu) override;
    QMimeData* DragData(const std::vector<int32_t>& rows) override;
    // Besides the base's hints: a record's file state (every row's line
    // across is drawn again from its record).
    void OnUpdate(int32_t hint, intptr_t argument) override;

protected:
    CBrowserMessageTextView(CBrowserDoc* document, int32_t assetKind, QWidget* parent);
    QStringList BuildColumnTitles() override;
    void FillRows(std::vector<BrowserReportRow>* rows) override;
    bool HasComparison() const override { return true; }
    int CompareRows(const BrowserReportRow& a, const BrowserReportRow& b, int column) const override;
    // The order of two records by the title column.
    virtual int CompareTitles(const assetdb::MessageRecord& a, const assetdb::MessageRecord& b) const;

private:
    void Build();

    std::unique_ptr<CRecordViewSupport> m_support;
    views::CBrowserDragStarter* m_dragStarter = nullptr;
};

} // namespace orvia::assetbrowser
