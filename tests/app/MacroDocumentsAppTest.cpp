// Macro files reached from the program: the start-up "Orvia.orv" in the
// data folder runs its auto-run macro (its status logged) and the shot box
// lists the file's macros; File Open of an ".omx" file shows it in the
// script editor and its macros join the shot box; Window > Macros shows the
// "Macros" window and closing it only hides it; the macros on/off command;
// the main window's close asks for a changed macro file. A macro file read
// as a numbered message loads its macros and runs its auto-run macro.

#include "app/OrviaApp.h"
#include "document/commands/CommandIds.h"
#include "macros/editor/MacroDocTemplate.h"
#include "macros/editor/ScriptEditorDoc.h"
#include "macros/editor/ScriptEditorFrame.h"
#include "macros/editor/ScriptEditorView.h"
#include "macros/shotbox/MacroShotBox.h"
#include "macros/shotbox/ShotBoxEntry.h"
#include "macros/state/MacroHost.h"
#include "mainframe/MainFrame.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "support/AnsweringPresenter.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "ui/MainFrameWnd.h"

#include <QCoreApplication>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const std::string kStartupMacros = "'M01  !!! DO NOT EDIT THE FIRST 4 LINES OF THIS FILE !!!\r\n"
                                   "'CHARSET:ANSI\r\n"
                                   "'ONLOAD:Hello\r\n"
                                   "'RESET:NO\r\n"
                                   "Sub Hello\r\n"
                                   "'DESC:Says hello\r\n"
                                   "'ICON:GREEN\r\n"
                                   "'HKEY:Ctrl+F5\r\n"
                                   "Orvia.Status = \"Hello from Orvia.orv\"\r\n"
                                   "End Sub\r\n"
                                   "\r\n"
                                   "Sub Second\r\n"
                                   "End Sub\r\n";

TEST(MacroDocumentsApp, StartupRunsOrviaOrvAndTheShotBoxListsItsMacros)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;
    const std::filesystem::path data = orvia::ServiceOrDefault<orvia::PathService>().DataFolder();
    std::filesystem::create_directories(data);
    orvia::test::writeFile((data / "Orvia.orv").string(), kStartupMacros);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);

    EXPECT_EQ(log.Count("SplashScreen", "Searching for Orvia.orv macro file..."), 1u);
    EXPECT_EQ(log.Count("Main", "Executing macro Hello"), 1u);
    EXPECT_EQ(log.Count("StatusText", "Hello from Orvia.orv"), 1u);

    auto* shotBox = orvia::Service<orvia::macros::CMacroShotBox>();
    ASSERT_NE(shotBox, nullptr) << "the shot box is made at start-up";
    int index = -1;
    const orvia::macros::CShotBoxEntry* hello = shotBox->FindEntry(QStringLiteral("Hello"), &index);
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(hello->description, QStringLiteral("Says hello\r\n"));
    EXPECT_EQ(hello->icon, 2);
    EXPECT_EQ(hello->hotKey, 0x20074u);
    EXPECT_EQ(hello->code, QStringLiteral("Orvia.Status = \"Hello from Orvia.orv\"\r\n"));
    EXPECT_NE(shotBox->FindEntry(QStringLiteral("Second")), nullptr);

    // Window > Macros shows the window; closing it hides it.
    CMainFrameWnd* window = app.GetMainWindow();
    ASSERT_NE(window, nullptr);
    auto* frame = dynamic_cast<QMdiSubWindow*>(shotBox->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("Macros"));
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_WINDOW_MACROS));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(window->IsCommandChecked(orvia::cmd::ID_WINDOW_MACROS));
    frame->close();
    EXPECT_FALSE(frame->isVisible());
    EXPECT_EQ(orvia::Service<orvia::macros::CMacroShotBox>(), shotBox);

    // File Open of a macro file: the editor shows it, the shot box lists it.
    orvia::test::TempDir folder;
    const std::string omx = folder.file("Extra.omx");
    orvia::test::writeFile(omx, "Sub Extra\r\nOrvia.Status = \"extra\"\r\nEnd Sub\r\n");
    EXPECT_EQ(app.OpenDocumentFileW(QString::fromStdString(omx), false), COrviaApp::OpenResult::Document);
    auto* documents = orvia::Service<orvia::macros::CMacroDocTemplate>();
    ASSERT_NE(documents, nullptr);
    orvia::macros::CScriptEditorDoc* extra = documents->FindOpen(QString::fromStdString(omx));
    ASSERT_NE(extra, nullptr);
    EXPECT_TRUE(extra->Frame()->isVisible());
    EXPECT_NE(shotBox->FindEntry(QStringLiteral("Extra")), nullptr);

    // Macros switched off and on from the main window, the item checked.
    auto* host = orvia::Service<orvia::macros::CMacroHost>();
    ASSERT_NE(host, nullptr);
    EXPECT_TRUE(window->IsCommandChecked(orvia::cmd::ID_MACROS_ENABLED));
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_MACROS_ENABLED));
    EXPECT_FALSE(host->AreMacrosEnabled());
    EXPECT_FALSE(window->IsCommandChecked(orvia::cmd::ID_MACROS_ENABLED));
    EXPECT_EQ(host->ExecuteStatement(QStringLiteral("Hello")), static_cast<int32_t>(0xA001F203u));
    EXPECT_TRUE(window->OnCommand(orvia::cmd::ID_MACROS_ENABLED));
    EXPECT_EQ(host->ExecuteStatement(QStringLiteral("Extra")), 0);

    // The main window's close asks for the changed macro file: Cancel keeps
    // the program running, Yes saves the file and the program closes.
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(false);
    extra->EditView()->moveCursor(QTextCursor::End);
    extra->EditView()->insertPlainText(QStringLiteral("' changed"));
    const QString question = QStringLiteral("Save changes to %1?").arg(QString::fromStdString(omx));
    auto cancel = std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDCANCEL);
    orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(cancel);
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(cancel->texts.contains(question)) << cancel->texts.join(QStringLiteral(" | ")).toStdString();
    auto yes = std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDYES);
    orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(yes);
    EXPECT_TRUE(window->close());
    orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(nullptr);
    EXPECT_EQ(orvia::test::readFile(omx), "Sub Extra\r\nOrvia.Status = \"extra\"\r\nEnd Sub\r\n' changed");

    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(orvia::Service<orvia::macros::CMacroShotBox>(), nullptr) << "the shot box goes with the program";
}

TEST(MacroDocumentsApp, AMacroFileReadAsAMessageLoadsItsMacrosAndRunsItsAutoRunMacro)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);

    const std::filesystem::path messages = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
    std::filesystem::create_directories(messages);
    const std::filesystem::path message = messages / "00000088.orv";
    orvia::test::writeFile(message.string(), "'M01  !!! DO NOT EDIT THE FIRST 4 LINES OF THIS FILE !!!\r\n"
                                             "'CHARSET:ANSI\r\n"
                                             "'ONLOAD:Greet\r\n"
                                             "'RESET:NO\r\n"
                                             "Sub Greet\r\n"
                                             "Orvia.Status = \"Hello from message 88\"\r\n"
                                             "End Sub\r\n");
    orvia::CMainFrame* frame = orvia::Service<orvia::CMainFrame>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->OnReadMessagePath(88, QString::fromStdString(message.string())), 1);
    EXPECT_EQ(log.Count("StatusText", "Hello from message 88"), 1u) << "the auto-run macro ran";
    auto* shotBox = orvia::Service<orvia::macros::CMacroShotBox>();
    ASSERT_NE(shotBox, nullptr);
    EXPECT_NE(shotBox->FindEntry(QStringLiteral("Greet")), nullptr) << "the file's macros joined the shot box";
    std::filesystem::remove(message);
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
