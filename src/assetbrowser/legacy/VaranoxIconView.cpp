#include "assetbrowser/legacy/VaranoxIconView.h"

#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/browserviews/BrowserPopupMenu.h"
#include "assetbrowser/legacy/VaranoxFontSlots.h"
#include "core/files/BrowserDragBlock.h"
#include "document/commands/CommandIds.h"
#include "platform/services/ServiceSlot.h"
#include "ui/dialogs/VaranoxFontBrowseDialog.h"
#include "views/drops/BrowserBitmapDropTarget.h"

#include <QAction>

namespace orvia::assetbrowser {

namespace {
// The side of a slot's picture, as the browser's other thumbnails.
constexpr int32_t kVaranoxThumbnailSide = 80;
} // namespace

CBrowserVaranoxIconView::CBrowserVaranoxIconView(CBrowserDoc* document, QWidget* parent)
    : CBrowserIconView(document, BrowserListForm::Icons, kAssetVaranox, parent),
      m_dropTarget(std::make_unique<views::CBrowserBitmapDropTarget>())
{
    // The view takes legacy font drops and does nothing with them.
    m_dropTarget->AddFormat(kDragVaranoxKind);
    m_dropTarget->Register(List()->viewport());
    SetCellSize(kCellMedium);
}

CBrowserVaranoxIconView::~CBrowserVaranoxIconView()
{
    if (CVaranoxFontSlots* slots = Slots())
        slots->SetSlotChanged({});
}

QWidget* CBrowserVaranoxIconView::MakeIcons(CBrowserDoc* document, QWidget* parent)
{
    return new CBrowserVaranoxIconView(document, parent);
}

CVaranoxFontSlots* CBrowserVaranoxIconView::Slots() const
{
    if (m_slots)
        return m_slots;
    return dynamic_cast<CVaranoxFontSlots*>(Service<ILegacyFontKeys>());
}

void CBrowserVaranoxIconView::FillCells(std::vector<BrowserCell>* cells)
{
    CVaranoxFontSlots* slots = Slots();
    if (!slots)
        return;
    slots->SetSlotChanged([this](int32_t) { ReloadList(); });
    for (int32_t slot = 0; slot < CVaranoxFontSlots::kSlotCount; ++slot) {
        const VaranoxSlotEntry& entry = slots->Entry(slot);
        BrowserCell cell;
        cell.key = slot;
        cell.name = entry.fileName;
        cell.subText = slots->HotKeyText(slot);
        cell.thumbnail = slots->Thumbnail(slot, kVaranoxThumbnailSide);
        cells->push_back(std::move(cell));
    }
}

void CBrowserVaranoxIconView::OnUpdate(int32_t hint, intptr_t argument)
{
    // The browser's own record drops never reach the slots.
    if (hint == kHintVaranoxList)
        ReloadList();
    CBrowserIconView::OnUpdate(hint, argument);
}

void CBrowserVaranoxIconView::SelectCurrentSlot()
{
    if (CVaranoxFontSlots* slots = Slots())
        slots->SelectSlot(List()->GetCurrentItem());
}

void CBrowserVaranoxIconView::OpenCurrent()
{
    SelectCurrentSlot();
    CVaranoxFontSlots* slots = Slots();
    if (slots && slots->HasFontFile(slots->SelectedSlot()))
        slots->ApplySlot(slots->SelectedSlot());
}

void CBrowserVaranoxIconView::DeleteCurrent()
{
    SelectCurrentSlot();
    if (CVaranoxFontSlots* slots = Slots())
        slots->ClearEntry(slots->SelectedSlot());
}

void CBrowserVaranoxIconView::OnFontFileChosen(const QString& path)
{
    SelectCurrentSlot();
    if (CVaranoxFontSlots* slots = Slots(); slots && isVisible())
        slots->LoadFontFile(path);
}

void CBrowserVaranoxIconView::BrowseForFonts()
{
    if (m_browseOpen)
        return;
    m_browseOpen = true;
    new CVaranoxFontBrowseDialog(this, &m_browseOpen, [this](const QString& path) { OnFontFileChosen(path); });
}

void CBrowserVaranoxIconView::PrepareContextMenu(int32_t row, CBrowserPopupMenu& menu)
{
    SelectCurrentSlot();
    connect(menu.addAction(QStringLiteral("&Browse For Fonts...")), &QAction::triggered, this,
            [this] { BrowseForFonts(); });
    connect(menu.addAction(QStringLiteral("&Delete Varanox Font")), &QAction::triggered, this,
            [this] { DeleteCurrent(); });
    connect(menu.addAction(QStringLiteral("&Custom Font Editor")), &QAction::triggered, this,
            [this] { OpenFontEditor(); });
    CVaranoxFontSlots* slots = Slots();
    if (!slots || !slots->HasFontFile(row))
        return;
    menu.addSeparator();
    menu.addAction(QStringLiteral("Font File: %1").arg(slots->Entry(row).fullPath))->setEnabled(false);
    for (const QString& line : slots->FontInfoLines(row))
        menu.addAction(line)->setEnabled(false);
}

void CBrowserVaranoxIconView::OpenFontEditor()
{
    SelectCurrentSlot();
    if (CVaranoxFontSlots* slots = Slots())
        slots->OpenCustomFontEditor(slots->SelectedSlot());
}

} // namespace orvia::assetbrowser
