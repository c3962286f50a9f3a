#include "assetbrowser/search/BrowserFrameCommands.h"

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/browserdoc/BrowserHints.h"
#include "assetbrowser/browserviews/clipserver/QueltaIconView.h"
#include "assetbrowser/browserviews/stillstore/QuantelIconView.h"
#include "assetbrowser/catalogues/BrowserCatalogues.h"
#include "assetbrowser/frame/BrowserFrameWnd.h"
#include "assetbrowser/messageviews/RecordViewSupport.h"
#include "assetbrowser/search/BrowserSearchDlg.h"
#include "assetbrowser/search/MoveToMessageDialog.h"
#include "core/files/MessageNumber.h"
#include "document/commands/CommandIds.h"
#include "document/ports/AssetBrowser.h"
#include "mainframe/MainFrame.h"
#include "platform/services/ServiceSlot.h"
#include "ui/clipdevices/StillStoreSearchDlg.h"
#include "views/drops/BrowserBitmapDropTarget.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QUrl>

#include <memory>

namespace orvia::assetbrowser {

namespace {

constexpr qsizetype kPastedPathLimit = 260;

struct FrameSearchState
{
    QPointer<CBrowserSearchDlg> dialog;
    int32_t kind = kAssetNone;
};

// The catalogues of the clip-server or still-store view the frame shows.
CBrowserCatalogues* ShownCatalogues(const CBrowserFrame& frame)
{
    if (const auto* quelta = dynamic_cast<const CBrowserQueltaIconView*>(frame.ActiveView()))
        return quelta->Catalogues();
    if (const auto* store = dynamic_cast<const CBrowserQuantelIconView*>(frame.ActiveView()))
        return store->Catalogues();
    return nullptr;
}

// The still store's own search window over its filter; on OK the store
// lists again from its first entry.
void SearchFrameStillStore(CBrowserFrame& frame)
{
    CBrowserCatalogues* catalogues = ShownCatalogues(frame);
    if (!catalogues || !CStillStoreSearchDlg::EditFilter(&frame, &catalogues->StoreFilterMade()))
        return;
    catalogues->QuantelDatabase().position = 0;
    catalogues->ReloadQuantel(true);
}

void OpenFrameSearch(CBrowserFrame& frame, FrameSearchState& state)
{
    CBrowserDoc* document = frame.Document();
    if (!document)
        return;
    const int32_t kind = document->AssetKind();
    if (kind == kAssetQuantel) {
        if (state.dialog)
            state.dialog->close();
        SearchFrameStillStore(frame);
        return;
    }
    // A window of another kind goes; one of this kind comes forward.
    if (state.dialog && state.kind != kind)
        state.dialog->close();
    if (state.dialog) {
        state.dialog->raise();
        state.dialog->activateWindow();
        return;
    }
    CBrowserSearchDlg::Kind searchKind = CBrowserSearchDlg::Kind::Messages;
    assetdb::CBrowserSearchCriteria* criteria = nullptr;
    std::function<void()> run;
    switch (kind) {
    case kAssetFonts:
        searchKind = CBrowserSearchDlg::Kind::FontStyles;
        criteria = &document->FontCriteria();
        run = [document] { document->SearchFonts(); };
        break;
    case kAssetMessages:
        criteria = &document->MessageCriteria();
        run = [document] { document->SearchMessages(); };
        break;
    case kAssetImages:
        searchKind = CBrowserSearchDlg::Kind::Images;
        criteria = &document->BitmapCriteria();
        run = [document] { document->SearchBitmaps(); };
        break;
    case kAssetQueltaStills:
    case kAssetQueltaClips: {
        CBrowserCatalogues* catalogues = ShownCatalogues(frame);
        if (!catalogues)
            return;
        const bool stills = kind == kAssetQueltaStills;
        searchKind = stills ? CBrowserSearchDlg::Kind::QueltaStills : CBrowserSearchDlg::Kind::QueltaClips;
        criteria = &catalogues->QueltaCriteria();
        QPointer<CBrowserCatalogues> searched(catalogues);
        run = [searched, stills] {
            if (searched)
                searched->SearchQuelta(stills);
        };
        break;
    }
    default: return;
    }
    state.kind = kind;
    state.dialog = CBrowserSearchDlg::Open(searchKind, &frame, criteria, std::move(run), {});
}

void GoToFrameMessage(CBrowserFrame& frame)
{
    CBrowserDoc* document = frame.Document();
    if (!document)
        return;
    CMoveToMessageDialog dialog(&frame, [document](int32_t number) { return document->MessageNumberExists(number); });
    if (dialog.exec() == QDialog::Accepted)
        document->GoToMessage(frame.GetPageSize(), dialog.MessageNumber());
}

QStringList BrowserClipboardFiles()
{
    QStringList files;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.push_back(url.toLocalFile());
    }
    return files;
}

bool PasteBrowserMessage(CBrowserDoc& document, const QString& path)
{
    CMainFrame* frame = Service<CMainFrame>();
    if (!frame || !path.endsWith(QLatin1String(".orv"), Qt::CaseInsensitive))
        return false;
    const int32_t number = MessageNumberFromPath(path);
    if (frame->OnReadMessagePath(number, path) == 0)
        return false;
    if (IAssetBrowser* browser = Service<IAssetBrowser>())
        return browser->AddFile(path, Image());
    assetdb::MessageRecord record;
    record.messageNumber = number;
    record.pathAndFile = path;
    record.title = QFileInfo(path).completeBaseName();
    record.fileState = assetdb::BrowserFileState::Present;
    document.AddMessageRecord(std::move(record), false, false);
    return true;
}

} // namespace

int PasteBrowserFiles(CBrowserDoc& document, const QStringList& files)
{
    const int32_t kind = document.AssetKind();
    if (kind != kAssetMessages && kind != kAssetImages)
        return 0;
    int taken = 0;
    // The page's files are not watched while the paste adds to it.
    document.SetListWatching(kind, false);
    for (const QString& path : files) {
        if (path.size() > kPastedPathLimit)
            continue;
        if (kind == kAssetImages && views::CBrowserBitmapDropTarget::IsImageFileName(path)) {
            CRecordViewSupport::AddImageRecord(&document, path);
            ++taken;
        } else if (kind == kAssetMessages && PasteBrowserMessage(document, path)) {
            ++taken;
        }
    }
    if (kind == kAssetImages)
        document.RefreshBitmaps(document.SortAscending());
    else
        document.RefreshMessages(document.SortAscending());
    // The reloaded page is watched.
    document.SetListWatching(kind, true);
    return taken;
}

void AttachBrowserFrameCommands(CBrowserFrame& frame)
{
    auto search = std::make_shared<FrameSearchState>();
    CBrowserFrame* target = &frame;
    frame.SetCommandHandler(cmd::ID_BROWSER_SEARCH, [target, search] { OpenFrameSearch(*target, *search); });
    frame.SetCommandHandler(cmd::ID_BROWSER_GO_TO_MESSAGE, [target] { GoToFrameMessage(*target); });
    frame.SetCommandHandler(cmd::ID_EDIT_PASTE, [target] {
        if (CBrowserDoc* document = target->Document())
            PasteBrowserFiles(*document, BrowserClipboardFiles());
    });
}

} // namespace orvia::assetbrowser
