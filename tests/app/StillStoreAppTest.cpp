// The still store in the running program, against a loopback FTP server:
// File > "Export to S&till Store" renders the canvas as a still and stores
// it with its thumbnail; File > "Import from &Still Store" lists the store,
// narrows the list through "&Search...", previews the thumbnail and inserts
// the still into the canvas as an image object.

#include "app/OrviaApp.h"

#include "document/commands/CommandIds.h"
#include "platform/registry/RegistryStore.h"
#include "scene/graph/SceneGraph.h"
#include "support/ProgramArguments.h"
#include "ui/MainFrameWnd.h"
#include "ui/clipdevices/StillStoreExportDlg.h"
#include "ui/clipdevices/StillStoreImportDlg.h"
#include "ui/clipdevices/StillStoreSearchDlg.h"
#include "views/MfcglView.h"

#include "support/FtpTestServer.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using orvia::test::FtpTestServer;

TEST(OrviaAppStillStore, TheCanvasGoesToTheStoreAndComesBackAsAnImageObject)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;

    FtpTestServer server;
    if (!server.Running())
        GTEST_SKIP() << "no loopback FTP server: " << server.Error();
    server.MakeFolder("0");
    const QString address = QStringLiteral("127.0.0.1:%1").arg(server.Port());
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QStringLiteral("Quantel");
    store.DeleteKey(section);
    store.WriteProfileString(section, QStringLiteral("Hostname"), QStringLiteral("store"));
    store.WriteProfileString(section, QStringLiteral("IPAddress"), address);
    store.SetDword(QStringLiteral("Quantel\\Search"), QStringLiteral("Volume"), 0);
    orvia::test::TempDir local;

    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    CMainFrameWnd* window = app.GetMainWindow();
    ASSERT_NE(window, nullptr);
    CMfcglView* view = app.GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start here: no canvas view";
    CSceneGraph* scene = view->GetCurrentScene();
    ASSERT_NE(scene, nullptr);

    // Export: the canvas as still "Goal" on volume 0, kept locally too.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CStillStoreExportDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->Address()->setText(address);
        dialog->UserName()->setText(QString::fromLatin1(FtpTestServer::kUser));
        dialog->Password()->setText(QString::fromLatin1(FtpTestServer::kPassword));
        dialog->FileNameBox()->setText(QStringLiteral("Goal"));
        dialog->Location()->setText(QStringLiteral("0"));
        dialog->Description()->setText(QStringLiteral("Score"));
        dialog->SetLocalPath(QString::fromStdString(local.file("Goal.VPB")));
        dialog->OnOK();
    });
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_EXPORT_TO_STILL_STORE));
    ASSERT_TRUE(QFile::exists(QString::fromStdString(server.PathOf("0/0.1.0.vpb"))))
        << "the rendered still is on the store";
    EXPECT_TRUE(QFile::exists(QString::fromStdString(local.file("Goal.vpb")))) << "kept locally as .vpb";
    const QImage thumbnail(QString::fromStdString(server.PathOf("0/0.1.0.png")));
    EXPECT_EQ(thumbnail.width(), 180);

    // Import: listed, searched for by title, previewed and inserted.
    int listed = -1;
    int found = -1;
    bool previewed = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<CStillStoreImportDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->Hosts()->currentText(), QStringLiteral("store"));
        dialog->UserName()->setText(QString::fromLatin1(FtpTestServer::kUser));
        dialog->Password()->setText(QString::fromLatin1(FtpTestServer::kPassword));
        dialog->GenerateVolumes()->setChecked(false);
        dialog->ShowThumbnail()->setChecked(true);
        dialog->OnListNext();
        listed = dialog->Stills()->topLevelItemCount();
        QTimer::singleShot(0, [] {
            auto* search = dynamic_cast<CStillStoreSearchDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(search, nullptr);
            search->Title()->setText(QStringLiteral("goal"));
            search->accept();
        });
        dialog->OnSearch();
        dialog->OnListPrev();
        found = dialog->Stills()->topLevelItemCount();
        if (found > 0) {
            dialog->Stills()->setCurrentItem(dialog->Stills()->topLevelItem(0));
            previewed = !dialog->Preview()->pixmap().isNull();
        }
        dialog->OnImport();
    });
    const int32_t nodesBefore = scene->NodeCount();
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_IMPORT_FROM_STILL_STORE));
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(found, 1) << "the search keeps the still titled \"Goal\"";
    EXPECT_TRUE(previewed);
    EXPECT_EQ(scene->NodeCount(), nodesBefore + 1) << "the still is an image object of the canvas";

    EXPECT_EQ(app.ExitInstance(), 0);
    store.DeleteKey(section);
}

} // namespace
