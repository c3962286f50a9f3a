#pragma once

// CBrowserFontTextView: the font styles as a report of eight columns
// ("Typeface", "Style", "Height", "Edge Type", "Comments", "Keywords",
// "Modified", "Hot Key"), sorted by a heading: texts without regard to
// case, the height as a number and the date by time.

#include "assetbrowser/browserviews/BrowserTextView.h"

#include <memory>

namespace orvia::assetbrowser {

class CFontStyleDrops;

class CBrowserFontTextView : public CBrowserTextView
{
public:
    CBrowserFontTextView(CBrowserDoc* document, QWidget* parent);
    ~CBrowserFontTextView() override;

    static QWidget* Make(CBrowserDoc* document, QWidget* parent);

    void EditCurrent() override;
    void OpenFontEditor() override;
    void DeleteCurrent() override;
    void OpenCurrent() override;
    void UpdateCurrent() override;
    void PrepareContextMenu(int32_t row, CBrowserPopupMenu& menu) override;
    void RunKindCommand(uint32_t id) override;
    // The first of the rows, when its style is installed, as "OrviaFont".
    QMimeData* DragData(const std::vector<int32_t>& rows) override;

protected:
    QStringList BuildColumnTitles() override;
    void FillRows(std::vector<BrowserReportRow>* rows) override;
    bool HasComparison() const override { return true; }
    int CompareRows(const BrowserReportRow& a, const BrowserReportRow& b, int column) const override;

private:
    void Run(uint32_t id);

    std::unique_ptr<CFontStyleDrops> m_drops;
};

} // namespace orvia::assetbrowser
