#pragma once

// CBrowserFontIconView: the font styles as icon cells (the style's sample,
// its name and its hot key); a style whose typeface is not installed is
// crossed out. Enter and a double click apply the style to the canvas; the
// record menu edits, updates, deletes and builds RGB fonts. Its twin
// CBrowserFontIconTextView shows one row per style with six text lines.

#include "assetbrowser/browserviews/BrowserIconView.h"

#include <memory>

namespace orvia::assetbrowser {

class CFontStyleDrops;

class CBrowserFontIconView : public CBrowserIconView
{
public:
    CBrowserFontIconView(CBrowserDoc* document, QWidget* parent, BrowserListForm form = BrowserListForm::Icons);
    ~CBrowserFontIconView() override;

    static QWidget* Make(CBrowserDoc* document, QWidget* parent);

    void EditCurrent() override;
    void DeleteCurrent() override;
    void UpdateCurrent() override;
    void OpenCurrent() override;
    void PrepareContextMenu(int32_t row, CBrowserPopupMenu& menu) override;
    void RunKindCommand(uint32_t id) override;
    // An installed style drags as "OrviaFont".
    QMimeData* DragData(int32_t row) override;
    // The drags and the drops (the icon list's) of the styles.
    CFontStyleDrops& Drops() { return *m_drops; }

protected:
    void FillCells(std::vector<BrowserCell>* cells) override;

private:
    void Run(uint32_t id);

    std::unique_ptr<CFontStyleDrops> m_drops;
};

} // namespace orvia::assetbrowser
