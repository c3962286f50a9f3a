// The asset browser's windows in the running program, started twice on one
// settings file (each start a process of its own, offscreen, with its
// windows): the first start of a fresh profile opens one browser on the
// font styles; an RGB font made there and keyed Alt+Shift+2 goes onto the
// selected text window by its font key; saving message 42 catalogues it
// with its thumbnail; the operator turns the browser to its report and closes
// the program. The second start reopens "Browser  1" as a report.

#include "app/OrviaApp.h"
#include "assetbrowser/browserdoc/BrowserDoc.h"
#include "assetbrowser/fonts/BrowserFontStyles.h"
#include "assetbrowser/frame/BrowserFrameWnd.h"
#include "core/preferences/Preferences.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "support/ProgramArguments.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"
#include "text/window/Window2D.h"
#include "ui/MainFrameWnd.h"
#include "ui/ports/BrowserWindows.h"
#include "views/MfcglView.h"

#include "support/TempDir.h"
#include "support/assetdb/BrowserDbEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace browser_windows_app_test {

constexpr const char* kSharedSettings = "ORVIA_TEST_BROWSER_REGISTRY";
constexpr const char* kStartNumber = "ORVIA_TEST_BROWSER_START";

orvia::assetbrowser::CBrowserFrame* OnlyBrowser()
{
    auto* windows = orvia::Service<orvia::ui::IBrowserWindows>();
    if (!windows)
        return nullptr;
    const std::vector<orvia::ui::BrowserWindowState> browsers = windows->Browsers();
    if (browsers.size() != 1)
        return nullptr;
    return dynamic_cast<orvia::assetbrowser::CBrowserFrame*>(browsers.front().frame);
}

void FirstStart(COrviaApp& app, const std::string& folder)
{
    CMainFrameWnd* window = app.GetMainWindow();
    CMfcglView* view = app.GetCanvasView();
    ASSERT_NE(view, nullptr);
    orvia::assetbrowser::CBrowserFrame* frame = OnlyBrowser();
    ASSERT_NE(frame, nullptr) << "a fresh profile opens one browser";
    EXPECT_EQ(frame->AssetType(), orvia::assetbrowser::kAssetFonts);
    EXPECT_EQ(frame->geometry().size(), QSize(130, 390));
    // The main window's tool-bar menu hides and shows the browser's page bar.
    auto* pages = frame->findChild<QToolBar*>(QStringLiteral("Browser Page Navigation"));
    ASSERT_NE(pages, nullptr);
    ASSERT_TRUE(window->IsCommandChecked(orvia::cmd::ID_VIEW_BROWSER_PAGES_BAR));
    for (const bool shown : {false, true}) {
        ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_VIEW_BROWSER_PAGES_BAR));
        QApplication::processEvents();
        EXPECT_EQ(!pages->isHidden(), shown);
        EXPECT_EQ(window->IsCommandChecked(orvia::cmd::ID_VIEW_BROWSER_PAGES_BAR), shown);
    }
    orvia::assetbrowser::CBrowserDoc* document = frame->Document();
    ASSERT_TRUE(document->Fonts().CreateRGBFont(QStringLiteral("Logo Font"), QStringLiteral("Alt + Shift + 2")));

    auto* text = dynamic_cast<CWindow2D*>(view->InsertObject(CWindow2D::kText, nullptr, nullptr, 0));
    ASSERT_NE(text, nullptr);
    QApplication::processEvents();
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_SHIFT_FONT_KEY_FIRST + 2));
    const BitmapFontRecord* applied = text->LegacyWindow().DLObject().CurrentEffects().GetBitmapFontPointer();
    ASSERT_NE(applied, nullptr) << "Alt+Shift+2 gave the text window the RGB font";
    EXPECT_TRUE(applied->NameMatch(QStringLiteral("Logo Font")));
    EXPECT_NE(applied->PathAndFile('A'), nullptr);

    auto* preferences = orvia::Service<orvia::CPreferences>();
    ASSERT_NE(preferences, nullptr);
    preferences->Set(orvia::PrefInt::AutoBrowserSave, 1);
    const QString message = QDir(QString::fromStdString(folder)).filePath(QStringLiteral("00000042.orv"));
    std::ofstream(message.toStdString()) << "message";
    app.GetTimelineDoc()->OnMessageSaved(message, 0, false);
    const auto& page = document->Messages();
    const auto row = std::find_if(page.begin(), page.end(), [](const auto& r) { return r.messageNumber == 42; });
    ASSERT_NE(row, page.end()) << "saving message 42 added its row";
    EXPECT_EQ(row->pathAndFile, message);
    EXPECT_FALSE(row->thumbnail.isEmpty()) << "with its thumbnail";

    ASSERT_TRUE(frame->RunCommand(orvia::cmd::ID_BROWSER_TEXT_VIEW));
    // The text window needs no saving: the close goes through at once.
    app.GetTimelineDoc()->SetModified(false);
    ASSERT_TRUE(window->close());
}

void SecondStart()
{
    orvia::assetbrowser::CBrowserFrame* frame = OnlyBrowser();
    ASSERT_NE(frame, nullptr) << "the saved browser came back";
    EXPECT_EQ(frame->KeyName(), QStringLiteral("Browser  1"));
    EXPECT_EQ(frame->AssetType(), orvia::assetbrowser::kAssetFonts);
    EXPECT_EQ(frame->ViewType(), orvia::assetbrowser::kViewText);
}

void RunStart(const std::string& shared, int start, const std::string& folder)
{
    const std::string own = std::getenv("ORVIA_REGISTRY");
    if (std::filesystem::exists(shared))
        std::filesystem::copy_file(shared, own, std::filesystem::copy_options::overwrite_existing);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    {
        COrviaApp app(commandLine.Count(), commandLine.Values());
        ASSERT_TRUE(app.InitInstance());
        ::unsetenv("DISPLAY");
        if (!app.GetCanvasView())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(app.GetMainWindow(), 5000));
        QApplication::processEvents();
        if (start == 1)
            FirstStart(app, folder);
        else
            SecondStart();
        if (start != 1)
            app.GetMainWindow()->close();
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    std::filesystem::copy_file(own, shared, std::filesystem::copy_options::overwrite_existing);
}

bool StartCopy(const std::string& shared, int start)
{
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        ::setenv(kSharedSettings, shared.c_str(), 1);
        ::setenv(kStartNumber, std::to_string(start).c_str(), 1);
        const std::string filter = "--gtest_filter=BrowserWindowsApp.*";
        execl("/proc/self/exe", "orvia_tests_app", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(BrowserWindowsApp, AFontKeyAppliesAnRgbFontASavedMessageIsCataloguedAndTheBrowserComesBack)
{
    const char* shared = std::getenv(kSharedSettings);
    const char* start = std::getenv(kStartNumber);
    if (shared && start) {
        RunStart(shared, std::atoi(start), std::getenv("ORVIA_TEST_BROWSER_FOLDER"));
        return;
    }
    const orvia::test::TempDir dir;
    // The starts share the test's own odbc.ini and the message folder.
    orvia::test::CBrowserDbEnvironment odbc;
    ::setenv("ORVIA_TEST_BROWSER_FOLDER", dir.path().c_str(), 1);
    EXPECT_TRUE(StartCopy(dir.file("registry.reg"), 1)) << "the first start";
    EXPECT_TRUE(StartCopy(dir.file("registry.reg"), 2)) << "the second start";
    ::unsetenv("ORVIA_TEST_BROWSER_FOLDER");
}

} // namespace browser_windows_app_test
