// The export dialog's FTP side: the upload of a message, the batch's
// messages, and the fetch of messages from the legacy machine.

#include "ui/legacy/RGBFTPSaveDialog.h"

#include "document/export/EscapeKey.h"

#include "mainframe/MainFrame.h"
#include "platform/ftp/FtpConnection.h"
#include "platform/ftp/InternetSession.h"
#include "platform/prompt/PromptService.h"
#include "ui/dialogs/ftp/FtpBrowseExDialog.h"
#include "ui/legacy/LegacyMessageIds.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

namespace {

constexpr int kFetchSearchNotice = 50;

// The address field's host and port ("host" or "host:port").
void FtpHostAndPort(const QString& address, std::string* host, int* port)
{
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const int given = colon > 0 ? address.mid(colon + 1).toInt(&ok) : 0;
    if (ok && given > 0 && given < 65536) {
        *host = address.left(colon).toStdString();
        *port = given;
    } else {
        *host = address.toStdString();
        *port = orvia::kDefaultFtpPort;
    }
}

class FetchWaitCursor
{
public:
    FetchWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~FetchWaitCursor() { QApplication::restoreOverrideCursor(); }
    FetchWaitCursor(const FetchWaitCursor&) = delete;
    FetchWaitCursor& operator=(const FetchWaitCursor&) = delete;
};

QString FetchFolderWithSeparator(const QString& folder)
{
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

int FetchAsk(const QString& text)
{
    orvia::PromptRequest request;
    request.text = text;
    request.buttons = orvia::PromptButtons::YesNoCancel;
    request.icon = orvia::PromptIcon::Question;
    return orvia::ServiceOrDefault<orvia::PromptService>().Prompt(request);
}

} // namespace

namespace orvia::ui {

std::unique_ptr<CFtpConnection> CRGBFTPSaveDialog::ConnectFtp(CInternetSession& session, bool passive)
{
    if (m_ipAddress.isEmpty()) {
        ShowMessage(QStringLiteral("Missing IP Address"));
        return nullptr;
    }
    std::string host;
    int port = kDefaultFtpPort;
    FtpHostAndPort(m_ipAddress, &host, &port);
    std::string reason;
    std::unique_ptr<CFtpConnection> connection = session.GetFtpConnection(
        host, m_userName.toStdString(), m_password.toStdString(), port, passive, &reason);
    if (!connection) {
        PromptRequest request;
        request.text = QStringLiteral("Error connection to %1").arg(m_ipAddress);
        request.caption = QString::fromStdString(reason);
        request.icon = PromptIcon::Warning;
        orvia::ServiceOrDefault<PromptService>().Prompt(request);
    }
    return connection;
}

bool CRGBFTPSaveDialog::SendMessageFile()
{
    if (!m_ftpEnabled)
        return true;
    if (m_messageNumber.isEmpty()) {
        ShowMessage(QStringLiteral("No message number specified"));
        return false;
    }
    CInternetSession session("OrviaFTP");
    session.EnableStatusCallback(true);
    std::unique_ptr<CFtpConnection> connection = ConnectFtp(session, m_passive);
    if (!connection)
        return false;
    FetchWaitCursor wait;
    const QString remote = m_ftpFolder + QStringLiteral("/.") + m_messageNumber;
    const bool sent = QFileInfo(m_localPath).isAbsolute()
                      && connection->PutFile(m_localPath.toStdString(), remote.toStdString());
    connection->Close();
    if (!sent)
        ShowMessage(QStringLiteral("Error During FTP Transfer"));
    return sent;
}

void CRGBFTPSaveDialog::UseBatchMessage(int32_t number, const QString& folder)
{
    m_messageNumber = QStringLiteral("%1").arg(number, 4, 10, QLatin1Char('0'));
    m_localPath = folder + (folder.endsWith(QLatin1Char('/')) ? QStringLiteral(".") : QStringLiteral("/."))
                  + m_messageNumber;
}

bool CRGBFTPSaveDialog::OnSendExportedMessage(int32_t number, const QString& folder)
{
    if (folder.isEmpty() || !m_ftpEnabled)
        return false;
    const QString kept = m_messageNumber;
    UseBatchMessage(number, folder);
    if (SendMessageFile())
        ShowStatus(QStringLiteral("FTP to %1 succeeded\n").arg(m_ftpFolder));
    if (!m_localSave)
        QFile::remove(m_localPath);
    m_messageNumber = kept;
    return true;
}

bool CRGBFTPSaveDialog::OnRgbExportMessage(int32_t number, const QString& folder)
{
    if (folder.isEmpty() || !m_rgbMessage)
        return false;
    const QString kept = m_messageNumber;
    UseBatchMessage(number, folder);
    CMainFrame* frame = Service<CMainFrame>();
    const bool written = frame && frame->ExportRgbStill(m_localPath, m_description);
    m_messageNumber = kept;
    return written;
}

std::unique_ptr<CFtpConnection> CRGBFTPSaveDialog::ConnectForRequest(CInternetSession& session,
                                                                     const orvia::VnxFetchRequest& request)
{
    m_ipAddress = request.address;
    m_userName = request.userName;
    m_password = request.password;
    session.EnableStatusCallback(true);
    return ConnectFtp(session, m_passive);
}

bool CRGBFTPSaveDialog::EscapePressed() const
{
    return m_escapeKey ? m_escapeKey() : IsEscapeKeyDown();
}

bool CRGBFTPSaveDialog::FetchOne(CFtpConnection& connection, const orvia::VnxFetchRequest& request, const QString& name,
                                 int* fetched, bool* terminated)
{
    // The local file is always this folder and a name built from the
    // number; nothing the server says becomes part of a local path.
    const QString local = FetchFolderWithSeparator(request.localFolder) + name;
    const QString remote = FetchFolderWithSeparator(request.remoteFolder) + name;
    if (EscapePressed()) {
        *terminated = true;
        return true;
    }
    if (QFileInfo::exists(local) && !request.overwrite) {
        const int answer = FetchAsk(QStringLiteral("%1 exists, Overwrite ?").arg(local));
        if (answer == IDCANCEL) {
            *terminated = true;
            return true;
        }
        if (answer != IDYES)
            return true;
    }
    ShowStatus(QStringLiteral("Transferring %1 ").arg(remote));
    if (!QFileInfo(request.localFolder).isDir()) {
        ShowMessage(QStringLiteral("Local Directory Not Found"));
        return false;
    }
    if (!connection.GetFile(remote.toStdString(), local.toStdString())) {
        const QString reason = QString::fromStdString(connection.LastError());
        ShowMessage(reason.isEmpty() ? QStringLiteral("Error During FTP Transfer") : reason);
        return false;
    }
    ++*fetched;
    return true;
}

bool CRGBFTPSaveDialog::FetchMessages(orvia::VnxFetchRequest& request)
{
    FetchWaitCursor wait;
    CInternetSession session("OrviaFTP");
    std::unique_ptr<CFtpConnection> connection = ConnectForRequest(session, request);
    if (!connection) {
        ShowStatus(QStringLiteral("FTP transferred 0 files"));
        return false;
    }
    std::vector<FtpEntry> entries;
    if (!connection->ListFolder(FetchFolderWithSeparator(request.remoteFolder).toStdString(), &entries)) {
        ShowMessage(QStringLiteral("Remote Directory Not Found"));
        return false;
    }
    bool result = true;
    bool terminated = false;
    int fetched = 0;
    const LegacyIdRequest ids = ParseLegacyIdRequest(request.messageId);
    // The remote names of the folder, for the wildcard and the ranges.
    auto present = [&entries](const QString& name) {
        for (const FtpEntry& entry : entries) {
            if (!entry.isDirectory && QString::fromStdString(entry.name) == name)
                return true;
        }
        return false;
    };
    switch (ids.kind) {
    case LegacyIdKind::Selected: {
        const QStringList names = request.selection;
        for (const QString& name : names) {
            const std::optional<LegacyMessageId> id = ParseLegacyMessageId(name);
            if (!id) {
                ShowMessage(QStringLiteral("Error Invalid File ID"));
                result = false;
                continue;
            }
            result = FetchOne(*connection, request, LegacyMessageFileName(*id), &fetched, &terminated) && result;
            if (terminated)
                break;
        }
        break;
    }
    case LegacyIdKind::Wildcard:
        ShowStatus(QStringLiteral("Searching for files ... "));
        for (const FtpEntry& entry : entries) {
            if (entry.isDirectory)
                continue;
            const QString name = QString::fromStdString(entry.name);
            const qsizetype point = name.lastIndexOf(QLatin1Char('.'), name.endsWith(QLatin1String(".TN")) ? -4 : -1);
            const std::optional<LegacyMessageId> id = ParseLegacyMessageId(name.mid(point < 0 ? 0 : point));
            if (!id)
                continue;
            result = FetchOne(*connection, request, LegacyMessageFileName(*id), &fetched, &terminated) && result;
            if (terminated)
                break;
        }
        break;
    case LegacyIdKind::Range: {
        int missed = 0;
        bool noticed = false;
        for (uint64_t n = ids.first.number; n <= ids.last.number && !terminated; ++n) {
            LegacyMessageId id = ids.first;
            id.number = static_cast<uint32_t>(n);
            const QString name = LegacyMessageFileName(id);
            // Escape ends the search as it ends the fetches.
            if (EscapePressed()) {
                terminated = true;
                break;
            }
            if (!present(name)) {
                if (++missed >= kFetchSearchNotice && !noticed) {
                    ShowStatus(QStringLiteral("Searching for files ... "));
                    noticed = true;
                }
                continue;
            }
            result = FetchOne(*connection, request, name, &fetched, &terminated) && result;
        }
        break;
    }
    case LegacyIdKind::Single: {
        const QString name = LegacyMessageFileName(ids.first);
        request.selection = QStringList{name};
        result = FetchOne(*connection, request, name, &fetched, &terminated);
        break;
    }
    case LegacyIdKind::Invalid:
        ShowMessage(QStringLiteral("Error Invalid File ID"));
        result = false;
        break;
    }
    if (ids.kind == LegacyIdKind::Range || ids.kind == LegacyIdKind::Wildcard)
        request.selection.clear();
    connection->Close();
    ShowStatus(terminated ? QStringLiteral("FTP transfer terminated with %1 files transferred").arg(fetched)
                          : QStringLiteral("FTP transferred %1 files").arg(fetched));
    return result;
}

bool CRGBFTPSaveDialog::BrowseRemoteMessages(orvia::VnxFetchRequest& request)
{
    FetchWaitCursor wait;
    CInternetSession session("OrviaFTP");
    std::unique_ptr<CFtpConnection> connection = ConnectForRequest(session, request);
    if (!connection)
        return false;
    CFTPBrowseExDialog browse(parentWidget(), connection.get(), &request.remoteFolder, request.selection);
    if (browse.exec() == QDialog::Accepted) {
        request.remoteFolder = browse.ChosenPath();
        request.selection = browse.FileNames();
        if (request.selection.size() == 1)
            request.messageId = request.selection.front();
        else if (request.selection.size() > 1)
            request.messageId = kLegacySelectedFiles;
        else
            request.messageId.clear();
    }
    connection->Close();
    return true;
}

} // namespace orvia::ui
