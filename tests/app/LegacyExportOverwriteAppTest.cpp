// "Export &To Varanox!" from the File menu over a local file that exists:
// the operator is asked "%s exists, Overwrite ?"; declining keeps the local
// file as it was, and the export passes through a file of its own in the
// temporary folder (never the bare message number there), which is
// uploaded and then removed.

#include "app/OrviaApp.h"

#include "document/commands/CommandIds.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "support/AnsweringPresenter.h"
#include "support/FtpTestServer.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/ScopedTemporaryFolder.h"
#include "support/TempDir.h"
#include "ui/MainFrameWnd.h"
#include "ui/legacy/RGBFTPSaveDialog.h"
#include "views/MfcglView.h"

#include "MenuPick.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace legacy_export_overwrite_app_test {

using namespace orvia;

QStringList PassingFiles()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("0042*")}, QDir::Files | QDir::Hidden);
}

TEST(OrviaAppLegacyExportOverwrite, DecliningTheOverwriteExportsThroughAPrivateTemporaryFile)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    // The export's temporary files go to a folder of this test's own.
    const test::ScopedTemporaryFolder temporaryFolder;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    test::LogCapture log;
    test::FtpTestServer server;
    ASSERT_TRUE(server.Running()) << server.Error();
    server.MakeFolder("msgs");
    test::TempDir local;
    const QString kept = QString::fromStdString(local.file(".0042"));
    {
        QFile file(kept);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("the message kept here");
    }
    ServiceOrDefault<CRegistryStore>().WriteProfileInt(QStringLiteral("VNXFNTSaveOptions"), QStringLiteral("SkipWarnings"), 0);

    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    {
        CMainFrameWnd* window = app.GetMainWindow();
        ASSERT_NE(window, nullptr);
        if (!app.GetCanvasView())
            GTEST_SKIP() << "OpenGL cannot start here: no canvas view";
        const QStringList before = PassingFiles();

        auto answers = std::make_shared<test::AnsweringPresenter>(IDNO);
        ServiceOrDefault<PromptService>().SetHeadless(false);
        ServiceOrDefault<PromptService>().SetPresenter(answers);
        bool exported = false;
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
            dialog->MessageNumberEdit()->setText(QStringLiteral("42"));
            exported = dialog->OnExport();
            if (dialog->isVisible())
                dialog->reject();
        });
        EXPECT_TRUE(test::PickMenuItem(*window, cmd::ID_EXPORT_TO_LEGACY_CG, QStringLiteral("&File")));
        ServiceOrDefault<PromptService>().SetHeadless(true);
        EXPECT_TRUE(exported);
        EXPECT_TRUE(answers->texts.contains(QStringLiteral("%1 exists, Overwrite ?").arg(kept))) << answers->texts.join(
            QLatin1Char('|')).toStdString();
        QFile keptFile(kept);
        ASSERT_TRUE(keptFile.open(QIODevice::ReadOnly));
        EXPECT_EQ(keptFile.readAll(), QByteArray("the message kept here")) << "No keeps the local file";
        QFile uploaded(QString::fromStdString(server.PathOf("msgs/.0042")));
        ASSERT_TRUE(uploaded.open(QIODevice::ReadOnly)) << "the export reached the machine; asked: "
                                                        << answers->texts.join(QLatin1Char('|')).toStdString();
        EXPECT_GT(uploaded.size(), 0);
        EXPECT_NE(uploaded.readAll(), QByteArray("the message kept here"));
        EXPECT_EQ(PassingFiles(), before) << "the temporary file is gone after the upload";
    }
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace legacy_export_overwrite_app_test
