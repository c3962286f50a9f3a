#include "assetbrowser/fonts/FontTextView.h"

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/browserviews/BrowserPopupMenu.h"
#include "assetbrowser/browserviews/BrowserReportModel.h"
#include "assetbrowser/fonts/BrowserFontStyles.h"
#include "assetbrowser/fonts/FontStyleCells.h"
#include "assetbrowser/fonts/FontStyleCommands.h"
#include "assetbrowser/fonts/FontStyleDrops.h"
#include "document/commands/CommandIds.h"
#include "views/drops/BrowserDragStarter.h"

#include <QTreeView>

namespace orvia::assetbrowser {

namespace {
constexpr int kFontReportHeightColumn = 2;
constexpr int kFontReportDateColumn = 6;
} // namespace

CBrowserFontTextView::CBrowserFontTextView(CBrowserDoc* document, QWidget* parent)
    : CBrowserTextView(document, kAssetFonts, parent),
      m_drops(std::make_unique<CFontStyleDrops>(document, this))
{
    QWidget* viewport = List()->viewport();
    new views::CBrowserDragStarter(
        viewport,
        [this](const QPoint& at) -> QMimeData* {
            const QModelIndex index = List()->indexAt(at);
            return index.isValid() ? DragData({index.row()}) : nullptr;
        },
        [this](const QPoint& at) { return List()->visualRect(List()->indexAt(at)); });
}

CBrowserFontTextView::~CBrowserFontTextView() = default;

QMimeData* CBrowserFontTextView::DragData(const std::vector<int32_t>& rows)
{
    const BrowserReportRow* row = rows.empty() ? nullptr : Model()->Row(rows.front());
    if (!row || !Document())
        return nullptr;
    CBrowserFontStyles& fonts = Document()->Fonts();
    const assetdb::FontStyleRecord* style = fonts.GetFontStyle(fonts.FontStyleIndexFromId(row->key));
    return style ? m_drops->DragData(*style) : nullptr;
}

QWidget* CBrowserFontTextView::Make(CBrowserDoc* document, QWidget* parent)
{
    return new CBrowserFontTextView(document, parent);
}

QStringList CBrowserFontTextView::BuildColumnTitles()
{
    return FontStyleReportColumns();
}

void CBrowserFontTextView::FillRows(std::vector<BrowserReportRow>* rows)
{
    if (!Document())
        return;
    for (const assetdb::FontStyleRecord& style : Document()->FontStyles())
        rows->push_back(FontStyleReportRow(style));
}

int CBrowserFontTextView::CompareRows(const BrowserReportRow& a, const BrowserReportRow& b, int column) const
{
    if (column == kFontReportHeightColumn) {
        const int left = a.texts.value(column).toInt();
        const int right = b.texts.value(column).toInt();
        return left < right ? -1 : left > right ? 1 : 0;
    }
    if (column == kFontReportDateColumn && Document()) {
        CBrowserFontStyles& fonts = Document()->Fonts();
        const assetdb::FontStyleRecord* left = fonts.GetFontStyle(fonts.FontStyleIndexFromId(a.key));
        const assetdb::FontStyleRecord* right = fonts.GetFontStyle(fonts.FontStyleIndexFromId(b.key));
        const int64_t l = left ? left->lastModified : 0;
        const int64_t r = right ? right->lastModified : 0;
        return l < r ? -1 : l > r ? 1 : 0;
    }
    return a.texts.value(column).compare(b.texts.value(column), Qt::CaseInsensitive);
}

void CBrowserFontTextView::Run(uint32_t id)
{
    if (Document())
        RunFontStyleCommand(*Document(), id, SelectedKeys(), false, this);
}

void CBrowserFontTextView::EditCurrent()
{
    Run(cmd::ID_BROWSER_EDIT_RECORD);
}

void CBrowserFontTextView::OpenFontEditor()
{
    Run(cmd::ID_BROWSER_OPEN_FONT_EDITOR);
}

void CBrowserFontTextView::DeleteCurrent()
{
    Run(cmd::ID_BROWSER_DELETE_RECORD);
}

void CBrowserFontTextView::OpenCurrent()
{
    Run(cmd::ID_BROWSER_LOAD_FROM_DATABASE);
}

void CBrowserFontTextView::UpdateCurrent()
{
    Run(cmd::ID_BROWSER_UPDATE_RECORD);
}

void CBrowserFontTextView::RunKindCommand(uint32_t id)
{
    Run(id);
}

void CBrowserFontTextView::PrepareContextMenu(int32_t row, CBrowserPopupMenu& menu)
{
    (void)row;
    const assetdb::FontStyleRecord* style = nullptr;
    if (Document()) {
        CBrowserFontStyles& fonts = Document()->Fonts();
        style = fonts.GetFontStyle(fonts.FontStyleIndexFromId(CurrentKey()));
    }
    PrepareFontStyleMenu(menu, style, SelectedKeys().size() > 1, FontMenuForm::Report);
}

} // namespace orvia::assetbrowser
