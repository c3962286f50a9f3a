// The on-air scenarios in the editor: the program of this process with its
// windows on an X server of its own (Xvfb), its canvas view and the canvas
// frame's message-number bar. The rows of the headless run (their main-frame
// commands through the main window's command routing, as its menus and keys
// send them), then the operator's keys through Qt events: a number typed
// into the bar and read with the keypad's Enter, and the Erase keys; the
// tool bar's Erase button with the choices of its dialog, and Ctrl+E. Every
// checkpoint compares air in the editor with air of a program without
// windows: what the canvas view draws must not change what air shows.

#include "OnAirScenarios.h"

#include "app/OrviaApp.h"
#include "platform/egl/EglContext.h"
#include "platform/messaging/Messaging.h"
#include "platform/prompt/PromptService.h"
#include "document/commands/CommandIds.h"
#include "platform/services/ServiceSlot.h"
#include "support/OwnSessionBus.h"
#include "support/ProgramArguments.h"
#include "ui/ChildFrame.h"
#include "ui/DocumentDialogs.h"
#include "ui/EraseSelectDlg.h"
#include "ui/MainFrameWnd.h"
#include "document/TimelineDoc.h"
#include "document/undo/UndoEvent.h"
#include "document/undo/UndoList.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/window/Window2D.h"
#include "views/MfcglView.h"

#include <QApplication>
#include <QAction>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>

namespace orvia::test::onair {

namespace {

// A key press and its release as the window system gives them: each with a
// time of its own.
void PressKey(QWidget& to, int key, Qt::KeyboardModifiers modifiers, const QString& text = {})
{
    static uint64_t time = 1000;
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    press.setTimestamp(time += 40);
    QApplication::sendEvent(&to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    release.setTimestamp(time += 40);
    QApplication::sendEvent(&to, &release);
    QApplication::processEvents();
}

// The choices the Erase dialog is answered with: none (confirmed as it
// opens), "frame buffers", or "all windows: " with the 2D group's boxes to
// check: "templates" (every text window's templates turned into free
// text), "text" (their text erased), "background" (their backgrounds
// cleared) or "text and background"; each box the operator does not check
// is cleared.
bool AnswerErase(CEraseSelectDlg& dialog, const std::string& choice)
{
    if (choice.empty())
        return true;
    const std::string allWindowsPrefix = "all windows: ";
    if (choice.rfind(allWindowsPrefix, 0) == 0) {
        const std::string boxes = choice.substr(allWindowsPrefix.size());
        QRadioButton* allWindows = dialog.ModeButton(CEraseSelection::kAllWindows);
        if (!allWindows->isEnabled())
            return false;
        allWindows->click();
        const std::pair<QCheckBox*, bool> wanted[] = {
            {dialog.TemplatesBox(), boxes == "templates"},
            {dialog.TextBox(), boxes == "text" || boxes == "text and background"},
            {dialog.TextBackgroundBox(), boxes == "background" || boxes == "text and background"},
        };
        for (const auto& [box, checked] : wanted) {
            if (!box->isEnabled())
                return false;
            box->setChecked(checked);
        }
        return true;
    }
    QRadioButton* frameBuffers = dialog.ModeButton(CEraseSelection::kFrameBuffers);
    if (choice != "frame buffers" || !frameBuffers->isEnabled())
        return false;
    frameBuffers->click();
    return true;
}

// After an erase of every text window's text: the canvas's templates hold
// no text, and the erase is the last step of the canvas's history. (The
// sample messages' text windows hold free text only: their erase keeps it.)
testing::AssertionResult CanvasTemplatesErased(COrviaApp& app)
{
    CTimelineDoc* document = app.GetTimelineDoc();
    CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    if (!scene)
        return testing::AssertionFailure() << "the canvas shows no scene";
    int32_t templates = 0;
    for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node)) {
        auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive());
        const CMyElementOL* list = window ? &window->LegacyWindow().DisplayData().ElementList() : nullptr;
        for (int32_t region = 1; list && region < list->GetNumberOfTextRegions(); ++region, ++templates) {
            const QString text = list->GetTextRegionPtr(region)->GetUnicodeText(true, 13);
            if (!text.trimmed().isEmpty())
                return testing::AssertionFailure() << "a template still shows \"" << text.toStdString() << "\"";
        }
    }
    CUndoList& history = document->GetUndoList();
    const CUndoEvent* last = history.Count() > 0 ? history.EventAt(history.Count() - 1) : nullptr;
    if (!last || last->GetKind() != CUndoEvent::kKindEraseAllText)
        return testing::AssertionFailure() << "the erase is not the canvas's last undo step (" << history.Count()
                                           << " steps, " << templates << " templates, the last of kind "
                                           << (last ? last->GetKind() : -2) << ")";
    return testing::AssertionSuccess();
}

// `press` (a click or a key) opens the Erase dialog, answered with `choice`
// once the canvas view has taken the command.
testing::AssertionResult PressAnsweringErase(CDocumentDialogs& dialogs, const std::string& what,
                                             const std::string& choice, const std::function<void()>& press)
{
    bool answered = false;
    bool accepted = false;
    dialogs.SetEraseAnswer([&](CEraseSelectDlg& dialog) {
        answered = true;
        accepted = AnswerErase(dialog, choice);
        return accepted;
    });
    press();
    WaitPumping([&answered] { return answered; }, 5000);
    dialogs.SetEraseAnswer(nullptr);
    if (!answered)
        return testing::AssertionFailure() << what << " opened no Erase dialog";
    if (!accepted)
        return testing::AssertionFailure() << "the Erase dialog did not offer \"" << choice << "\"";
    return testing::AssertionSuccess();
}

// The operator's keys: "bar:<number>" types the number into the
// message-number bar and reads it with the keypad's Enter (the bar then
// shows the next number); "alt+f11" and "ctrl+q" are the Erase keys and
// "ctrl+e" the key of the Erase dialog (confirmed as it opens), pressed in
// the canvas view.
ScenarioRunner::KeySender EditorKeys(COrviaApp& app)
{
    return [&app](const std::string& keys) -> testing::AssertionResult {
        CMainFrameWnd* window = app.GetMainWindow();
        QLineEdit* bar = window && window->GetChildFrame() ? window->GetChildFrame()->MessageNumberField() : nullptr;
        CMfcglView* view = app.GetCanvasView();
        if (!bar || !view)
            return testing::AssertionFailure() << "the editor has no message-number bar or canvas view";
        // The keys go to the active window, as the operator's do.
        window->activateWindow();
        WaitPumping([window] { return QApplication::activeWindow() == window; }, 5000);
        if (keys.rfind("bar:", 0) == 0) {
            const QString number = QString::fromStdString(keys.substr(4));
            bar->setFocus();
            bar->selectAll();
            for (const QChar digit : number)
                PressKey(*bar, Qt::Key_0 + digit.digitValue(), Qt::KeypadModifier, QString(digit));
            if (bar->text() != number)
                return testing::AssertionFailure() << "the bar shows " << bar->text().toStdString();
            PressKey(*bar, Qt::Key_Enter, Qt::KeypadModifier);
            const QString next = QString::number(number.toInt() + 1);
            if (bar->text() != next)
                return testing::AssertionFailure()
                       << "after the read the bar shows " << bar->text().toStdString() << ", not " << next.toStdString()
                       << " (the canvas holds " << app.GetTimelineDoc()->GetMessageFile().toStdString()
                       << ", focus " << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none") << ")";
            return testing::AssertionSuccess();
        }
        view->setFocus();
        if (keys == "alt+f11")
            PressKey(*view, Qt::Key_F11, Qt::AltModifier);
        else if (keys == "ctrl+q")
            PressKey(*view, Qt::Key_Q, Qt::ControlModifier, QStringLiteral("\x11"));
        else if (auto* dialogs = dynamic_cast<CDocumentDialogs*>(Service<IDocumentDialogs>()); keys == "ctrl+e" && dialogs)
            return PressAnsweringErase(*dialogs, "Ctrl+E", {},
                                       [view] { PressKey(*view, Qt::Key_E, Qt::ControlModifier, QStringLiteral("\x05")); });
        else
            return testing::AssertionFailure() << "no such keys: " << keys;
        return testing::AssertionSuccess();
    };
}

// A click on a button of the "Pelmar Tools" bar, as the operator's; the
// dialog it opens (the Erase dialog) is answered with `choice` once the
// canvas view has taken the command.
ScenarioRunner::ButtonPresser EditorButtons(COrviaApp& app)
{
    return [&app](uint32_t command, const std::string& choice) -> testing::AssertionResult {
        CMainFrameWnd* window = app.GetMainWindow();
        QToolBar* bar = window ? window->GetToolBar(cmd::ID_VIEW_TOOLS_BAR) : nullptr;
        auto* dialogs = dynamic_cast<CDocumentDialogs*>(Service<IDocumentDialogs>());
        if (!bar || !dialogs)
            return testing::AssertionFailure() << "the editor has no tools bar or document dialogs";
        QAction* action = nullptr;
        for (QAction* candidate : bar->actions())
            action = candidate->data().toUInt() == command ? candidate : action;
        auto* button = action ? qobject_cast<QToolButton*>(bar->widgetForAction(action)) : nullptr;
        if (!button || !action->isEnabled())
            return testing::AssertionFailure() << "the button of command " << command << " is missing or disabled ("
                                               << (action ? action->toolTip().toStdString() : "") << ")";
        testing::AssertionResult pressed = PressAnsweringErase(
            *dialogs, "the button of command " + std::to_string(command), choice, [button] { button->click(); });
        if (!pressed || choice.find("text") == std::string::npos)
            return pressed;
        return CanvasTemplatesErased(app);
    };
}

} // namespace

TEST(OnAirScenariosInTheEditor, EveryRowAndTheOperatorsKeysShowExactlyWhatShouldBeOnAir)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    ASSERT_EQ(std::system("command -v Xvfb > /dev/null"), 0) << "Xvfb is missing: scripts/deps installs it";
    VirtualDisplay display;
    ASSERT_FALSE(display.Name().empty()) << "Xvfb did not start";
    // A session bus of the test's own: without an address, the first
    // connection to the session bus forks a launcher from a thread of this
    // process (and of each reference program), which the sanitized build's
    // allocator can leave locked in the child.
    orvia::test::OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    // A fresh output in the editor is a fresh program with its windows.
    ScenarioSetup setup;
    std::map<std::string, Reference> references;
    // The references are air of programs without windows: what the canvas
    // view draws must not change what air shows.
    ASSERT_TRUE(setup.MakeReferences(&references));

    setenv("DISPLAY", display.Name().c_str(), 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    unsetenv("WAYLAND_DISPLAY");
    setup.ApplyToThisProcess();
    orvia::test::ProgramArguments commandLine;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    if (!EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << EglContext::RootError();
    ASSERT_NE(app.GetMainWindow(), nullptr) << "the editor's windows";
    orvia::ServiceOrDefault<PromptService>().SetHeadless(true);
    {
        ScenarioRunner runner(app, setup.TelnetPort(), references);
        runner.SetKeySender(EditorKeys(app));
        runner.SetButtonPresser(EditorButtons(app));
        // Commands go the way the main window's menus and keys send them.
        runner.SetCommandRunner([&app](uint32_t command) { return app.GetMainWindow()->OnCommand(command); });
        ASSERT_TRUE(runner.Connect());
        std::vector<Row> rows = CommonRows();
        const Step take = Telnet("Y\\\xD5\xF9\\\\\r", "*\r\n");
        rows.push_back({"a number typed in the bar, read with the keypad's Enter, then taken",
                        {Read(1), Shows("1"), Keys("bar:3"), Frames(3), Unchanged(), take, Shows("3")}});
        rows.push_back({"the Erase keys", {Read(1), Shows("1"), Keys("alt+f11"), Empty(), Read(3), Shows("3"),
                                            Keys("ctrl+q"), Empty()}});
        rows.push_back({"the Erase button, its dialog confirmed as it opens",
                        {Read(3), Shows("3"), Button(cmd::ID_ERASE), Empty(), Read(1), Shows("1")}});
        rows.push_back({"the Erase dialog's key, the dialog confirmed as it opens",
                        {Read(1), Shows("1"), Keys("ctrl+e"), Empty(), Read(3), Shows("3")}});
        rows.push_back({"the Erase button with the frame buffers chosen in its dialog",
                        {Read(1), Shows("1"), Button(cmd::ID_ERASE, "frame buffers"), Empty(), Read(3), Shows("3")}});
        // The canvas's windows lose their templates; air keeps what it shows.
        rows.push_back({"the Erase button with all windows' templates chosen in its dialog",
                        {Read(1), Shows("1"), Button(cmd::ID_ERASE, "all windows: templates"), Frames(3), Unchanged(),
                         Read(3), Shows("3")}});
        // Message 1 read into the canvas from the bar loses its templates'
        // text, then its windows' backgrounds, the erase undone in between;
        // air keeps what it shows throughout.
        rows.push_back({"the Erase button with all windows' text, then their background chosen in its dialog",
                        {Read(3), Shows("3"), Keys("bar:1"), Button(cmd::ID_ERASE, "all windows: text"), Frames(3),
                         Unchanged(), Command(cmd::ID_EDIT_UNDO), Button(cmd::ID_ERASE, "all windows: background"),
                         Frames(3), Unchanged(), Read(1), Shows("1")}});
        rows.push_back({"the Erase button with all windows' text and background chosen in its dialog",
                        {Read(3), Shows("3"), Keys("bar:1"), Button(cmd::ID_ERASE, "all windows: text and background"),
                         Frames(3), Unchanged(), Read(1), Shows("1")}});
        for (const Row& row : rows) {
            SCOPED_TRACE(row.name);
            EXPECT_TRUE(runner.Run(row));
        }
    }
    EXPECT_EQ(app.ExitInstance(), 0);
    unsetenv("DISPLAY");
}

} // namespace orvia::test::onair
