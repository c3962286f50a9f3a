// The canvas view's import of a still-store still: the picture fetched over
// the still store's connection, kept as a PNG in the images folder (so that
// the message finds it again when it is read), and inserted as an image
// object named after it.

#include "views/MfcglView.h"

#include "devices/stillstore/StillPicture.h"
#include "devices/stillstore/StillStoreFtpFile.h"
#include "devices/stillstore/StillStoreList.h"
#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>

namespace {

constexpr const char* kStillImportImagesKind = "IMAGES";
constexpr const char* kStillImportUnknownError = "Unknown Error retrieving still store file";

void ShowStillImportFailure(const QString& reason)
{
    orvia::PromptRequest request;
    request.text = QStringLiteral("Could not create object!\n") + reason;
    request.icon = orvia::PromptIcon::Warning;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

QString StillImportFolder()
{
    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    const QString images = frame ? frame->GetAssetDirectory(QString::fromLatin1(kStillImportImagesKind)) : QString();
    return !images.isEmpty() && QDir(images).exists() ? images : QDir::tempPath();
}

// The still's picture as a local PNG; empty (and `reason` set) when it
// cannot be fetched or read.
QString FetchStillPicture(orvia::stillstore::CStillStoreFtpFile& store, const std::string& id, QString* reason)
{
    QTemporaryFile fetched(QDir::tempPath() + QStringLiteral("/orvia-import-XXXXXX.vpb"));
    if (!fetched.open()) {
        *reason = QString::fromLatin1(kStillImportUnknownError);
        return {};
    }
    fetched.close();
    if (!store.GetPicture(id, fetched.fileName().toStdString())) {
        *reason = store.LastError().empty() ? QString::fromLatin1(kStillImportUnknownError)
                                            : QString::fromStdString(store.LastError());
        return {};
    }
    QFile file(fetched.fileName());
    if (!file.open(QIODevice::ReadOnly)) {
        *reason = QString::fromLatin1(kStillImportUnknownError);
        return {};
    }
    const QByteArray bytes = file.readAll();
    orvia::stillstore::StillPicture picture;
    std::string error;
    if (!orvia::stillstore::ReadStillPicture(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())),
                                             &picture, &error)) {
        *reason = QString::fromStdString(error);
        return {};
    }
    const QString kept = QDir(StillImportFolder()).filePath(QString::fromStdString(id) + QStringLiteral(".png"));
    if (!orvia::stillstore::WriteStillPng(picture, kept.toStdString())) {
        *reason = QStringLiteral("The still cannot be written to ") + kept;
        return {};
    }
    return kept;
}

} // namespace

// Kind 0: the file at `path` as ImportImage. Kind kImportStillStoreItem:
// `path` is a still's identifier on the still store `store` (its current
// volume); the picture is fetched, kept as "<id>.png" in the images
// folder and inserted as an image object. A still that cannot be fetched
// or read says "Could not create object!" with the reason; null then.
C2DObjectPrimitive* CMfcglView::ImportImageFile(const QString& path, const QString& name, int32_t kind,
                                                orvia::stillstore::CStillStoreFtpFile* store)
{
    if (kind != kImportStillStoreItem)
        return kind == 0 ? ImportImage(path, name) : nullptr;
    const std::string id = path.trimmed().toStdString();
    QString reason = QString::fromLatin1(kStillImportUnknownError);
    if (!store || !orvia::stillstore::IsStillId(id)) {
        ShowStillImportFailure(store ? QStringLiteral("Invalid still identifier") : reason);
        return nullptr;
    }
    const QString local = FetchStillPicture(*store, id, &reason);
    if (local.isEmpty()) {
        ShowStillImportFailure(reason);
        return nullptr;
    }
    // Null too when the picture went into a template's text, or the
    // operator cancelled its embedding: ImportImage asked and says nothing.
    return ImportImage(local, name);
}
