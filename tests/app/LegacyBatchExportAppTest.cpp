// The legacy batch export in the running program: "Export To Varanox!" from
// the main window's menu, RGB messages, numbers 41 to 43 typed and "Batch
// Export" pressed: the canvas messages 41 and 42 are read in turn, written
// as RGB stills into the local folder and uploaded to a loopback FTP
// server; 43, which has no message, is passed over.

#include "app/OrviaApp.h"

#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "support/FtpTestServer.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "ui/MainFrameWnd.h"
#include "ui/legacy/RGBFTPSaveDialog.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace legacy_batch_export_app_test {

using namespace orvia;

TEST(OrviaAppLegacyBatchExport, TheDialogsBatchReadsExportsAndUploadsEachMessage)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    test::FtpTestServer server;
    ASSERT_TRUE(server.Running()) << server.Error();
    server.MakeFolder("msgs");
    test::TempDir local;
    test::TempDir messageFolder;
    const QString messages = QString::fromStdString(messageFolder.path());
    orvia::ServiceOrDefault<CRegistryStore>().SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"),
                                                        messages);

    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    {
        CMainFrameWnd* window = app.GetMainWindow();
        ASSERT_NE(window, nullptr);
        CMfcglView* view = app.GetCanvasView();
        if (!view)
            GTEST_SKIP() << "OpenGL cannot start here: no canvas view";
        CTimelineDoc* document = view->GetDocument();
        ASSERT_NE(document, nullptr);
        for (int32_t number : {41, 42}) {
            const QString path = document->GetMessageFilePath(number, QStringLiteral(".orv"));
            ASSERT_TRUE(path.startsWith(messages)) << path.toStdString();
            ASSERT_TRUE(document->DoSaveW(path, false)) << path.toStdString();
        }

        PromptCollector prompts(PromptCollector::Scope::Process);
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<ui::CRGBFTPSaveDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->RgbMessageButton()->setChecked(true);
            dialog->LocalEnableBox()->setChecked(true);
            dialog->LocalFolderBox()->setCurrentText(QString::fromStdString(local.path()));
            dialog->FtpEnableBox()->setChecked(true);
            dialog->IpAddressBox()->setCurrentText(QStringLiteral("127.0.0.1:%1").arg(server.Port()));
            dialog->UserNameEdit()->setText(QString::fromLatin1(test::FtpTestServer::kUser));
            dialog->PasswordEdit()->setText(QString::fromLatin1(test::FtpTestServer::kPassword));
            dialog->FtpFolderBox()->setCurrentText(QStringLiteral("msgs"));
            dialog->MessageNumberEdit()->setText(QStringLiteral("41-43"));
            auto* batch = dialog->findChild<QPushButton*>(QStringLiteral("batchExport"));
            ASSERT_NE(batch, nullptr);
            batch->click();
            EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open after a batch";
            dialog->reject();
        });
        EXPECT_TRUE(window->OnCommand(cmd::ID_EXPORT_TO_VARANOX));
        for (const char* name : {"/.0041", "/.0042"}) {
            EXPECT_TRUE(QFile::exists(QString::fromStdString(local.path()) + QString::fromLatin1(name))) << name;
            EXPECT_TRUE(QFile::exists(QString::fromStdString(server.PathOf(std::string("msgs") + name)))) << name;
        }
        EXPECT_FALSE(QFile::exists(QString::fromStdString(local.path()) + QStringLiteral("/.0043")));
        EXPECT_FALSE(QFile::exists(QString::fromStdString(server.PathOf("msgs/.0043"))));
        for (const auto& record : prompts.Records())
            ADD_FAILURE() << "unexpected prompt: " << record.text.toStdString();
    }
    EXPECT_EQ(app.ExitInstance(), 0);
    orvia::ServiceOrDefault<CRegistryStore>().DeleteValue(QStringLiteral("Preference"), QStringLiteral("MESSAGES"));
}

} // namespace legacy_batch_export_app_test
