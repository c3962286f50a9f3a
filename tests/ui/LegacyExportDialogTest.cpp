// The legacy export dialog against a loopback FTP server: message numbers,
// the local and temporary paths, the upload, the recent lists, the stored
// password, and the fetch of messages by id, range, wildcard and selection.

#include "ui/legacy/LegacyExchange.h"
#include "ui/legacy/RGBFTPSaveDialog.h"

#include "core/security/ProtectedPassword.h"
#include "mainframe/MainFrame.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"

#include "support/FtpTestServer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "support/WidgetApplication.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using orvia::PromptCollector;
using orvia::VnxFetchRequest;
using orvia::test::FtpTestServer;
using orvia::ui::CLegacyExchange;
using orvia::ui::CRGBFTPSaveDialog;

const QString kOptions = QStringLiteral("RGBFTPSaveOptions");

QString FileText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
}

QStringList PromptTexts(const PromptCollector& prompts)
{
    QStringList texts;
    for (const auto& record : prompts.Records())
        texts << record.text;
    return texts;
}

class LegacyExportDialog : public ::testing::Test
{
protected:
    void SetUp() override
    {
        orvia::test::WidgetApplication();
        for (const char* key : {"RGBFTPSaveOptions", "VNXFTPSaveOptions", "VnxExport"})
            orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QString::fromLatin1(key));
        ASSERT_TRUE(server.Running()) << server.Error();
        server.MakeFolder("msgs");
    }

    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(server.Port()); }

    void FillFtp(CRGBFTPSaveDialog& dialog)
    {
        dialog.FtpEnableBox()->setChecked(true);
        dialog.IpAddressBox()->setCurrentText(Address());
        dialog.UserNameEdit()->setText(QString::fromLatin1(FtpTestServer::kUser));
        dialog.PasswordEdit()->setText(QString::fromLatin1(FtpTestServer::kPassword));
        dialog.FtpFolderBox()->setCurrentText(QStringLiteral("msgs"));
    }

    VnxFetchRequest Request(const QString& id) const
    {
        VnxFetchRequest request;
        request.address = Address();
        request.userName = QString::fromLatin1(FtpTestServer::kUser);
        request.password = QString::fromLatin1(FtpTestServer::kPassword);
        request.remoteFolder = QStringLiteral("msgs");
        request.localFolder = QString::fromStdString(local.path());
        request.messageId = id;
        return request;
    }

    FtpTestServer server;
    orvia::test::TempDir local;
};

TEST_F(LegacyExportDialog, MessageNumbersAreCheckedAndWrittenWithFourDigits)
{
    PromptCollector prompts;
    const struct
    {
        const char* number;
        bool accepted;
        const char* text;
    } cases[] = {
        {"42", true, "0042"},
        {"10000", false, "Message number range is 0-9999"},
        {"-3", false, "Message number range is 0-9999"},
        {"", false, "No Message Number specified"},
    };
    for (const auto& c : cases) {
        prompts.Clear();
        CRGBFTPSaveDialog dialog;
        dialog.LocalEnableBox()->setChecked(true);
        dialog.LocalFolderBox()->setCurrentText(QString::fromStdString(local.path()));
        dialog.MessageNumberEdit()->setText(QString::fromLatin1(c.number));
        EXPECT_EQ(dialog.OnExport(), c.accepted) << c.number;
        if (c.accepted) {
            EXPECT_EQ(dialog.MessageNumber(), QString::fromLatin1(c.text));
            EXPECT_EQ(dialog.LocalPath(), QString::fromStdString(local.path()) + QStringLiteral("/.0042"));
            EXPECT_TRUE(dialog.ExportRequested());
        } else {
            EXPECT_EQ(PromptTexts(prompts), QStringList{QString::fromLatin1(c.text)}) << c.number;
        }
    }
}

TEST_F(LegacyExportDialog, MissingFoldersAreNamed)
{
    PromptCollector prompts;
    CRGBFTPSaveDialog dialog;
    dialog.MessageNumberEdit()->setText(QStringLiteral("1"));
    dialog.LocalEnableBox()->setChecked(false);
    dialog.FtpEnableBox()->setChecked(false);
    EXPECT_FALSE(dialog.OnExport());
    dialog.FtpEnableBox()->setChecked(true);
    dialog.FtpFolderBox()->setCurrentText(QString());
    EXPECT_FALSE(dialog.OnExport());
    dialog.FtpEnableBox()->setChecked(false);
    dialog.LocalEnableBox()->setChecked(true);
    dialog.LocalFolderBox()->setCurrentText(QString());
    EXPECT_FALSE(dialog.OnExport());
    EXPECT_EQ(PromptTexts(prompts), (QStringList{QStringLiteral("No Directory Path specified"),
                                                 QStringLiteral("Invalid FTP Directory Path"),
                                                 QStringLiteral("Invalid Local Directory Path")}));
}

// The local folder is checked as the path preferences check folders: a
// missing drive is refused, a missing folder offered for creation (the
// unattended answer cancels), and nothing is exported meanwhile.
TEST_F(LegacyExportDialog, TheLocalFolderIsCheckedBeforeAnExport)
{
    PromptCollector prompts;
    const QString drive = QStringLiteral("/mnt/orvia-no-such-drive");
    const QString missing = QString::fromStdString(local.file("not-yet"));
    for (const QString& folder : {drive, missing}) {
        prompts.Clear();
        CRGBFTPSaveDialog dialog;
        dialog.MessageNumberEdit()->setText(QStringLiteral("7"));
        dialog.LocalEnableBox()->setChecked(true);
        dialog.LocalFolderBox()->setCurrentText(folder);
        EXPECT_FALSE(dialog.OnExport()) << folder.toStdString();
        ASSERT_EQ(prompts.Count(), 1u) << folder.toStdString();
        const QString expected = folder == drive ? QStringLiteral("Invalid Drive: ") + drive : missing;
        EXPECT_EQ(PromptTexts(prompts).front(), expected);
        EXPECT_FALSE(QDir(missing).exists());
    }
}

TEST(LegacyExportDialogBatch, TheNumberFieldGivesTheBatchRange)
{
    const struct
    {
        const char* text;
        bool taken;
        int32_t first;
        int32_t last;
    } cases[] = {
        {"42", true, 42, 42}, {"40-49", true, 40, 49}, {" 7 - 9 ", true, 7, 9}, {"0-9999", true, 0, 9999},
        {"10000", false, 0, 0}, {"9-3", false, 0, 0},  {"4-", false, 0, 0},    {"a", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& c : cases) {
        int32_t first = -1;
        int32_t last = -1;
        EXPECT_EQ(CRGBFTPSaveDialog::ParseBatchRange(QString::fromLatin1(c.text), &first, &last), c.taken) << c.text;
        if (c.taken) {
            EXPECT_EQ(first, c.first) << c.text;
            EXPECT_EQ(last, c.last) << c.text;
        }
    }
}

TEST_F(LegacyExportDialog, WithoutLocalSaveTheFilePassesThroughTheTemporaryFolder)
{
    PromptCollector prompts;
    CRGBFTPSaveDialog dialog;
    dialog.LocalEnableBox()->setChecked(false);
    FillFtp(dialog);
    dialog.MessageNumberEdit()->setText(QStringLiteral("42"));
    ASSERT_TRUE(dialog.OnExport());
    EXPECT_EQ(dialog.LocalPath(), QDir::tempPath() + QStringLiteral("/0042"));
    QFile file(dialog.LocalPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("message");
    file.close();
    EXPECT_TRUE(dialog.SendMessageFile());
    EXPECT_EQ(FileText(QString::fromStdString(server.PathOf("msgs/.0042"))), QStringLiteral("message"));
    EXPECT_TRUE(PromptTexts(prompts).isEmpty());
    // The batch's upload of one message deletes the passing file.
    EXPECT_TRUE(dialog.OnSendExportedMessage(7, QDir::tempPath()));
}

TEST_F(LegacyExportDialog, AChosenFileSetsNumberAndFolder)
{
    CRGBFTPSaveDialog dialog;
    const QString folder = QString::fromStdString(local.path());
    dialog.ApplyChosenLocalFile(folder + QStringLiteral("/.0123"));
    EXPECT_EQ(dialog.MessageNumberEdit()->text(), QStringLiteral("0123"));
    EXPECT_EQ(dialog.LocalFolderBox()->currentText(), folder);
    dialog.ApplyChosenLocalFile(folder + QStringLiteral("/news"));
    EXPECT_EQ(dialog.MessageNumberEdit()->text(), QStringLiteral("0000"));
    dialog.ApplyChosenLocalFile(QString());
    EXPECT_EQ(dialog.MessageNumberEdit()->text(), QStringLiteral("0000"));
    EXPECT_TRUE(dialog.LocalFolderBox()->currentText().isEmpty());
}

TEST_F(LegacyExportDialog, RecentListsKeepTheNewestFirstOnce)
{
    const QString folder = QString::fromStdString(local.path());
    for (const QString& ftp : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")}) {
        CRGBFTPSaveDialog dialog;
        dialog.LocalEnableBox()->setChecked(true);
        dialog.LocalFolderBox()->setCurrentText(folder);
        dialog.FtpFolderBox()->setCurrentText(ftp);
        dialog.SaveOptions();
    }
    EXPECT_EQ(CRGBFTPSaveDialog::RecentEntries(QStringLiteral("RemoteMsgDir")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(CRGBFTPSaveDialog::RecentEntries(QStringLiteral("MessageDir")), QStringList{folder});
}

TEST_F(LegacyExportDialog, PasswordsAreStoredOnlyProtected)
{
    {
        CRGBFTPSaveDialog dialog;
        FillFtp(dialog);
        dialog.SavePasswordBox()->setChecked(true);
        dialog.SaveOptions();
    }
    const QString stored = orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(kOptions, QStringLiteral("Password"));
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(QString::fromLatin1(FtpTestServer::kPassword)));
    {
        CRGBFTPSaveDialog dialog;
        EXPECT_EQ(dialog.PasswordEdit()->text(), QString::fromLatin1(FtpTestServer::kPassword));
    }
    // A password stored in the clear is used, then written protected.
    orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(kOptions, QStringLiteral("Password"), QStringLiteral("clear-pw"));
    {
        CRGBFTPSaveDialog dialog;
        EXPECT_EQ(dialog.PasswordEdit()->text(), QStringLiteral("clear-pw"));
    }
    std::string rewritten = orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(kOptions, QStringLiteral("Password")).toStdString();
    EXPECT_NE(rewritten, "clear-pw");
    ASSERT_TRUE(orvia::UnprotectPassword(rewritten));
    EXPECT_EQ(rewritten, "clear-pw");
    // Unticking Save drops the stored password.
    {
        CRGBFTPSaveDialog dialog;
        dialog.SavePasswordBox()->setChecked(false);
        dialog.SaveOptions();
    }
    EXPECT_TRUE(orvia::ServiceOrDefault<CRegistryStore>().GetProfileString(kOptions, QStringLiteral("Password")).isEmpty());
}

TEST_F(LegacyExportDialog, FetchByIdRangeAndThumbnail)
{
    server.MakeFile("msgs/.0042", "m42");
    server.MakeFile("msgs/.12345678", "long");
    server.MakeFile("msgs/.0042.TN", "thumb");
    server.MakeFile("msgs/.0010", "m10");
    server.MakeFile("msgs/.0012", "m12");
    PromptCollector prompts;
    CRGBFTPSaveDialog dialog;
    for (const char* id : {"0042", "12345678", "0042.TN", "10-12"}) {
        VnxFetchRequest request = Request(QString::fromLatin1(id));
        EXPECT_TRUE(dialog.FetchMessages(request)) << id;
    }
    const QString folder = QString::fromStdString(local.path());
    EXPECT_EQ(FileText(folder + QStringLiteral("/.0042")), QStringLiteral("m42"));
    EXPECT_EQ(FileText(folder + QStringLiteral("/.12345678")), QStringLiteral("long"));
    EXPECT_EQ(FileText(folder + QStringLiteral("/.0042.TN")), QStringLiteral("thumb"));
    EXPECT_EQ(FileText(folder + QStringLiteral("/.0010")), QStringLiteral("m10"));
    EXPECT_EQ(FileText(folder + QStringLiteral("/.0012")), QStringLiteral("m12"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/.0011")));
    EXPECT_TRUE(PromptTexts(prompts).isEmpty());
}

// Escape before a find or a fetch ends the run as terminated: what was
// fetched before stays, nothing after it is fetched, and it is no error.
TEST_F(LegacyExportDialog, EscapeEndsAFetchAsTerminated)
{
    server.MakeFile("msgs/.0010", "m10");
    server.MakeFile("msgs/.0011", "m11");
    server.MakeFile("msgs/.0012", "m12");
    PromptCollector prompts;
    CRGBFTPSaveDialog dialog;
    int asked = 0;
    // Held down from the second look on.
    dialog.SetEscapeKey([&asked] { return ++asked > 2; });
    VnxFetchRequest request = Request(QStringLiteral("10-12"));
    EXPECT_TRUE(dialog.FetchMessages(request));
    const QString folder = QString::fromStdString(local.path());
    EXPECT_EQ(FileText(folder + QStringLiteral("/.0010")), QStringLiteral("m10"));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/.0011")));
    EXPECT_FALSE(QFile::exists(folder + QStringLiteral("/.0012")));
    EXPECT_TRUE(PromptTexts(prompts).isEmpty());
}

TEST_F(LegacyExportDialog, FetchRefusalsAndCancel)
{
    server.MakeFile("msgs/.0042", "m42");
    server.MakeFile("msgs/evil name", "x");
    PromptCollector prompts;
    CRGBFTPSaveDialog dialog;
    for (const char* id : {"123456789", "12a"}) {
        prompts.Clear();
        VnxFetchRequest request = Request(QString::fromLatin1(id));
        EXPECT_FALSE(dialog.FetchMessages(request)) << id;
        EXPECT_EQ(PromptTexts(prompts), QStringList{QStringLiteral("Error Invalid File ID")}) << id;
    }
    // A local file already there: the question's unattended answer is Cancel.
    QFile existing(QString::fromStdString(local.file(".0042")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    prompts.Clear();
    VnxFetchRequest request = Request(QStringLiteral("*"));
    EXPECT_TRUE(dialog.FetchMessages(request));
    EXPECT_EQ(FileText(existing.fileName()), QStringLiteral("old"));
    EXPECT_TRUE(PromptTexts(prompts).front().endsWith(QStringLiteral(".0042 exists, Overwrite ?")));
    // The wildcard passes over names that are no message ids: nothing but
    // the two message names ever reaches the local folder.
    EXPECT_EQ(QDir(QString::fromStdString(local.path())).entryList(QDir::Files | QDir::Hidden), QStringList{".0042"});

    prompts.Clear();
    VnxFetchRequest missing = Request(QStringLiteral("0042"));
    missing.remoteFolder = QStringLiteral("nowhere");
    EXPECT_FALSE(dialog.FetchMessages(missing));
    EXPECT_EQ(PromptTexts(prompts), QStringList{QStringLiteral("Remote Directory Not Found")});
}

// The fetch's report in the status bar: a run the operator cancelled at the
// first overwrite question is reported terminated with no file; a missing
// remote folder is an error of its own and reports nothing.
TEST_F(LegacyExportDialog, AFetchReportsItsFilesInTheStatusBar)
{
    server.MakeFile("msgs/.0042", "m42");
    QFile existing(QString::fromStdString(local.file(".0042")));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("old");
    existing.close();
    orvia::CMainFrame frame;
    orvia::ScopedService<orvia::CMainFrame> frameService(&frame);
    orvia::test::LogCapture log;
    PromptCollector prompts;
    CRGBFTPSaveDialog dialog;
    VnxFetchRequest request = Request(QStringLiteral("0042"));
    EXPECT_TRUE(dialog.FetchMessages(request)) << "a cancel is no error";
    EXPECT_EQ(FileText(existing.fileName()), QStringLiteral("old"));
    const std::vector<std::string> reported = log.Lines("StatusText");
    ASSERT_FALSE(reported.empty());
    EXPECT_NE(reported.back().find("FTP transfer terminated with 0 files transferred"), std::string::npos)
        << reported.back();

    prompts.Clear();
    VnxFetchRequest missing = Request(QStringLiteral("0042"));
    missing.remoteFolder = QStringLiteral("nowhere");
    EXPECT_FALSE(dialog.FetchMessages(missing));
    EXPECT_EQ(PromptTexts(prompts), QStringList{QStringLiteral("Remote Directory Not Found")});
    EXPECT_EQ(log.Lines("StatusText").size(), reported.size()) << "no report without the remote folder";
}

TEST_F(LegacyExportDialog, TheMainWindowChecksARequest)
{
    PromptCollector prompts;
    CLegacyExchange exchange;
    VnxFetchRequest request = Request(QStringLiteral("0042"));
    request.address.clear();
    EXPECT_EQ(exchange.ServeFetchRequest(request), 0);
    request = Request(QString());
    EXPECT_EQ(exchange.ServeFetchRequest(request), 0);
    EXPECT_EQ(PromptTexts(prompts), (QStringList{QStringLiteral("Missing IP Address Name"),
                                                 QStringLiteral("Missing FTP Msg ID Name")}));
    server.MakeFile("msgs/.0007", "m7");
    request = Request(QStringLiteral("7"));
    EXPECT_EQ(exchange.ServeFetchRequest(request), 1);
    EXPECT_EQ(FileText(QString::fromStdString(local.file(".0007"))), QStringLiteral("m7"));
}

} // namespace
