// Macros reached from the program: the macro engine starts with it, a bus
// client's ExecuteMacro of "ActiveCanvas.Selection = \"Hi\"" types Hi into
// the text window the canvas edits (the selection object's default member
// takes the put), a failing macro gives its error text with the line, and a
// playback event's macro runs through the main frame's UWM_RUN_MACRO.

#include "AutomationBusClient.h"
#include "LoopbackTelnet.h"
#include "app/OrviaApp.h"
#include "app/PlaybackEventServices.h"
#include "automation/server/AutomationServer.h"
#include "document/TimelineDoc.h"
#include "document/ports/MacroEngine.h"
#include "macros/ports/ShotBoxRecording.h"
#include "macros/state/MacroCodes.h"
#include "mainframe/MainFrame.h"
#include "platform/egl/EglContext.h"
#include "platform/paths/PathService.h"
#include "platform/prompt/PromptService.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "support/ProgramArguments.h"
#include "support/TempDir.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/window/Window2D.h"
#include "views/MfcglView.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {
namespace macro_bus {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::Value;

constexpr uint kMacroMethod = 1;

QString MacroWindowText(CWindow2D& window)
{
    CMyDisplayData& data = window.LegacyWindow().DisplayData();
    data.Layout();
    QString text;
    for (uint16_t key : data.RowOrder())
        text += data.GetRow(key)->get_wide_text(data.ElementList());
    return text;
}

CNode* MacroNodeNamed(CSceneGraph& scene, const std::string& name)
{
    for (CNode* node = scene.GetNextNode(nullptr); node; node = scene.GetNextNode(node)) {
        if (node->GetName() == name)
            return node;
    }
    return nullptr;
}

// A shot box that records while asked to and keeps the lines.
class MacroBusShotBox : public orvia::macros::IMacroShotBox
{
public:
    bool IsRecording() const override { return recording; }
    void StopRecording() override { recording = false; }
    int32_t AppendRecordedLine(const QString& line) override
    {
        lines.append(line);
        return 0;
    }
    int32_t AddRecordListener(orvia::automation::IMacroDispatchLink&, orvia::CDispatchObject&) override { return 0; }
    int32_t RemoveRecordListener(orvia::automation::IMacroDispatchLink&) override
    {
        return orvia::macros::kMacroInvalidItem;
    }
    bool recording = false;
    QStringList lines;
};

// A key pressed and released as the keyboard gives it, its text included.
void MacroBusPress(CMfcglView& view, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(&view, &down);
    QKeyEvent up(QEvent::KeyRelease, key, modifiers, text);
    QCoreApplication::sendEvent(&view, &up);
}

orvia::CMainFrame* MacroFrameOf(void* context)
{
    return static_cast<COrviaApp*>(context)->GetMainFrame();
}

TEST(MacroBus, ExecuteMacroTypesIntoTheTextWindowThroughTheSelection)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine;
    orvia::test::OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    orvia::test::LogCapture log;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    orvia::IMacroEngine* engine = orvia::Service<orvia::IMacroEngine>();
    ASSERT_NE(engine, nullptr) << "the engine starts with the program";
    EXPECT_EQ(log.Count("Main", "Executing macro Call Orvia.Status(\"Macro Engine Initialized\")"), 1u);
    CMfcglView* view = app.GetCanvasView();
    if (!view) {
        EXPECT_EQ(orvia::EglContext::Root(), nullptr) << "only without OpenGL is there no canvas view";
        app.ExitInstance();
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    }
    orvia::ServiceOrDefault<orvia::PromptService>().SetHeadless(true);
    const std::filesystem::path folder = orvia::ServiceOrDefault<orvia::PathService>().MessagesFolder();
    std::filesystem::create_directories(folder);
    const std::string sample = orvia::test::testDataDir() + "/../../samples/messages/00000001.orv";
    std::filesystem::copy_file(sample, folder / "00000001.orv", std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(app.GetMainFrame()->OnReadMessage(1, std::nullopt), 1);
    CTimelineDoc* document = app.GetTimelineDoc();
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    CNode* nameNode = MacroNodeNamed(*scene, "Name");
    ASSERT_NE(nameNode, nullptr);
    auto* window = dynamic_cast<CWindow2D*>(nameNode->GetPrimitive());
    ASSERT_NE(window, nullptr);
    document->SelectNode(nameNode, true, false, false);
    view->ActivateTextWindow(*window);
    ASSERT_EQ(view->GetActiveTextWindow(false), window);
    const QString before = MacroWindowText(*window);

    orvia::automation::CAutomationServer server;
    ASSERT_TRUE(server.StartOn(bus.Address()));
    {
        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("macro-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();

        const QDBusMessage typed =
            Invoke(client, root, "ExecuteMacro", kMacroMethod, {QStringLiteral("ActiveCanvas.Selection = \"Hi\"")});
        ASSERT_EQ(typed.type(), QDBusMessage::ReplyMessage) << typed.errorMessage().toStdString();
        EXPECT_EQ(Value(typed).toInt(), 0) << engine->GetMacroErrorText().toStdString();
        const QString after = MacroWindowText(*window);
        EXPECT_EQ(after.size(), before.size() + 2) << after.toStdString();
        EXPECT_TRUE(after.contains(QStringLiteral("Hi"))) << after.toStdString();

        const QDBusMessage failed =
            Invoke(client, root, "ExecuteMacro", kMacroMethod, {QStringLiteral("x = 1\r\nNoSuchMacro")});
        EXPECT_EQ(static_cast<uint32_t>(Value(failed).toInt()), 0x800A000Du);
        EXPECT_TRUE(engine->GetMacroErrorText().endsWith(QStringLiteral("\nat line: 2")))
            << engine->GetMacroErrorText().toStdString();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("macro-client"));
    server.Stop();

    // A playback event's macro goes to the main frame, which runs it.
    orvia::CPlaybackEventServices events(&MacroFrameOf, &app);
    ASSERT_TRUE(events.RunMacro(QStringLiteral("ActiveCanvas.Selection.Text = \"!\""), true));
    EXPECT_TRUE(MacroWindowText(*window).contains(QStringLiteral("Hi!"))) << MacroWindowText(*window).toStdString();

    // The operator's keys in the edited window become statements of the
    // selection while a macro records, and the statements type them again.
    MacroBusShotBox shotBox;
    {
        orvia::ScopedService<orvia::macros::IMacroShotBox> published(&shotBox);
        shotBox.recording = true;
        view->setFocus();
        MacroBusPress(*view, Qt::Key_Q, Qt::ShiftModifier, QStringLiteral("Q"));
        MacroBusPress(*view, Qt::Key_Exclam, Qt::ShiftModifier, QStringLiteral("!"));
        MacroBusPress(*view, Qt::Key_Left, Qt::NoModifier, QString());
        shotBox.recording = false;
        EXPECT_EQ(shotBox.lines, QStringList({QStringLiteral("ActiveCanvas.Selection = \"Q\"\r\n"),
                                              QStringLiteral("ActiveCanvas.Selection = \"!\"\r\n"),
                                              QStringLiteral("ActiveCanvas.Selection.Left \r\n")}));
        const QString typed = MacroWindowText(*window);
        EXPECT_EQ(orvia::ExecuteMacroStatement(shotBox.lines.join(QString())), 0) << engine->GetMacroErrorText().toStdString();
        EXPECT_EQ(MacroWindowText(*window).size(), typed.size() + 2) << MacroWindowText(*window).toStdString();
    }
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(orvia::Service<orvia::IMacroEngine>(), nullptr) << "the engine goes with the program";
}

// The remote interface's macro command: its code (lines joined by "~")
// runs through the engine; a failing macro answers its error.
TEST(MacroRemote, TheRemoteMacroCommandRunsItsCodeThroughTheEngine)
{
    namespace telnet = orvia::test::telnet;
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    const uint16_t port = telnet::FreePort();
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("SerialPort"), 4);
    store.SetDword(QStringLiteral("VLemulation"), QStringLiteral("Telnet Port"), port);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    orvia::test::ProgramArguments commandLine;
    orvia::test::LogCapture log;
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    int client = -1;
    ASSERT_TRUE(telnet::WhileServing([&] {
        client = telnet::ConnectTo(port);
        if (client >= 0)
            telnet::ReadFor(client, "\r\n\r\n", std::chrono::seconds(60));
    }));
    ASSERT_GE(client, 0) << "no telnet session on port " << port;
    const auto run = [&](const std::string& code) {
        std::string reply;
        EXPECT_TRUE(telnet::WhileServing([&] { reply = telnet::Exchange(client, "E\\" + code + "\\\\\r"); }));
        return reply;
    };
    EXPECT_EQ(run("x = 1~Orvia.Status \"from remote\""), "*\r\n");
    EXPECT_EQ(log.Count("Main", "Executing macro x = 1..."), 1u);
    EXPECT_EQ(log.Count("Main", "Macro completed with retval 0"), 2u) << "the start-up statement and this one";
    EXPECT_NE(run("NoSuchMacro"), "*\r\n");
    EXPECT_TRUE(orvia::GetMacroErrorText().startsWith(QStringLiteral("Type mismatch: 'NoSuchMacro'")))
        << orvia::GetMacroErrorText().toStdString();
    ::close(client);
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace macro_bus
} // namespace
