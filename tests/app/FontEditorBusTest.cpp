// The custom font editor on a session bus of the test's own, served by the
// simulated editor (sim/fonteditor): the bus client's editors open fonts
// and records, answer their open state and the editor's errors, and are
// let go; without the editor no editor is made. In the program, the Font
// Editor button of the main tool bar opens an empty editor, and tells the
// operator once when there is no editor to start.

#include "app/AutomationBusClient.h"
#include "app/OrviaApp.h"
#include "automation/fonteditor/FontEditorBusClient.h"
#include "document/commands/CommandIds.h"
#include "platform/egl/EglContext.h"
#include "platform/prompt/PromptService.h"
#include "ui/MainFrameWnd.h"

#include "support/AnsweringPresenter.h"
#include "support/TempDir.h"

#include <QAction>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QToolBar>

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace font_editor_bus_test {

using orvia::automation::CFontEditorBusClient;

// The simulated editor on the bus DBUS_SESSION_BUS_ADDRESS names, from its
// "ready" to the end of the fixture.
class SimulatedFontEditor
{
public:
    SimulatedFontEditor()
    {
        m_process.setProgram(QString::fromStdString(orvia::test::buildDir() + "/bin/orvia-fonteditor-sim"));
        m_process.start();
        m_ready = m_process.waitForStarted(5000) && m_process.waitForReadyRead(10000)
            && m_process.readLine().trimmed() == "ready";
    }
    ~SimulatedFontEditor() { Stop(); }
    SimulatedFontEditor(const SimulatedFontEditor&) = delete;
    SimulatedFontEditor& operator=(const SimulatedFontEditor&) = delete;

    bool Ready() const { return m_ready; }
    void Stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        m_process.waitForFinished(5000);
    }

    // What each editor opened, as the simulator lists it.
    static QStringList Editors()
    {
        const QDBusMessage reply = Call("Editors", {});
        return reply.arguments().value(0).toStringList();
    }
    // The operator closes editor `number`.
    static bool Close(int number)
    {
        const QDBusMessage reply =
            Call("Close", {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/CFE/Application/%1").arg(number)))});
        return reply.type() == QDBusMessage::ReplyMessage;
    }

private:
    static QDBusMessage Call(const char* member, const QVariantList& arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("CFE.Application"), QStringLiteral("/CFE"),
                                                           QStringLiteral("CFE.Simulator"), QString::fromLatin1(member));
        call.setArguments(arguments);
        return QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    }

    QProcess m_process;
    bool m_ready = false;
};

QCoreApplication& FontEditorTestApplication()
{
    static int argc = 1;
    static char name[] = "orvia_tests_app";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app =
        QCoreApplication::instance() ? QCoreApplication::instance() : new QCoreApplication(argc, argv);
    return *app;
}

TEST(FontEditorOnTheBus, EditorsOpenFontsAndRecordsAnswerTheirStateAndErrorsAndAreLetGo)
{
    FontEditorTestApplication();
    const orvia::test::OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    SimulatedFontEditor editor;
    ASSERT_TRUE(editor.Ready());
    const orvia::test::TempDir dir;
    orvia::test::writeFile(dir.file("fonts.db"), "x");
    orvia::test::writeFile(dir.file("Title.fnt"), "x");

    CFontEditorBusClient client;
    std::unique_ptr<orvia::IFontEditorSession> first = client.CreateEditor();
    std::unique_ptr<orvia::IFontEditorSession> second = client.CreateEditor();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->OpenFont(QString(), 0, 0), QString());
    EXPECT_EQ(second->OpenRecord(QString::fromStdString(dir.file("fonts.db")), 12, 0, 0), QString());
    EXPECT_EQ(second->OpenFont(QStringLiteral("/no/such.fnt"), 0, 0),
              QStringLiteral("The font file /no/such.fnt cannot be opened"));
    EXPECT_EQ(second->OpenFont(QString::fromStdString(dir.file("Title.fnt")), 0, 0), QString());
    int32_t state = 0;
    EXPECT_EQ(first->OpenState(&state), QString());
    EXPECT_EQ(state, 1);

    // The operator closes the first editor; the client lets go of both.
    ASSERT_TRUE(SimulatedFontEditor::Close(1));
    EXPECT_EQ(first->OpenState(&state), QString());
    EXPECT_EQ(state, 0);
    EXPECT_EQ(SimulatedFontEditor::Editors(),
              (QStringList{QStringLiteral("1 closed a new font"),
                           QStringLiteral("2 open font ") + QString::fromStdString(dir.file("Title.fnt"))}));
    first.reset();
    EXPECT_EQ(SimulatedFontEditor::Editors().value(0), QStringLiteral("1 released a new font"));
    // A released editor is no more: its state is an error.
    editor.Stop();
    EXPECT_FALSE(second->OpenState(&state).isEmpty());
    EXPECT_EQ(state, 0);
    // Without the editor program no editor is made.
    EXPECT_EQ(client.CreateEditor(), nullptr);
}

// The program with its main window (offscreen) on the test's bus.
TEST(FontEditorButton, TheMainToolBarsButtonOpensAnEmptyEditorAndWithoutTheEditorSaysSoOnce)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    const orvia::test::OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    SimulatedFontEditor editor;
    ASSERT_TRUE(editor.Ready());
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    static int argc = 1;
    static char name[] = "orvia";
    static char* argv[] = {name, nullptr};
    COrviaApp app(argc, argv);
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    if (!app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    auto prompts = std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDOK);
    orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(prompts);
    CMainFrameWnd* window = app.GetMainWindow();
    ASSERT_NE(window, nullptr);
    QAction* button = nullptr;
    for (QAction* action : window->GetToolBar(orvia::cmd::ID_VIEW_STANDARD_BAR)->actions()) {
        if (action->data().toUInt() == orvia::cmd::ID_POP_UP_FONT_EDITOR)
            button = action;
    }
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Font Editor"));
    ASSERT_TRUE(button->isEnabled());
    button->trigger();
    EXPECT_EQ(SimulatedFontEditor::Editors(), QStringList{QStringLiteral("1 open a new font")});
    EXPECT_TRUE(prompts->texts.isEmpty());

    editor.Stop();
    button->trigger();
    EXPECT_EQ(prompts->texts, QStringList{QStringLiteral("Could not instantiate the CFE server.\nRe-install Orvia.")});
    orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(nullptr);
    window->close();
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace font_editor_bus_test
