// The canvas document's Close (57602) in the running program: the document
// is closed by the application after the command that asked has returned,
// the program runs on without it and shuts down cleanly; with windows the
// canvas view leaves it and its frame is hidden, and the main window's
// commands no longer reach it.

#include "app/OrviaApp.h"

#include "document/DocumentCommands.h"
#include "document/TimelineDoc.h"
#include "document/ports/DocumentOwner.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/SceneDocument.h"
#include "support/ProgramArguments.h"
#include "ui/MainFrameWnd.h"
#include "views/MfcglView.h"

#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(OrviaAppCanvasClose, CloseLetsTheCommandReturnThenTheProgramClosesTheCanvasAndRunsOn)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    ASSERT_NE(orvia::Service<orvia::IDocumentOwner>(), nullptr) << "the application owns the canvas document";

    // The document's own command: nothing changed, so no prompt; the
    // document is still there while its handler runs and returns.
    EXPECT_TRUE(document->OnCommand(orvia::cmd::ID_FILE_CLOSE));
    EXPECT_EQ(app.GetTimelineDoc(), document);
    // A second Close before the loop turns closes once.
    EXPECT_TRUE(document->OnCommand(orvia::cmd::ID_FILE_CLOSE));

    QCoreApplication::processEvents();
    EXPECT_EQ(app.GetTimelineDoc(), nullptr);
    EXPECT_EQ(orvia::Service<CTimelineDoc>(), nullptr);
    EXPECT_EQ(orvia::Service<orvia::ISceneDocument>(), nullptr);
    EXPECT_EQ(orvia::Service<orvia::IDocumentOwner>(), nullptr);
    EXPECT_EQ(log.Count("Main", "closed"), 1u);

    // What opens into the canvas says that there is none.
    for (const char* file : {"/tmp/00000007.orv", "/tmp/intro.kyf", "/tmp/logo.orn"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(app.OpenDocumentFileW(QString::fromLatin1(file), false), COrviaApp::OpenResult::Nothing);
        EXPECT_EQ(log.Count("Main", std::string("No canvas document is open: ") + file + " is not opened"), 1u);
    }

    // The program shuts down without a canvas document, and records the clean exit.
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(log.Count("Main", "Clean exit recorded"), 1u);
}

TEST(OrviaAppCanvasCloseWindows, TheCanvasViewLeavesTheClosedDocumentAndItsFrameIsHidden)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    CMainFrameWnd* window = app.GetMainWindow();
    ASSERT_NE(window, nullptr);
    CMfcglView* view = app.GetCanvasView();
    if (!view) {
        EXPECT_EQ(orvia::EglContext::Root(), nullptr) << "only without OpenGL is there no canvas view";
        app.ExitInstance();
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    }
    ASSERT_NE(app.GetPropertiesFrame(), nullptr);
    constexpr uint32_t kUndo = 57643;

    // File > Close from the main window reaches the canvas document.
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_FILE_CLOSE));
    ASSERT_NE(app.GetTimelineDoc(), nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(app.GetTimelineDoc(), nullptr);
    EXPECT_EQ(view->GetDocument(), nullptr) << "the view left the document";
    EXPECT_EQ(app.GetCanvasView(), nullptr);
    ASSERT_NE(window->GetCanvasFrame(), nullptr);
    EXPECT_TRUE(window->GetCanvasFrame()->isHidden());
    EXPECT_EQ(app.GetPropertiesFrame(), nullptr) << "the properties window showed the closed document";
    // The document's commands have nobody to go to now.
    EXPECT_FALSE(window->OnCommand(kUndo));
    EXPECT_FALSE(window->OnCommand(orvia::cmd::ID_FILE_CLOSE));

    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(log.Count("Main", "Clean exit recorded"), 1u);
}

} // namespace
