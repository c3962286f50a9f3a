// A macro recorded, saved and run by its hot key across a restart: the
// first start records three Tab presses in the canvas's text window into a
// new macro (Record with nothing selected), saves it with Save into the
// start-up macro file, shows the "Macros" window and closes; the second
// start, on that profile, lists the macro, finds the window shown, gives the
// macro a hot key through the list's "&Hot Key..." and runs it by the key
// pressed on the canvas. Each start is a process of its own.

#include "app/MacroHotKeyFilter.h"
#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "macros/controls/MacroFileDialog.h"
#include "macros/controls/MacroHotKeyCtrl.h"
#include "macros/shotbox/MacroSaveStatusDlg.h"
#include "macros/shotbox/MacroShortCuts.h"
#include "macros/shotbox/MacroShotBox.h"
#include "macros/shotbox/ShotBoxEntry.h"
#include "support/ProgramArguments.h"
#include "text/window/Window2D.h"
#include "platform/egl/EglContext.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptService.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/AnsweringPresenter.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/MainFrameWnd.h"
#include "views/MfcglView.h"
#include "mainframe/MainFrame.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace macro_record_hot_key_test {

constexpr const char* kHotKeySharedSettings = "ORVIA_TEST_MACRO_REGISTRY";
constexpr const char* kHotKeySharedMacros = "ORVIA_TEST_MACRO_FILE";
constexpr const char* kHotKeyReport = "ORVIA_TEST_MACRO_REPORT";
constexpr const char* kHotKeyStart = "ORVIA_TEST_MACRO_START";

void HotKeyPress(QWidget& target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(&target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(&target, &up);
}

// The canvas with the sample message read and its "Name" window edited.
bool EditSampleWindow(COrviaApp& app)
{
    const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
    std::filesystem::create_directories(folder);
    const std::string sample = orvia::test::testDataDir() + "/../../samples/messages/00000001.orv";
    std::filesystem::copy_file(sample, folder / "00000001.orv", std::filesystem::copy_options::overwrite_existing);
    if (app.GetMainFrame()->OnReadMessage(1, std::nullopt) != 1)
        return false;
    CTimelineDoc* document = app.GetTimelineDoc();
    CSceneGraph* scene = document->GetCurrentScene();
    for (CNode* node = scene ? scene->GetNextNode(nullptr) : nullptr; node; node = scene->GetNextNode(node)) {
        auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive());
        if (node->GetName() == "Name" && window) {
            document->SelectNode(node, true, false, false);
            app.GetCanvasView()->ActivateTextWindow(*window);
            return true;
        }
    }
    return false;
}

// Start 1: record, save, show; the report: the recorded script.
void RecordAndSave(COrviaApp& app, std::ofstream& report)
{
    auto* shotBox = orvia::Service<orvia::macros::CMacroShotBox>();
    ASSERT_NE(shotBox, nullptr);
    ASSERT_TRUE(EditSampleWindow(app));
    CMainFrameWnd* window = app.GetMainWindow();
    ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_WINDOW_MACROS));
    shotBox->ClearEditors();
    shotBox->findChild<QAbstractButton*>(QStringLiteral("Record"))->click();
    ASSERT_TRUE(shotBox->IsRecording());
    CMfcglView* view = app.GetCanvasView();
    view->setFocus();
    for (int press = 0; press < 3; ++press)
        HotKeyPress(*view, Qt::Key_Tab, Qt::NoModifier);
    shotBox->findChild<QAbstractButton*>(QStringLiteral("Stop"))->click();
    EXPECT_FALSE(shotBox->IsRecording());
    report << shotBox->ScriptEdit()->toPlainText().toStdString() << '\n';
    // Save asks for the file: the start-up macro file of the data folder.
    const QString file = QString::fromStdString(orvia::ServiceOrDefault<orvia::PathService>().DataFolder()) + QStringLiteral("/Orvia.orv");
    std::filesystem::create_directories(orvia::ServiceOrDefault<orvia::PathService>().DataFolder());
    QTimer::singleShot(0, [file] {
        auto* dialog = dynamic_cast<orvia::macros::CMacroFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr) << "Save asks for the file";
        dialog->selectFile(file);
        dialog->accept();
    });
    // The operator answers: the program is not headless for the save.
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(false);
    auto others = std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDOK);
    orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(others);
    shotBox->findChild<QAbstractButton*>(QStringLiteral("Save"))->click();
    orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(nullptr);
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    EXPECT_TRUE(others->texts.isEmpty()) << others->texts.join(QStringLiteral(" | ")).toStdString();
    const orvia::macros::CShotBoxEntry* made = shotBox->FindEntry(QStringLiteral("Macro1"));
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->IsAltered());
    EXPECT_TRUE(std::filesystem::exists(file.toStdString()));
    std::filesystem::copy_file(file.toStdString(), std::getenv(kHotKeySharedMacros),
                               std::filesystem::copy_options::overwrite_existing);
}

// Start 2: the macro listed, the window where it was, a hot key given and pressed.
void GiveKeyAndRun(COrviaApp& app, orvia::test::LogCapture& log, std::ofstream& report)
{
    auto* shotBox = orvia::Service<orvia::macros::CMacroShotBox>();
    ASSERT_NE(shotBox, nullptr);
    int index = -1;
    ASSERT_NE(shotBox->FindEntry(QStringLiteral("Macro1"), &index), nullptr) << "the saved macro comes back";
    auto* frame = dynamic_cast<QMdiSubWindow*>(shotBox->parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible()) << "the shot box is shown as it was left";
    ASSERT_TRUE(EditSampleWindow(app));
    shotBox->ShowEntry(index);
    // "&Hot Key..." of the list's menu: Ctrl+F7.
    QTimer::singleShot(0, [shotBox] {
        auto* menu = dynamic_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "the list's menu is up";
        for (QAction* action : menu->actions()) {
            if (action->text() == QStringLiteral("&Hot Key...")) {
                QTimer::singleShot(0, [shotBox] {
                    auto* dialog = shotBox->ShortCutsDialog();
                    ASSERT_NE(dialog, nullptr);
                    dialog->HotKeyControl()->setFocus();
                    HotKeyPress(*dialog->HotKeyControl(), Qt::Key_F7, Qt::ControlModifier);
                    dialog->accept();
                });
                action->trigger();
                menu->close();
                return;
            }
        }
        menu->close();
        ADD_FAILURE() << "no Hot Key item";
    });
    QMetaObject::invokeMethod(shotBox->List(), "customContextMenuRequested", Q_ARG(QPoint, QPoint(5, 5)));
    const orvia::macros::CShotBoxEntry* entry = shotBox->FindEntry(QStringLiteral("Macro1"));
    ASSERT_NE(entry, nullptr);
    EXPECT_TRUE(entry->registered);
    EXPECT_EQ(entry->hotKey, 0x20076u) << "Ctrl+F7";
    // The key runs the macro (its code, since the new key altered it).
    const auto executed = [&log] {
        size_t count = 0;
        for (const std::string& line : log.Lines("Main"))
            count += line.find("Executing macro ActiveCanvas.Selection.Tab") != std::string::npos ? 1 : 0;
        return count;
    };
    const size_t before = executed();
    HotKeyPress(*app.GetCanvasView(), Qt::Key_F7, Qt::ControlModifier);
    report << executed() - before << '\n';
}

void StartOnce(int start)
{
    const std::string own = std::getenv("ORVIA_REGISTRY");
    const std::string shared = std::getenv(kHotKeySharedSettings);
    if (std::filesystem::exists(shared))
        std::filesystem::copy_file(shared, own, std::filesystem::copy_options::overwrite_existing);
    const std::string data = orvia::ServiceOrDefault<orvia::PathService>().DataFolder();
    std::filesystem::create_directories(data);
    if (start == 2)
        std::filesystem::copy_file(std::getenv(kHotKeySharedMacros), data + "/Orvia.orv",
                                   std::filesystem::copy_options::overwrite_existing);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    std::ofstream report(std::getenv(kHotKeyReport));
    {
        orvia::test::LogCapture log;
        COrviaApp app(commandLine.Count(), commandLine.Values());
        ASSERT_TRUE(app.InitInstance());
        ::unsetenv("DISPLAY");
        if (!app.GetCanvasView()) {
            report << "skip\n";
            app.ExitInstance();
            return;
        }
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
        if (start == 1)
            RecordAndSave(app, report);
        else
            GiveKeyAndRun(app, log, report);
        // The close asks about the altered macro (its new key): Yes saves it.
        orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(false);
        auto others = std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDNO);
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(others);
        QTimer::singleShot(0, [] {
            if (auto* dialog = dynamic_cast<orvia::macros::CMacroSaveStatusDlg*>(QApplication::activeModalWidget()))
                dialog->done(orvia::macros::CMacroSaveStatusDlg::kYes);
        });
        EXPECT_TRUE(app.GetMainWindow()->close());
        orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(nullptr);
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    std::filesystem::copy_file(own, shared, std::filesystem::copy_options::overwrite_existing);
}

// One start in a process of its own; its report's lines, empty on failure.
std::vector<std::string> RunStart(const orvia::test::TempDir& dir, int start)
{
    const std::string reportFile = dir.file("report");
    std::filesystem::remove(reportFile);
    const pid_t child = fork();
    if (child < 0)
        return {};
    if (child == 0) {
        ::setenv(kHotKeySharedSettings, dir.file("registry.reg").c_str(), 1);
        ::setenv(kHotKeySharedMacros, dir.file("Orvia.orv").c_str(), 1);
        ::setenv(kHotKeyReport, reportFile.c_str(), 1);
        ::setenv(kHotKeyStart, std::to_string(start).c_str(), 1);
        const std::string filter = "--gtest_filter=MacroRecordHotKey.*";
        execl("/proc/self/exe", "orvia_tests_app", filter.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    std::vector<std::string> lines;
    std::ifstream in(reportFile);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return lines;
}

TEST(MacroRecordHotKey, ARecordedMacroIsSavedAndAfterARestartRunsByItsHotKey)
{
    if (const char* start = std::getenv(kHotKeyStart)) {
        StartOnce(std::atoi(start));
        return;
    }
    const orvia::test::TempDir dir;
    const std::vector<std::string> first = RunStart(dir, 1);
    ASSERT_FALSE(first.empty()) << "the first start failed";
    if (first.front() == "skip")
        GTEST_SKIP() << "OpenGL cannot start";
    std::string script;
    for (const std::string& line : first)
        script += line + "\n";
    size_t tabs = 0;
    for (size_t at = script.find("Selection"); at != std::string::npos; at = script.find("Selection", at + 1))
        ++tabs;
    EXPECT_EQ(tabs, 3u) << script;
    const std::vector<std::string> second = RunStart(dir, 2);
    ASSERT_FALSE(second.empty()) << "the second start failed";
    EXPECT_EQ(second.back(), "1") << "the hot key ran the macro once";
}

} // namespace macro_record_hot_key_test
