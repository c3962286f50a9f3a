#include "ui/legacy/LegacyExchange.h"

#include "mainframe/MainFrame.h"
#include "core/security/ProtectedPassword.h"
#include "platform/messaging/Messaging.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "ui/legacy/LegacyMessageIds.h"
#include "ui/legacy/RGBFTPSaveDialog.h"
#include "views/MfcglView.h"
#include "views/legacy/VnxFontSet.h"
#include "views/legacy/VnxMessageImport.h"
#include "views/legacy/VnxSettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

const QString kExchangeFetchSection = QStringLiteral("VNXFTPSaveOptions");

void ExchangeMessage(const QString& text)
{
    orvia::PromptRequest request;
    request.text = text;
    request.icon = orvia::PromptIcon::Warning;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

void ExchangeFailure(const QString& path)
{
    orvia::PromptRequest request;
    request.text = QStringLiteral("Failure creating %1 as Export file").arg(path);
    request.buttons = orvia::PromptButtons::OK;
    request.icon = orvia::PromptIcon::Warning;
    orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

void ExchangeStatus(const QString& text)
{
    if (orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>())
        frame->ShowStatusText(text);
}

QString ExchangeString(const char* entry)
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(kExchangeFetchSection, QString::fromLatin1(entry));
}

bool ExchangeFlag(const char* entry)
{
    return orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(kExchangeFetchSection, QString::fromLatin1(entry), 0) != 0;
}

} // namespace

namespace orvia::ui {

bool CLegacyExchange::ExportToVaranox(QWidget* parent, CMfcglView* view)
{
    if (!view)
        return false;
    CRGBFTPSaveDialog dialog(parent);
    dialog.SetCanvasView(view);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Closed without Export: nothing to write.
    if (!dialog.ExportRequested())
        return true;
    RunExport(dialog, view);
    return true;
}

bool CLegacyExchange::RunExport(CRGBFTPSaveDialog& dialog, CMfcglView* view)
{
    bool localSave = dialog.LocalSaveEnabled();
    QString path = dialog.LocalPath();
    if (localSave && QFileInfo::exists(path) && !legacy::IgnoreVnxFontErrors()) {
        orvia::PromptRequest request;
        request.text = QStringLiteral("%1 exists, Overwrite ?").arg(path);
        request.buttons = orvia::PromptButtons::YesNo;
        request.icon = orvia::PromptIcon::Question;
        localSave = orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request) == orvia::IDYES;
    }
    // Without local save the file only passes through a file of this user's
    // own in the temporary folder (a unique name, mode 0600), removed when
    // the export ends.
    QTemporaryFile passing(QDir::tempPath() + QLatin1Char('/') + dialog.MessageNumber() + QStringLiteral(".XXXXXX"));
    if (!localSave) {
        if (!passing.open()) {
            ExchangeFailure(passing.fileTemplate());
            return false;
        }
        passing.close();
        path = passing.fileName();
    }
    bool written = false;
    if (dialog.TextMessage()) {
        QString title = dialog.Description();
        written = view && view->ExportVaranoxMessage(path, title);
    } else if (CMainFrame* frame = Service<CMainFrame>()) {
        written = frame->ExportRgbStill(path, dialog.Description());
    }
    if (!written) {
        ExchangeFailure(path);
        return false;
    }
    if (localSave)
        ExchangeStatus(QStringLiteral("Varanox! export to %1 succeeded\n").arg(path));
    bool sent = true;
    if (dialog.FtpEnabled()) {
        const QString kept = dialog.LocalPath();
        dialog.SetExportedPath(path);
        sent = dialog.SendMessageFile();
        dialog.SetExportedPath(kept);
        if (sent)
            ExchangeStatus(QStringLiteral("FTP to %1 succeeded\n").arg(dialog.FtpFolder()));
    }
    return sent;
}

VnxFetchRequest CLegacyExchange::FetchRequestFromSettings()
{
    VnxFetchRequest request;
    request.address = ExchangeString("IPAddress");
    request.userName = ExchangeString("Username");
    std::string password = ExchangeString("Password").toStdString();
    if (!password.empty() && !UnprotectPassword(password))
        password = ExchangeString("Password").toStdString();
    request.password = QString::fromStdString(password);
    request.remoteFolder = ExchangeString("RemoteDir");
    request.localFolder = ExchangeString("LocalDir");
    request.messageId = ExchangeString("MsgID");
    request.fetch = orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(kExchangeFetchSection, QStringLiteral("Fetch"), 1) != 0;
    request.overwrite = ExchangeFlag("Overwrite");
    request.passive = ExchangeFlag("Passive FTP Transfer");
    return request;
}

bool CLegacyExchange::ImportFromVaranox(QWidget* parent, CMfcglView* view)
{
    (void)parent;
    CMainFrame* frame = Service<CMainFrame>();
    if (!frame)
        return false;
    VnxFetchRequest request = FetchRequestFromSettings();
    const QString localFolder = request.localFolder;
    intptr_t result = 0;
    SendMessage(frame->Receiver(), msg::UWM_LEGACY_FETCH_REQUEST, 0, 0, MakePayload<VnxFetchRequest>(request),
                kInfinite, &result);
    if (result == 0 || !view)
        return false;
    // What came is read into the canvas: the message asked for (the first
    // of a range).
    const LegacyIdRequest ids = ParseLegacyIdRequest(request.messageId);
    QString name;
    if (ids.kind == LegacyIdKind::Single || ids.kind == LegacyIdKind::Range)
        name = LegacyMessageFileName(ids.first);
    if (name.isEmpty())
        return true;
    auto* fonts = dynamic_cast<legacy::CVnxFontSet*>(Service<ILegacyFontTable>());
    QString error;
    const bool read = legacy::ReadVaranoxMessage(
        QDir(localFolder).filePath(name), fonts ? fonts->FontFolder() : QString(), fonts,
        [view](uint32_t message, uintptr_t wParam, std::unique_ptr<MessagePayload> p) {
            return view->OnViewMessage(message, wParam, 0, std::move(p));
        },
        &error);
    if (!read)
        ExchangeMessage(error);
    return read;
}

intptr_t CLegacyExchange::ServeFetchRequest(VnxFetchRequest& request)
{
    const char* missing = nullptr;
    if (request.address.isEmpty())
        missing = "Missing IP Address Name";
    else if (request.fetch && request.remoteFolder.isEmpty())
        missing = "Missing Remote Directory Name";
    else if (request.fetch && request.localFolder.isEmpty())
        missing = "Missing Local Directory Name";
    else if (request.fetch && request.messageId.isEmpty())
        missing = "Missing FTP Msg ID Name";
    if (missing) {
        ExchangeMessage(QString::fromLatin1(missing));
        return 0;
    }
    CRGBFTPSaveDialog dialog;
    dialog.SetPassiveTransfer(request.passive);
    CMainFrame* frame = Service<CMainFrame>();
    if (frame)
        frame->SetQuietMode(true);
    const bool done = request.fetch ? dialog.FetchMessages(request) : dialog.BrowseRemoteMessages(request);
    if (frame)
        frame->SetQuietMode(false);
    return done ? 1 : 0;
}

} // namespace orvia::ui
