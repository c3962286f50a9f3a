#pragma once

// CBrowserFontTextView: the font styles as a report of eight columns
// ("Typeface", "Style", "Height", "Edge Type", "Comments", "Keywords",
// "Modified", "Hot Key"), sorted by a heading: texts without regard to
// case, the height as a number and the date by time.

#include "assetbrowser/browserviews/BrowserTextView.h"

namespace orvia::assetbrowser {

class CBrowserFontTextView : public CBrowserTextView
{
public:
    CBrowserFontTextView(CBrowserDoc* document, QWidget* parent);

    static QWidget* Make(CBrowserDoc* document, QWidget* parent);

    void EditCurrent() override;
    void OpenFontEditor() override;
    void DeleteCurrent() override;
    void OpenCurrent() override;
    void UpdateCurrent() override;
    void PrepareContextMenu(int32_t row, CBrowserPopupMenu& menu) override;
    void RunKindCommand(uint32_t id) override;

protected:
    QStringList BuildColumnTitles() override;
    void FillRows(std::vector<BrowserReportRow>* rows) override;
    bool HasComparison() const override { return true; }
    int CompareRows(const BrowserReportRow& a, const BrowserReportRow& b, int column) const override;

private:
    void Run(uint32_t id);
};

} // namespace orvia::assetbrowser
