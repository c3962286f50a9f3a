// The canvas document's Close (57602) in the running program: the document
// is closed by the application after the command that asked has returned,
// the program runs on without it and shuts down cleanly; with windows the
// canvas view leaves it and goes with its frame (its render context with
// it: the outputs' objects made there were released at the close), and the
// main window's commands no longer reach it. File > New then makes the canvas document
// again over the same outputs, with its canvas view and properties window,
// and a message sent from the new canvas shows on FB1's shared frames.

#include "app/OrviaApp.h"

#include "document/DocumentCommands.h"
#include "document/TimelineDoc.h"
#include "mainframe/MainFrame.h"
#include "output/FrameBufferManager.h"
#include "output/virtual/SharedFrameReader.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptService.h"
#include "document/ports/DocumentOwner.h"
#include "platform/egl/EglContext.h"
#include "platform/services/ServiceSlot.h"
#include "scene/ports/SceneDocument.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "ui/MainFrameWnd.h"
#include "views/MfcglView.h"

#include "support/LogCapture.h"

#include <QCoreApplication>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTest>

#include "DrawnAirFrame.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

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

TEST(OrviaAppCanvasCloseWindows, TheCanvasViewLeavesTheClosedDocumentAndGoesWithItsFrame)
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
    QPointer<CMfcglView> view = app.GetCanvasView();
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
    EXPECT_EQ(app.GetCanvasView(), nullptr);
    EXPECT_EQ(window->GetCanvasFrame(), nullptr);
    EXPECT_EQ(window->GetChildFrame(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(view.isNull()) << "the closed canvas's view goes with its frame";
    EXPECT_EQ(app.GetPropertiesFrame(), nullptr) << "the properties window showed the closed document";
    // The document's commands have nobody to go to now.
    EXPECT_FALSE(window->OnCommand(kUndo));
    EXPECT_FALSE(window->OnCommand(orvia::cmd::ID_FILE_CLOSE));

    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(log.Count("Main", "Clean exit recorded"), 1u);
}

TEST(OrviaAppCanvasNewAfterClose, FileNewMakesTheCanvasAgainOverTheSameOutputsAndItsTakeReachesAir)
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
    QPointer<CMfcglView> closedView = app.GetCanvasView();
    if (!closedView) {
        app.ExitInstance();
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    }
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(orvia::test::testDataDir() + "/../../samples/messages/00000001.orv",
                               folder / "00000001.orv", std::filesystem::copy_options::overwrite_existing);
    orvia::IFrameBufferManager* outputs = app.GetTimelineDoc()->GetFrameBufferMgr();
    ASSERT_NE(outputs, nullptr);
    const int32_t outputCount = outputs->GetCount();

    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_FILE_CLOSE));
    QCoreApplication::processEvents();
    ASSERT_EQ(app.GetTimelineDoc(), nullptr);
    // The closed view and its context are gone before the new canvas: the
    // outputs keep nothing of that context.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(closedView.isNull());

    // File > New: the canvas document again, over the outputs the closed one left.
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_FILE_NEW));
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(log.Count("Main", "New canvas document made over the outputs of the closed one"), 1u);
    EXPECT_EQ(document->GetFrameBufferMgr(), outputs) << "the outputs are not made a second time";
    EXPECT_EQ(outputs->GetCount(), outputCount);
    EXPECT_EQ(orvia::Service<CTimelineDoc>(), document);
    EXPECT_EQ(orvia::Service<orvia::ISceneDocument>(), document);
    EXPECT_NE(orvia::Service<orvia::IDocumentOwner>(), nullptr) << "the new canvas can be closed again";
    CMfcglView* view = app.GetCanvasView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument(), document);
    ASSERT_NE(window->GetCanvasFrame(), nullptr);
    EXPECT_FALSE(window->GetCanvasFrame()->isHidden());
    EXPECT_NE(app.GetPropertiesFrame(), nullptr);

    // A message read into the new canvas and sent (keypad /) shows on FB1.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000));
    ASSERT_EQ(app.GetMainFrame()->OnReadMessage(1, std::nullopt), 1);
    orvia::CSharedFrameReader reader;
    int32_t last = -1;
    std::vector<uint8_t> pixels;
    if (reader.Open(1)) {
        while (reader.ReadNext(&pixels, &last) == orvia::CSharedFrameReader::Result::Frame) {
        }
    }
    QTest::keyClick(view, Qt::Key_Slash, Qt::KeypadModifier);
    QApplication::processEvents();
    EXPECT_TRUE(orvia::test::AirShowsADrawnFrame(reader, last)) << "FB1 publishes the message the new canvas sent";

    // Closed again, the kept outputs go with the program.
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_FILE_CLOSE));
    QCoreApplication::processEvents();
    EXPECT_EQ(app.GetTimelineDoc(), nullptr);
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(log.Count("Main", "Clean exit recorded"), 1u);
}

TEST(OrviaAppCanvasClose, NewCanvasAfterCloseMakesTheDocumentAgainWithoutWindows)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::ProgramArguments commandLine{"--headless"};
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    orvia::IFrameBufferManager* outputs = app.GetTimelineDoc()->GetFrameBufferMgr();
    ASSERT_TRUE(app.GetTimelineDoc()->OnCommand(orvia::cmd::ID_FILE_CLOSE));
    QCoreApplication::processEvents();
    ASSERT_EQ(app.GetTimelineDoc(), nullptr);

    // File > "New &Canvas" makes it as File > New does, after loading the
    // metadata browser library again.
    const size_t metadataLoads = log.Count("Main", "metadata browser library");
    EXPECT_TRUE(app.OnCommand(orvia::cmd::ID_NEW_CANVAS));
    EXPECT_EQ(log.Count("Main", "metadata browser library"), metadataLoads + 1);
    CTimelineDoc* document = app.GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    EXPECT_EQ(document->GetFrameBufferMgr(), outputs);
    EXPECT_EQ(orvia::Service<CTimelineDoc>(), document);
    // With a canvas document again, New clears it and makes none.
    EXPECT_TRUE(app.OnCommand(orvia::cmd::ID_FILE_NEW));
    EXPECT_EQ(app.GetTimelineDoc(), document);
    EXPECT_EQ(log.Count("Main", "New canvas document made over the outputs of the closed one"), 1u);

    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(log.Count("Main", "Clean exit recorded"), 1u);
}

} // namespace
