#include "assetbrowser/catalogues/CatalogueInsertion.h"

#include "devices/clipserver/ClipServerFile.h"
#include "devices/stillstore/StillStoreFtpFile.h"
#include "platform/log/Logger.h"
#include "platform/prompt/PromptService.h"
#include "views/MfcglView.h"
#include "views/CanvasViewMessages.h"

namespace orvia::assetbrowser {

namespace {

constexpr const char* kInsertStillSource = "Quelta";
constexpr const char* kInsertLogChannel = "Browser";

} // namespace

bool InsertQueltaStill(const QueltaRecord& record, CMfcglView* view)
{
    if (!view)
        return false;
    const std::string name = record.name.toStdString();
    clipserver::CClipServerFile still(name, 0);
    clipserver::StillInfo info;
    if (!still.GetFileInfo(&info)) {
        CLogger::Instance().Log(1, kInsertLogChannel, "Quelta still %s not read: %s", name.c_str(),
                                still.GetLastHWError().c_str());
        return false;
    }
    still.Close();
    if (info.texts[clipserver::StillInfo::kStillId].empty()) {
        orvia::ServiceOrDefault<PromptService>().Prompt(PromptRequest::FromType(QStringLiteral("Quelta File Does Not Exist"), MB_OK));
        return false;
    }
    return view->OnAssetDropped(nullptr, views::AssetDrop{record.name, QString::fromLatin1(kInsertStillSource)},
                                Qt::NoModifier, view->rect().center());
}

bool InsertQuantelImage(const QueltaRecord& record, CMfcglView* view, const StillStoreMaker& makeStore)
{
    if (!view || !makeStore)
        return false;
    const std::unique_ptr<stillstore::CStillStoreFtpFile> store = makeStore();
    if (!store)
        return false;
    const bool inserted =
        view->ImportImageFile(record.fileId, record.name, CMfcglView::kImportStillStoreItem, store.get()) != nullptr;
    store->Close();
    return inserted;
}

} // namespace orvia::assetbrowser
