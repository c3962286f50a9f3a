#include "assetbrowser/browserviews/stillstore/QuantelIconView.h"

#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/browserviews/BrowserPageModel.h"
#include "assetbrowser/browserviews/BrowserPopupMenu.h"
#include "assetbrowser/browserviews/clipserver/CatalogueCells.h"
#include "assetbrowser/catalogues/BrowserCatalogues.h"
#include "assetbrowser/catalogues/CatalogueInfoLines.h"
#include "assetbrowser/catalogues/CatalogueInsertion.h"
#include "devices/stillstore/StillStoreBrowse.h"
#include "document/commands/CommandIds.h"
#include "platform/registry/RegistryStore.h"
#include "ui/MainFrameWnd.h"
#include "views/MfcglViewFwd.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>

namespace orvia::assetbrowser {

namespace {

// The virtual-key code of a Qt paging key; 0 for any other.
int32_t StorePagingKey(int key)
{
    switch (key) {
    case Qt::Key_PageUp:
        return CBrowserCatalogues::kKeyPageUp;
    case Qt::Key_PageDown:
        return CBrowserCatalogues::kKeyPageDown;
    case Qt::Key_End:
        return CBrowserCatalogues::kKeyEnd;
    case Qt::Key_Home:
        return CBrowserCatalogues::kKeyHome;
    default:
        return 0;
    }
}

} // namespace

CBrowserQuantelIconView::CBrowserQuantelIconView(CBrowserDoc* document, QWidget* parent)
    : CBrowserIconView(document, BrowserListForm::Icons, kAssetQuantel, parent),
      m_catalogues(CBrowserCatalogues::Of(parent ? static_cast<QObject*>(parent) : this)),
      m_thumbnails(std::make_unique<CQuantelThumbnails>())
{
    m_thumbnails->SetCellListener([this](int32_t index) { OnCellPicture(index); });
    if (m_catalogues)
        m_catalogues->Listen(this, [this](int32_t hint, intptr_t argument) { OnUpdate(hint, argument); });
}

CBrowserQuantelIconView::~CBrowserQuantelIconView()
{
    m_thumbnails->StopThumbnailThread();
}

QWidget* CBrowserQuantelIconView::Make(CBrowserDoc* document, QWidget* parent)
{
    return new CBrowserQuantelIconView(document, parent);
}

bool CBrowserQuantelIconView::IsBrowsingOn()
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(QString::fromLatin1(stillstore::kStillStoreSection),
                                                                   QStringLiteral("EnableBrowser"), 0) != 0;
}

void CBrowserQuantelIconView::OnInitialUpdate()
{
    SetCellSize(kCellMedium);
    OnUpdate(kHintQueltaLoaded, m_catalogues ? reinterpret_cast<intptr_t>(&m_catalogues->StoreStills()) : 0);
}

void CBrowserQuantelIconView::showEvent(QShowEvent* event)
{
    CBrowserIconView::showEvent(event);
    LoadIfStale();
}

void CBrowserQuantelIconView::LoadIfStale()
{
    // The store's first page is loaded the first time the window shows it.
    if (m_catalogues && !m_catalogues->IsLoaded(kAssetQuantel))
        m_catalogues->RefreshQuantelIfStale();
}

void CBrowserQuantelIconView::OnUpdate(int32_t hint, intptr_t argument)
{
    // The frame made this the window's view.
    if (hint == kHintReloadView && argument == reinterpret_cast<intptr_t>(this))
        LoadIfStale();
    if (hint == kHintQueltaLoaded) {
        if (m_catalogues && argument == reinterpret_cast<intptr_t>(&m_catalogues->StoreStills()))
            SetRecordList(&m_catalogues->StoreStills());
        return;
    }
    CBrowserIconView::OnUpdate(hint, argument);
}

void CBrowserQuantelIconView::SetRecordList(CQueltaList* list)
{
    m_records = list;
    ReloadList();
    m_thumbnails->SetRecordList(list);
}

void CBrowserQuantelIconView::FillCells(std::vector<BrowserCell>* cells)
{
    FillCatalogueCells(m_records, cells);
}

void CBrowserQuantelIconView::OnCellPicture(int32_t index)
{
    RefreshCatalogueCell(*List()->PageModel(), m_records, index);
}

bool CBrowserQuantelIconView::OnNavigationKey(int key, const QString& text)
{
    const int32_t paging = StorePagingKey(key);
    if (paging != 0 && m_catalogues)
        return m_catalogues->PageQuantel(paging);
    return CBrowserIconView::OnNavigationKey(key, text);
}

void CBrowserQuantelIconView::PrepareContextMenu(int32_t row, CBrowserPopupMenu& menu)
{
    // The still's header only: an empty menu when it cannot be read.
    menu.clear();
    if (!m_records || row < 0 || row >= static_cast<int32_t>(m_records->size()))
        return;
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    List()->SetCurrentItem(row);
    for (const auto& [label, value] :
         ReadStoreStillInfo((*m_records)[static_cast<size_t>(row)], m_thumbnails->StoreMaker())) {
        QAction* line = menu.addAction(label + QStringLiteral(": ") + value);
        line->setEnabled(false);
    }
    QGuiApplication::restoreOverrideCursor();
}

void CBrowserQuantelIconView::OpenCurrent()
{
    const int32_t row = List()->GetCurrentItem();
    if (!m_records || List()->SelectedRows().empty() || row < 0 || row >= static_cast<int32_t>(m_records->size()))
        return;
    const QueltaRecord& record = (*m_records)[static_cast<size_t>(row)];
    if (record.fileState != assetdb::BrowserFileState::Present)
        return;
    InsertQuantelImage(record, GetActiveMfcglView(), m_thumbnails->StoreMaker());
}

void CBrowserQuantelIconView::UpdateCurrent()
{
    // "Export to Still Store" of the main window, posted.
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* frame = dynamic_cast<CMainFrameWnd*>(top)) {
            QPointer<CMainFrameWnd> target(frame);
            QMetaObject::invokeMethod(
                frame,
                [target] {
                    if (target)
                        target->OnCommand(cmd::ID_EXPORT_TO_STILL_STORE);
                },
                Qt::QueuedConnection);
            return;
        }
    }
}

} // namespace orvia::assetbrowser
