// The asset browser's clip-server and still-store kinds in the running
// program: with the clip server's still browsing on, "Show Quelta Stills"
// lists the simulated server's stills, their pictures arrive, and opening
// one puts it on the canvas; "Show Still Store Images" lists the FTP test
// server's store a page at a time.

#include "app/OrviaApp.h"

#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/browserviews/BrowserListBox.h"
#include "assetbrowser/browserviews/BrowserPageModel.h"
#include "assetbrowser/browserviews/clipserver/QueltaIconView.h"
#include "assetbrowser/browserviews/stillstore/QuantelIconView.h"
#include "assetbrowser/catalogues/BrowserCatalogues.h"
#include "assetbrowser/frame/BrowserFrameWnd.h"
#include "assetbrowser/search/BrowserFrameCommands.h"
#include "assetbrowser/search/BrowserSearchDlg.h"
#include "core/security/ProtectedPassword.h"
#include "devices/clipserver/ClipServerSettings.h"
#include "devices/stillstore/StillStoreBrowse.h"
#include "document/commands/CommandIds.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/registry/RegistryStore.h"
#include "scene/graph/SceneGraph.h"
#include "support/ProgramArguments.h"
#include "ui/MainFrameWnd.h"
#include "ui/clipdevices/StillStoreSearchDlg.h"
#include "views/MfcglView.h"

#include "SimClipServer.h"
#include "support/FtpTestServer.h"
#include "support/LogCapture.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QTimer>
#include <QRecursiveMutex>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

namespace ab = orvia::assetbrowser;

orvia::sim::SimStill BrowsedStill(const std::string& id)
{
    orvia::sim::SimStill still;
    still.width = 64;
    still.height = 48;
    for (int i = 0; i < 64 * 48; ++i)
        still.pixels += std::string{char(255), char(0), char(0), char(255)};
    still.info.assign(24, std::string());
    still.info[1] = id;
    still.info[15] = "Browsed " + id;
    return still;
}

std::string BrowsedPng()
{
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(qRgb(0, 200, 0));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

bool WaitInApp(const std::function<bool()>& done, int timeoutMs = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

int32_t CellsWithPictures(const ab::CBrowserIconView& view)
{
    int32_t n = 0;
    for (int row = 0; row < view.List()->PageModel()->Count(); ++row)
        n += view.List()->PageModel()->Cell(row)->thumbnail.isNull() ? 0 : 1;
    return n;
}

TEST(OrviaAppClipServerBrowser, StillsShowPicturesOneGoesOnTheCanvasAndTheStillStoreLists)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;

    orvia::sim::CSimClipServer server;
    ASSERT_TRUE(server.Start(0));
    for (int i = 1; i <= 6; ++i) {
        const std::string id = "000" + std::to_string(i);
        server.PutStill(id, BrowsedStill(id));
    }
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    const QString section = QString::fromLatin1(orvia::clipserver::kSettingsSection);
    store.WriteProfileInt(section, QStringLiteral("Port"), server.Port());
    store.WriteProfileString(section, QStringLiteral("Still Host"), QStringLiteral("127.0.0.1"));
    orvia::clipserver::WriteFlagSetting(orvia::clipserver::ClipServerFlag::Browser, true);

    orvia::test::FtpTestServer ftp;
    const QString storeSection = QString::fromLatin1(orvia::stillstore::kStillStoreSection);
    if (ftp.Running()) {
        std::string list;
        for (int i = 1; i <= 18; ++i) {
            const std::string id = "0." + std::to_string(i) + ".0";
            list += id + "\tStore still " + std::to_string(i) + "\tops\tPAL\t2\t0\t720\t576\t\n";
            ftp.MakeFile("0/" + id + ".png", BrowsedPng());
        }
        ftp.MakeFile("0/stills.lst", list);
        store.WriteProfileInt(storeSection, QStringLiteral("EnableBrowser"), 1);
        store.WriteProfileString(storeSection, QStringLiteral("IPAddress"),
                                 QStringLiteral("127.0.0.1:%1").arg(ftp.Port()));
        store.WriteProfileString(storeSection, QStringLiteral("Username"),
                                 QString::fromLatin1(orvia::test::FtpTestServer::kUser));
        std::string password = orvia::test::FtpTestServer::kPassword;
        ASSERT_TRUE(orvia::ProtectPassword(password));
        store.WriteProfileString(storeSection, QStringLiteral("Password"), QString::fromStdString(password));
    }

    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    CMfcglView* canvas = app.GetCanvasView();
    if (!canvas)
        GTEST_SKIP() << "OpenGL cannot start here: no canvas view";
    CSceneGraph* scene = canvas->GetCurrentScene();
    ASSERT_NE(scene, nullptr);

    QRecursiveMutex browserLock;
    auto document = std::make_unique<ab::CBrowserDoc>(browserLock);
    const QString source = QStringLiteral("Browser");
    ASSERT_TRUE(document->OnNewDocument({source, source, source, 0}, QString()));
    // A browser window in the main window's workspace, shown as the
    // operator sees it (the cells it lays out are the visible ones).
    app.GetMainWindow()->show();
    QMdiArea* workspace = app.GetMainWindow()->findChild<QMdiArea*>();
    ASSERT_NE(workspace, nullptr);
    auto* window = new ab::CBrowserFrame(std::move(document), QString());
    ab::CBrowserFrame& frame = *window;
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
    // The commands the program's window maker installs (Search among them).
    ab::AttachBrowserFrameCommands(frame);
    workspace->addSubWindow(window);
    frame.show();
    frame.resize(520, 560);
    QCoreApplication::processEvents();

    // The clip server's stills: listed when first shown, pictures for the cells.
    ASSERT_TRUE(frame.IsCommandEnabled(orvia::cmd::ID_BROWSER_SHOW_QUELTA_STILLS));
    ASSERT_TRUE(frame.RunCommand(orvia::cmd::ID_BROWSER_SHOW_QUELTA_STILLS));
    auto* stills = dynamic_cast<ab::CBrowserQueltaIconView*>(frame.ActiveView());
    ASSERT_NE(stills, nullptr);
    EXPECT_TRUE(WaitInApp([&] { return stills->List()->PageModel()->Count() == 6; }));
    ASSERT_TRUE(WaitInApp([&] { return CellsWithPictures(*stills) == 6; })) << CellsWithPictures(*stills);
    EXPECT_EQ(stills->List()->PageModel()->Cell(0)->name, "1");

    // "Refresh database" asks the server again: a still added since shows.
    server.PutStill("0007", BrowsedStill("0007"));
    ASSERT_TRUE(frame.RunCommand(orvia::cmd::ID_BROWSER_REFRESH_DATABASE));
    EXPECT_TRUE(WaitInApp([&] { return stills->List()->PageModel()->Count() == 7; }));

    // "Search Browser" on the stills asks the server with a filter: only
    // the still whose description is asked for is listed.
    ASSERT_TRUE(frame.RunCommand(orvia::cmd::ID_BROWSER_SEARCH));
    auto* search = frame.findChild<ab::CBrowserSearchDlg*>();
    ASSERT_NE(search, nullptr);
    EXPECT_TRUE(search->SearchesStills());
    constexpr int kDescriptionRow = 1;
    constexpr int kMustChoice = 1;
    search->SetRowText(kDescriptionRow, QStringLiteral("Browsed 0003"));
    search->SetRowChoice(kDescriptionRow, kMustChoice);
    search->OnNewSearch();
    ASSERT_TRUE(WaitInApp([&] { return stills->List()->PageModel()->Count() == 1; }));
    EXPECT_EQ(stills->List()->PageModel()->Cell(0)->name, "3");
    search->close();
    ASSERT_TRUE(WaitInApp([&] { return frame.findChild<ab::CBrowserSearchDlg*>() == nullptr; }));
    // The search's criteria stay the window's: a refresh lists the same.
    ASSERT_TRUE(frame.RunCommand(orvia::cmd::ID_BROWSER_REFRESH_DATABASE));
    EXPECT_EQ(stills->List()->PageModel()->Count(), 1);
    stills->Catalogues()->QueltaCriteria().ClearCriteria();
    ASSERT_TRUE(frame.RunCommand(orvia::cmd::ID_BROWSER_REFRESH_DATABASE));
    EXPECT_EQ(stills->List()->PageModel()->Count(), 7);

    // Open (double click, Enter): the still goes onto the canvas.
    const int32_t nodesBefore = scene->NodeCount();
    stills->List()->SetCurrentItem(2);
    ASSERT_TRUE(frame.RunCommand(orvia::cmd::ID_BROWSER_LOAD_FROM_DATABASE));
    EXPECT_EQ(scene->NodeCount(), nodesBefore + 1);

    // The still store's first page.
    if (ftp.Running()) {
        ASSERT_TRUE(frame.RunCommand(orvia::cmd::ID_BROWSER_SHOW_QUANTEL_IMAGES));
        auto* stored = dynamic_cast<ab::CBrowserQuantelIconView*>(frame.ActiveView());
        ASSERT_NE(stored, nullptr);
        EXPECT_TRUE(WaitInApp([&] { return stored->List()->PageModel()->Count() == 15; }));
        EXPECT_EQ(stored->List()->PageModel()->Cell(0)->name, "Store still 1");
        EXPECT_EQ(frame.windowTitle(), QStringLiteral("Still Store 127.0.0.1:%1").arg(ftp.Port()));
        EXPECT_TRUE(WaitInApp([&] { return CellsWithPictures(*stored) == 15; }, 30000));

        // Its search is the store's own "Search By:" window: OK lists the
        // stills whose title holds the text, from the first.
        bool searched = false;
        QTimer::singleShot(0, [&searched] {
            if (auto* dialog = dynamic_cast<CStillStoreSearchDlg*>(QApplication::activeModalWidget())) {
                dialog->Title()->setText(QStringLiteral("still 12"));
                searched = true;
                dialog->accept();
            }
        });
        ASSERT_TRUE(frame.RunCommand(orvia::cmd::ID_BROWSER_SEARCH));
        EXPECT_TRUE(searched);
        EXPECT_TRUE(WaitInApp([&] { return stored->List()->PageModel()->Count() == 1; }));
        EXPECT_EQ(stored->List()->PageModel()->Cell(0)->name, "Store still 12");
    }

    workspace->removeSubWindow(window);
    delete window;
    EXPECT_EQ(app.ExitInstance(), 0);
    store.DeleteKey(section);
    store.DeleteKey(storeSection);
}

} // namespace
