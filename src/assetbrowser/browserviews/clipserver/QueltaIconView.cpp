#include "assetbrowser/browserviews/clipserver/QueltaIconView.h"

#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/browserviews/BrowserPageModel.h"
#include "assetbrowser/browserviews/BrowserPopupMenu.h"
#include "assetbrowser/browserviews/clipserver/CatalogueCells.h"
#include "assetbrowser/catalogues/BrowserCatalogues.h"
#include "assetbrowser/catalogues/CatalogueInfoLines.h"
#include "assetbrowser/catalogues/CatalogueInsertion.h"
#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/messageviews/RecordViewSupport.h"
#include "core/files/BrowserDragBlock.h"
#include "platform/messaging/WindowMessages.h"
#include "views/drops/BrowserBitmapDropTarget.h"
#include "devices/clipserver/ClipServerFile.h"
#include "document/commands/CommandIds.h"
#include "ui/clipdevices/ClipServerExportDlg.h"
#include "ui/controls/AssetDrop.h"
#include "views/MfcglViewFwd.h"

#include <QMimeData>

namespace orvia::assetbrowser {

namespace {
// The file batch's end (UWM_BROWSER_FILE_BATCH's wParam).
constexpr uintptr_t kQueltaViewBatchEnds = 0;
} // namespace

CBrowserQueltaIconView::CBrowserQueltaIconView(CBrowserDoc* document, QWidget* parent)
    : CBrowserQueltaIconView(document, kAssetQueltaStills, QueltaThumbnailMode::Stills, parent)
{
}

CBrowserQueltaIconView::CBrowserQueltaIconView(CBrowserDoc* document, int32_t kind, QueltaThumbnailMode mode,
                                               QWidget* parent)
    : CBrowserIconView(document, BrowserListForm::Icons, kind, parent),
      m_catalogues(CBrowserCatalogues::Of(parent ? static_cast<QObject*>(parent) : this)),
      m_thumbnails(std::make_unique<CQueltaThumbnails>(mode)),
      m_dropTarget(std::make_unique<views::CBrowserBitmapDropTarget>()),
      m_receiver([this](uint32_t message, uintptr_t wParam, intptr_t, std::unique_ptr<MessagePayload> payload) {
          return OnDropMessage(message, wParam, std::move(payload));
      })
{
    // Nothing is dropped on clips but picture files.
    if (mode == QueltaThumbnailMode::Stills)
        m_dropTarget->AddFormat(kDragQueltaKind);
    m_dropTarget->Register(List()->viewport());
    m_dropTarget->SetNotifyWindow(this, m_receiver.Ref());
    m_thumbnails->SetCellListener([this](int32_t index) { OnCellPicture(index); });
    if (m_catalogues)
        m_catalogues->Listen(this, [this](int32_t hint, intptr_t argument) { OnUpdate(hint, argument); });
}

CBrowserQueltaIconView::~CBrowserQueltaIconView()
{
    m_receiver.Detach();
    m_thumbnails->StopThumbnailThread();
    m_thumbnails->DropCache();
}

QWidget* CBrowserQueltaIconView::Make(CBrowserDoc* document, QWidget* parent)
{
    return new CBrowserQueltaIconView(document, parent);
}

bool CBrowserQueltaIconView::IsBrowsingOn()
{
    return clipserver::CClipServerFile(clipserver::kDefaultPort).EnableBrowser();
}

CQueltaList* CBrowserQueltaIconView::KindList() const
{
    return m_catalogues ? &m_catalogues->Stills() : nullptr;
}

void CBrowserQueltaIconView::OnInitialUpdate()
{
    SetCellSize(kCellMedium);
    OnUpdate(kHintQueltaLoaded, reinterpret_cast<intptr_t>(KindList()));
}

void CBrowserQueltaIconView::showEvent(QShowEvent* event)
{
    CBrowserIconView::showEvent(event);
    LoadIfStale();
}

void CBrowserQueltaIconView::resizeEvent(QResizeEvent* event)
{
    CBrowserIconView::resizeEvent(event);
    // More (or other) cells may show now: they fetch their pictures.
    if (m_records && !m_records->empty())
        OnVisibleRangeChanged(List()->FirstVisibleItem(), List()->LastVisibleItem());
}

void CBrowserQueltaIconView::LoadIfStale()
{
    // The list is loaded the first time the window shows it.
    if (m_catalogues && !m_catalogues->IsLoaded(AssetKind()))
        m_catalogues->RefreshQueltaIfStale(IsStills());
}

void CBrowserQueltaIconView::OnUpdate(int32_t hint, intptr_t argument)
{
    // The frame made this the window's view.
    if (hint == kHintReloadView && argument == reinterpret_cast<intptr_t>(this))
        LoadIfStale();
    if (hint == kHintQueltaLoaded) {
        if (argument != 0 && argument == reinterpret_cast<intptr_t>(KindList()))
            SetRecordList(KindList());
        return;
    }
    CBrowserIconView::OnUpdate(hint, argument);
}

void CBrowserQueltaIconView::SetRecordList(CQueltaList* list)
{
    m_records = list;
    m_thumbnails->SetRecordList(list);
    ReloadList();
    if (m_records && !m_records->empty())
        OnVisibleRangeChanged(List()->FirstVisibleItem(), List()->LastVisibleItem());
}

void CBrowserQueltaIconView::FillCells(std::vector<BrowserCell>* cells)
{
    FillCatalogueCells(m_records, cells);
}

void CBrowserQueltaIconView::OnCellPicture(int32_t index)
{
    RefreshCatalogueCell(*List()->PageModel(), m_records, index);
}

void CBrowserQueltaIconView::OnVisibleRangeChanged(int32_t first, int32_t last)
{
    m_thumbnails->OnVisibleRangeChanged(first, last);
}

int32_t CBrowserQueltaIconView::FindNextByInitial(QChar letter)
{
    const int32_t found = CBrowserIconView::FindNextByInitial(letter);
    if (found >= 0) {
        // The new range fetches its pictures.
        List()->SetCurrentItem(found);
        List()->EnsureVisible(found);
        OnVisibleRangeChanged(List()->FirstVisibleItem(), List()->LastVisibleItem());
    }
    return found;
}

const QueltaRecord* CBrowserQueltaIconView::CurrentRecord() const
{
    const int32_t row = List()->GetCurrentItem();
    if (!m_records || row < 0 || row >= static_cast<int32_t>(m_records->size()))
        return nullptr;
    return &(*m_records)[static_cast<size_t>(row)];
}

void CBrowserQueltaIconView::AddInfoLines(CBrowserPopupMenu& menu, const std::vector<std::pair<QString, QString>>& lines)
{
    for (const auto& [label, value] : lines) {
        QAction* line = menu.addAction(label + QStringLiteral(": ") + value);
        line->setEnabled(false);
    }
}

void CBrowserQueltaIconView::PrepareContextMenu(int32_t row, CBrowserPopupMenu& menu)
{
    for (uint32_t id : {cmd::ID_BROWSER_EDIT_RECORD, cmd::ID_BROWSER_DELETE_RECORD}) {
        if (QAction* action = menu.Command(id))
            action->setEnabled(false);
    }
    if (!m_records || row < 0 || row >= static_cast<int32_t>(m_records->size()))
        return;
    List()->SetCurrentItem(row);
    menu.addSeparator();
    AddInfoLines(menu, ReadQueltaStillInfo((*m_records)[static_cast<size_t>(row)]));
}

void CBrowserQueltaIconView::OpenCurrent()
{
    const QueltaRecord* record = CurrentRecord();
    if (!record || List()->SelectedRows().empty() || record->fileState != assetdb::BrowserFileState::Present)
        return;
    InsertQueltaStill(*record, GetActiveMfcglView());
}

void CBrowserQueltaIconView::UpdateCurrent()
{
    // Export of the active canvas to the clip server.
    CMfcglView* canvas = GetActiveMfcglView();
    if (!canvas)
        return;
    CClipServerExportDlg dialog(canvas, window());
    dialog.exec();
}

intptr_t CBrowserQueltaIconView::OnDropMessage(uint32_t message, uintptr_t wParam,
                                              std::unique_ptr<MessagePayload> payload)
{
    switch (message) {
    case msg::UWM_BROWSER_FILE_DROPPED:
        // The frame's image import: the file becomes an image record.
        if (const auto* path = PayloadValue<QString>(payload.get()); path && Document())
            CRecordViewSupport::AddImageRecord(Document(), *path);
        return 0;
    case msg::UWM_BROWSER_FILE_BATCH:
        if (wParam == kQueltaViewBatchEnds && Document())
            Document()->RefreshBitmaps(Document()->SortAscending());
        return 1;
    default:
        // A still of another window (UWM_ASSET_DROPPED) changes nothing.
        return 0;
    }
}

QMimeData* CBrowserQueltaIconView::DragData(int32_t row)
{
    if (!m_records || row < 0 || row >= static_cast<int32_t>(m_records->size()) || !IsStills())
        return nullptr;
    const QueltaRecord& record = (*m_records)[static_cast<size_t>(row)];
    if (record.fileState != assetdb::BrowserFileState::Present)
        return nullptr;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(kQueltaDragFormat),
                  ui::WriteDroppedAsset(ui::DroppedAsset{record.name, QString::fromLatin1(kQueltaSourceText)}));
    return data;
}

} // namespace orvia::assetbrowser
