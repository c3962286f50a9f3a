// The operator's first hour in the editor, through the program's main window
// (offscreen). Message 1 read, its name window moved with the mouse and
// sized by a handle of the selection frame, the two edits undone with Ctrl+Z
// and redone with Ctrl+Y. The read leaves nothing in the history that would
// take the message's objects away again. A telnet read of a missing
// message answers its error code without a modal dialog, and an editor
// take-off shows in the message status bar.

#include "LoopbackTelnet.h"

#include "app/OrviaApp.h"

#include "document/TimelineDoc.h"
#include "document/undo/UndoEvent.h"
#include "document/undo/UndoList.h"
#include "mainframe/MainFrame.h"
#include "platform/egl/EglContext.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "scene/animation/AnimationState.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"
#include "document/commands/CommandIds.h"
#include "platform/services/ServiceSlot.h"
#include "ui/DocumentDialogs.h"
#include "ui/EraseSelectDlg.h"
#include "ui/MainFrameWnd.h"
#include "ui/MsgStatusDlgBar.h"
#include "views/MfcglView.h"

#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace {

// What the canvas shows of one object: where, how large, and its text.
struct ObjectShown
{
    std::array<double, 6> placement{}; // x, y, z position, then x, y, z scale
    QString text;
    bool operator==(const ObjectShown&) const = default;
};

QString WindowRows(CWindow2D& window)
{
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    data.Layout();
    QString text;
    for (uint16_t key : data.RowOrder())
        text += (text.isEmpty() ? QString() : QStringLiteral("|")) + data.GetRow(key)->get_wide_text(data.ElementList());
    return text;
}

std::map<std::string, ObjectShown> CanvasObjects(CSceneGraph& scene)
{
    using namespace orvia::attr;
    std::map<std::string, ObjectShown> objects;
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        CAnimationState* state = node->GetAnimationState(0, 0, false);
        if (!state)
            continue;
        ObjectShown& shown = objects[node->GetName()];
        const int32_t attributes[6] = {XPosition, YPosition, ZPosition, XScale, YScale, ZScale};
        for (size_t i = 0; i < 6; ++i)
            shown.placement[i] = state->GetAttribute(attributes[i], true);
        if (auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive()))
            shown.text = WindowRows(*window);
    }
    return objects;
}

CNode* NodeNamed(CSceneGraph& scene, const std::string& name)
{
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        if (node->GetName() == name)
            return node;
    }
    return nullptr;
}

// Pixels that differ between two canvas frames of one size.
int DifferingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + 1;
    int differing = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x)
            differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
    }
    return differing;
}

// The most a text caret covers of the canvas.
constexpr int kCaretPixels = 64;

// The canvas frame's title mark: whether it shows "*".
bool TitleMarked(CMfcglView& view)
{
    for (QWidget* frame = view.parentWidget(); frame; frame = frame->parentWidget()) {
        if (auto* child = qobject_cast<QMdiSubWindow*>(frame))
            return child->isWindowModified();
    }
    return false;
}

// A left-button drag in steps, as the mouse gives it.
void DragMouse(CMfcglView& view, const QPoint& from, const QPoint& by)
{
    view.DrawNow();
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    constexpr int kSteps = 4;
    for (int i = 1; i <= kSteps; ++i) {
        const QPoint at = from + by * i / kSteps;
        QMouseEvent move(QEvent::MouseMove, QPointF(at), view.mapToGlobal(QPointF(at)), Qt::NoButton, Qt::LeftButton,
                         {});
        QApplication::sendEvent(&view, &move);
    }
    QTest::mouseRelease(&view, Qt::LeftButton, {}, from + by);
    view.DrawNow();
}

void PressCtrl(CMfcglView& view, int key)
{
    QTest::keyClick(&view, static_cast<Qt::Key>(key), Qt::ControlModifier);
    QApplication::processEvents();
}

class EditorFirstHour : public orvia::test::InProcessProgramTest
{
};

TEST_F(EditorFirstHour, AMoveAndAHandleResizeUndoneAndRedoneThroughTheMainWindowKeepTheMessageRead)
{
    if (!App().GetCanvasView()) {
        EXPECT_EQ(orvia::EglContext::Root(), nullptr) << "only without OpenGL is there no canvas view";
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    }
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
    std::filesystem::create_directories(folder);
    const std::string sample = orvia::test::testDataDir() + "/../../samples/messages/00000001.orv";
    std::filesystem::copy_file(sample, folder / "00000001.orv", std::filesystem::copy_options::overwrite_existing);
    CMainFrameWnd* window = App().GetMainWindow();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window, 5000)) << "the canvas paints only in a window shown";

    CTimelineDoc* document = App().GetTimelineDoc();
    CMfcglView* view = App().GetCanvasView();
    ASSERT_EQ(App().GetMainFrame()->OnReadMessage(1, std::nullopt), 1);
    CUndoList& history = document->GetUndoList();
    EXPECT_EQ(history.Count(), 0) << "the read leaves no step (the first is \""
                                  << (history.Count() > 0 ? history.EventAt(0)->GetName().toStdString() : "") << "\")";
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_FALSE(document->IsSceneModified(scene)) << "reading is not editing";
    EXPECT_FALSE(TitleMarked(*view));
    const std::map<std::string, ObjectShown> asRead = CanvasObjects(*scene);
    ASSERT_EQ(asRead.count("Name"), 1u);
    ASSERT_EQ(asRead.count("Title"), 1u);
    ASSERT_FALSE(asRead.at("Name").text.isEmpty());
    ASSERT_FALSE(asRead.at("Title").text.isEmpty());

    // Where the name window's frame shows.
    CNode* nameNode = NodeNamed(*scene, "Name");
    document->SelectNode(nameNode, true, false, false);
    view->DrawNow();
    ASSERT_TRUE(view->IsSelectionFrameShown());
    const QPoint onName = view->SelectionFrameInView().center();
    const QImage selectedAsRead = view->GetLastFrame();
    // The title is the one selected when the operator reaches for the name.
    document->SelectNode(NodeNamed(*scene, "Title"), true, false, false);
    view->DrawNow();

    // The operator takes the window there and drags it (a press into the
    // text of a window already selected would place the caret instead).
    DragMouse(*view, onName, QPoint(40, 0));
    ASSERT_EQ(document->GetSelectedNode(scene), nameNode);
    EXPECT_EQ(history.Count(), 1) << "the move";
    EXPECT_TRUE(TitleMarked(*view)) << "an edit marks the title";
    const QRect moved = view->SelectionFrameInView();
    ASSERT_EQ(view->SelectionHandleRects().size(), 8u);
    DragMouse(*view, view->SelectionHandleRects()[3].center(), QPoint(60, 0));
    EXPECT_EQ(history.Count(), 2) << "the resize is a step of its own";
    const QRect resized = view->SelectionFrameInView();
    EXPECT_NEAR(resized.right() - moved.right(), 60, 1) << "the right edge follows the mouse";
    EXPECT_NEAR(resized.left(), moved.left(), 1);
    EXPECT_EQ(resized.height(), moved.height());
    const std::map<std::string, ObjectShown> edited = CanvasObjects(*scene);
    EXPECT_NE(edited, asRead);
    const QImage editedImage = view->GetLastFrame();

    view->setFocus();
    PressCtrl(*view, Qt::Key_Z);
    PressCtrl(*view, Qt::Key_Z);
    EXPECT_EQ(CanvasObjects(*scene), asRead) << "two undos give message 1 as read";
    view->DrawNow();
    EXPECT_EQ(view->GetLastFrame(), selectedAsRead) << "the canvas shows message 1 as read";
    EXPECT_FALSE(history.CanUndo());

    PressCtrl(*view, Qt::Key_Y);
    PressCtrl(*view, Qt::Key_Y);
    const std::map<std::string, ObjectShown> redone = CanvasObjects(*scene);
    EXPECT_EQ(redone, edited) << "two redos give both edits back";
    view->DrawNow();
    // The window's caret may stand elsewhere after the redo: a few pixels.
    EXPECT_LE(DifferingPixels(view->GetLastFrame(), editedImage), kCaretPixels) << "both lines shown as edited";
    EXPECT_EQ(redone.at("Name").text, asRead.at("Name").text);
    EXPECT_EQ(redone.at("Title").text, asRead.at("Title").text);
    EXPECT_EQ(history.Count(), 2);
    EXPECT_FALSE(history.CanRedo());
}

} // namespace

namespace {
namespace editor_remote_read {

namespace telnet = orvia::test::telnet;

// The read key of the remote protocol: message `number` into the current
// output's canvas.
std::string ReadKeys(int32_t number)
{
    return "Y\\" + std::to_string(number) + "\xF8\\\\\r";
}

// A telnet read of a message the folder does not hold, in the editor with
// its windows: the automation system gets the error code, the log says why,
// and no modal dialog opens (the remote path never waits on a person).
TEST(EditorRemoteRead, AMissingMessageAnswersTheErrorCodeAndOpensNoModalDialog)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const orvia::test::TempDir dir;
    const std::string messages = dir.file("messages");
    std::filesystem::create_directories(messages);
    std::filesystem::copy_file(orvia::test::testDataDir() + "/../../samples/messages/00000001.orv",
                               messages + "/00000001.orv");
    const uint16_t port = telnet::FreePort();
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"), QString::fromStdString(messages));
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("SerialPort"), 4);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("Telnet Port"), port);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    if (!app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    ASSERT_FALSE(orvia::ServiceOrDefault<orvia::PromptService>().IsHeadless()) << "prompts are shown as to an operator";

    // Whatever modal window opens is noted and closed, so that a read that
    // waited on one would still end.
    QStringList modal;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&modal] {
        if (QWidget* shown = QApplication::activeModalWidget()) {
            modal << shown->windowTitle() + QStringLiteral(": ") + shown->metaObject()->className();
            shown->close();
        }
    });
    watch.start(20);

    int client = -1;
    ASSERT_TRUE(telnet::WhileServing([&] {
        client = telnet::ConnectTo(port);
        if (client >= 0)
            telnet::ReadFor(client, "\r\n\r\n", std::chrono::seconds(60));
    }));
    ASSERT_GE(client, 0) << "no telnet session on port " << port;
    const auto read = [&](int32_t number) {
        std::string reply;
        EXPECT_TRUE(telnet::WhileServing([&] { reply = telnet::Exchange(client, ReadKeys(number)); }));
        return reply;
    };
    EXPECT_EQ(read(1), "*\r\n");
    EXPECT_EQ(read(99), "000040b3\r\n");
    QApplication::processEvents();
    EXPECT_TRUE(modal.isEmpty()) << modal.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(orvia::ServiceOrDefault<orvia::PromptService>().OpenPrompts().empty());
    EXPECT_GE(log.Count("MessageBox", "00000099"), 1u) << "the log says which message was missing";
    EXPECT_EQ(read(1), "*\r\n") << "the next read goes through";
    watch.stop();
    ::close(client);
    EXPECT_EQ(app.ExitInstance(), 0);
}

// The operator takes message 1 off air in the editor: the Erase button with
// "Frame Buffers" chosen in its dialog. The message status bar's output
// column shows FB1 cleared, as after a remote take-off.
TEST(EditorTakeOff, TheEraseOfTheFrameBuffersShowsTheOutputClearedInTheMessageStatusBar)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const orvia::test::TempDir dir;
    const std::string messages = dir.file("messages");
    std::filesystem::create_directories(messages);
    std::filesystem::copy_file(orvia::test::testDataDir() + "/../../samples/messages/00000001.orv",
                               messages + "/00000001.orv");
    const uint16_t port = telnet::FreePort();
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES"), QString::fromStdString(messages));
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("SerialPort"), 4);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("Telnet Port"), port);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    if (!app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    CMainFrameWnd* window = app.GetMainWindow();
    CMsgStatusDlgBar* status = window->GetMessageStatusBar();
    ASSERT_NE(status, nullptr);
    ASSERT_GE(status->GetRowCount(), 1);

    int client = -1;
    ASSERT_TRUE(telnet::WhileServing([&] {
        client = telnet::ConnectTo(port);
        if (client >= 0)
            telnet::ReadFor(client, "\r\n\r\n", std::chrono::seconds(60));
    }));
    ASSERT_GE(client, 0) << "no telnet session on port " << port;
    std::string reply;
    EXPECT_TRUE(telnet::WhileServing([&] { reply = telnet::Exchange(client, ReadKeys(1)); }));
    EXPECT_EQ(reply, "*\r\n");
    QApplication::processEvents();
    const QString onAir = status->GetCellText(0, CMsgStatusDlgBar::kColumnOutput);
    EXPECT_NE(onAir, QStringLiteral("<Cleared>")) << "message 1 is on air";

    auto* dialogs = dynamic_cast<orvia::CDocumentDialogs*>(orvia::Service<orvia::IDocumentDialogs>());
    QToolBar* tools = window->GetToolBar(orvia::cmd::ID_VIEW_TOOLS_BAR);
    ASSERT_NE(dialogs, nullptr);
    ASSERT_NE(tools, nullptr);
    QAction* erase = nullptr;
    for (QAction* action : tools->actions())
        erase = action->data().toUInt() == orvia::cmd::ID_ERASE ? action : erase;
    auto* button = erase ? qobject_cast<QToolButton*>(tools->widgetForAction(erase)) : nullptr;
    ASSERT_NE(button, nullptr);
    bool answered = false;
    dialogs->SetEraseAnswer([&answered](CEraseSelectDlg& dialog) {
        answered = true;
        QRadioButton* frameBuffers = dialog.ModeButton(orvia::CEraseSelection::kFrameBuffers);
        if (!frameBuffers->isEnabled())
            return false;
        frameBuffers->click();
        return true;
    });
    button->click();
    QApplication::processEvents();
    dialogs->SetEraseAnswer(nullptr);
    ASSERT_TRUE(answered) << "the Erase button opened its dialog";
    EXPECT_EQ(status->GetCellText(0, CMsgStatusDlgBar::kColumnOutput), QStringLiteral("<Cleared>"))
        << "was " << onAir.toStdString();

    ::close(client);
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace editor_remote_read
} // namespace
