#include "assetbrowser/fonts/FontIconView.h"

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/browserviews/BrowserPageModel.h"
#include "assetbrowser/browserviews/BrowserPopupMenu.h"
#include "assetbrowser/fonts/BrowserFontStyles.h"
#include "assetbrowser/fonts/FontStyleCells.h"
#include "assetbrowser/fonts/FontStyleCommands.h"
#include "assetbrowser/fonts/FontStyleDrops.h"
#include "document/commands/CommandIds.h"

namespace orvia::assetbrowser {

CBrowserFontIconView::CBrowserFontIconView(CBrowserDoc* document, QWidget* parent, BrowserListForm form)
    : CBrowserIconView(document, form, kAssetFonts, parent),
      m_drops(std::make_unique<CFontStyleDrops>(document, this))
{
    // Styles and legacy fonts are dropped on the icon list only.
    if (form == BrowserListForm::Icons)
        m_drops->RegisterDropTarget(List()->viewport());
}

CBrowserFontIconView::~CBrowserFontIconView() = default;

QMimeData* CBrowserFontIconView::DragData(int32_t row)
{
    const BrowserCell* cell = List()->PageModel()->Cell(row);
    if (!cell || !Document())
        return nullptr;
    CBrowserFontStyles& fonts = Document()->Fonts();
    const assetdb::FontStyleRecord* style = fonts.GetFontStyle(fonts.FontStyleIndexFromId(cell->key));
    return style ? m_drops->DragData(*style) : nullptr;
}

QWidget* CBrowserFontIconView::Make(CBrowserDoc* document, QWidget* parent)
{
    return new CBrowserFontIconView(document, parent);
}

void CBrowserFontIconView::FillCells(std::vector<BrowserCell>* cells)
{
    if (!Document())
        return;
    for (const assetdb::FontStyleRecord& style : Document()->FontStyles())
        cells->push_back(FontStyleCell(style));
}

void CBrowserFontIconView::Run(uint32_t id)
{
    if (!Document())
        return;
    std::vector<int32_t> keys = SelectedKeys();
    if (keys.empty() && CurrentKey() >= 0)
        keys.push_back(CurrentKey());
    // Only the icon list asks before an RGB font style is replaced.
    RunFontStyleCommand(*Document(), id, keys, List()->Form() == BrowserListForm::Icons, this);
}

void CBrowserFontIconView::EditCurrent()
{
    Run(cmd::ID_BROWSER_EDIT_RECORD);
}

void CBrowserFontIconView::DeleteCurrent()
{
    Run(cmd::ID_BROWSER_DELETE_RECORD);
}

void CBrowserFontIconView::UpdateCurrent()
{
    Run(cmd::ID_BROWSER_UPDATE_RECORD);
}

void CBrowserFontIconView::OpenCurrent()
{
    Run(cmd::ID_BROWSER_LOAD_FROM_DATABASE);
}

void CBrowserFontIconView::RunKindCommand(uint32_t id)
{
    Run(id);
}

void CBrowserFontIconView::PrepareContextMenu(int32_t row, CBrowserPopupMenu& menu)
{
    (void)row;
    const assetdb::FontStyleRecord* style = nullptr;
    if (Document()) {
        CBrowserFontStyles& fonts = Document()->Fonts();
        style = fonts.GetFontStyle(fonts.FontStyleIndexFromId(CurrentKey()));
    }
    const bool several = List()->SelectionState() == CBrowserListBox::kSelectionSeveral;
    PrepareFontStyleMenu(menu, style, several,
                         List()->Form() == BrowserListForm::Icons ? FontMenuForm::IconList
                                                                  : FontMenuForm::IconTextList);
}

} // namespace orvia::assetbrowser
