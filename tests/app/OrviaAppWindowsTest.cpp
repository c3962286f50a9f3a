// The application with its windows on Qt's offscreen platform (a display is
// named, so the program makes its main window and canvas view): the frame
// buffer's display option (41026) and its update handler, the information
// dialog through the main window's command, and the canvas frame's size and
// position lock read from the main frame's preferences.

#include "app/OrviaApp.h"

#include "core/preferences/Preferences.h"
#include "mainframe/MainFrame.h"
#include "output/FrameBuffer.h"
#include "platform/gl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "ui/CanvasFrameLock.h"
#include "ui/MainFrameIds.h"
#include "ui/MainFrameWnd.h"
#include "ui/OrviaStatusBar.h"
#include "views/MfcglView.h"

#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(OrviaAppWindows, TheProgramsWindowsAnswerTheirCommands)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    static int argc = 1;
    static char name[] = "orvia";
    static char* argv[] = {name, nullptr};
    orvia::test::LogCapture log;
    COrviaApp app(argc, argv);
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    ASSERT_FALSE(app.IsHeadless());
    CMainFrameWnd* window = app.GetMainWindow();
    ASSERT_NE(window, nullptr);
    if (!app.GetCanvasView()) {
        EXPECT_EQ(orvia::EglContext::Root(), nullptr) << "only without OpenGL is there no canvas view";
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    }
    orvia::PromptService::Instance().SetHeadless(true);

    // The display option of the canvas view's frame buffer.
    orvia::CFrameBuffer* buffer = app.GetCanvasView()->GetFrameBuffer();
    ASSERT_NE(buffer, nullptr);
    const bool before = buffer->GetOption(3) != 0;
    EXPECT_EQ(app.OnUpdateCommand(COrviaApp::kCmdToggleFrameBufferOption), (orvia::CommandUpdate{true, before}));
    EXPECT_TRUE(window->OnCommand(COrviaApp::kCmdToggleFrameBufferOption)) << "reached from the main window";
    EXPECT_EQ(buffer->GetOption(3) != 0, !before);
    EXPECT_EQ(app.OnUpdateCommand(COrviaApp::kCmdToggleFrameBufferOption), (orvia::CommandUpdate{true, !before}));
    EXPECT_TRUE(app.OnCommand(COrviaApp::kCmdToggleFrameBufferOption));
    EXPECT_EQ(buffer->GetOption(3) != 0, before);

    // The information dialog, answered unattended: its rows go to the log.
    EXPECT_TRUE(window->OnCommand(orvia::ui::kCmdMoreInfo));
    EXPECT_EQ(log.Count("Main", "Information: Program: Orvia "), 1u);

    // The canvas frame's lock follows "LOCK CANVAS".
    CCanvasFrameLock* lock = window->GetCanvasFrameLock();
    ASSERT_NE(lock, nullptr);
    app.GetMainFrame()->Preferences().Set(orvia::PrefInt::LockCanvas, 1);
    EXPECT_FALSE(lock->OnSysCommand(CCanvasFrameLock::kMove));
    EXPECT_EQ(window->GetStatusBar()->GetPaneText(0), QStringLiteral("Size and Position of Canvas are Locked"));
    app.GetMainFrame()->Preferences().Set(orvia::PrefInt::LockCanvas, 0);
    EXPECT_TRUE(lock->OnSysCommand(CCanvasFrameLock::kMove));

    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
