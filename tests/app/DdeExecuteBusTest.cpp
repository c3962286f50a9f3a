// A document command of the shell's DDE grammar sent by a bus client of
// this user to the text field that has the focus: the program opens the
// message it names. The grammar's three forms and its faults, and a field
// without the focus. (A client of another user is refused by the bus
// service before anything runs: automation.AutomationServerTest.)

#include "app/DdeDocumentCommands.h"
#include "app/OrviaApp.h"
#include "automation/server/AutomationServer.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "platform/egl/EglContext.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "ui/MainFrameWnd.h"
#include "ui/texttools/WideFindReplace.h"
#include "ui/texttools/WideRichEdit.h"

#include "AutomationBusClient.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(DdeDocumentCommands, TheThreeFormsParseAndFaultsDoNot)
{
    using Verb = CDdeDocumentCommands::Verb;
    const struct
    {
        const char* command;
        Verb verb;
        QStringList fields;
    } cases[] = {
        {"[open(\"/m/00000001.orv\")]", Verb::Open, {QStringLiteral("/m/00000001.orv")}},
        {"[print(\"a b.orv\")]", Verb::Print, {QStringLiteral("a b.orv")}},
        {"[printto(\"f\",\"p\",\"d\",\"port\")]", Verb::PrintTo,
         {QStringLiteral("f"), QStringLiteral("p"), QStringLiteral("d"), QStringLiteral("port")}},
        {"[open(\"no end", Verb::None, {}},
        {"[open(no quote)]", Verb::None, {}},
        {"[printto(\"f\",\"p\")]", Verb::None, {}},
        {"[printto(\"f\";\"p\",\"d\",\"port\")]", Verb::None, {}},
        {"[run(\"rm\")]", Verb::None, {}},
        {" [open(\"x\")]", Verb::None, {}},
    };
    for (const auto& c : cases) {
        const CDdeDocumentCommands::Parsed parsed = CDdeDocumentCommands::Parse(QString::fromLatin1(c.command));
        EXPECT_EQ(parsed.verb, c.verb) << c.command;
        EXPECT_EQ(parsed.fields, c.fields) << c.command;
    }
    QStringList opened;
    CDdeDocumentCommands commands([&opened](const QString& path) {
        opened << path;
        return true;
    });
    EXPECT_FALSE(commands.OnDDECommandW(QStringLiteral("[open(\"x")));
    EXPECT_TRUE(opened.isEmpty()) << "nothing opens for a command that does not parse";
    EXPECT_TRUE(commands.OnDDECommandW(QStringLiteral("[open(\"x\")]")));
    EXPECT_EQ(opened, QStringList{QStringLiteral("x")});
}

TEST(DdeExecuteBus, AClientOfThisUserOpensAMessageThroughTheFocusedField)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    orvia::test::ProgramArguments commandLine;
    orvia::test::OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    orvia::test::LogCapture log;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    if (!app.GetCanvasView())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    orvia::automation::CAutomationServer server;
    ASSERT_TRUE(server.StartOn(bus.Address()));
    {
        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("dde-client"));
        ASSERT_TRUE(client.isConnected());
        const QString message = QString::fromStdString(orvia::test::testDataDir() + "/../../samples/messages/00000001.orv");
        const QString open = QStringLiteral("[open(\"%1\")]").arg(message);
        auto execute = [&client](const QString& command) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                QString::fromLatin1(orvia::automation::CAutomationServer::kServiceName), QStringLiteral("/Orvia"),
                QStringLiteral("Orvia.Server"), QStringLiteral("DdeExecute"));
            call.setArguments({command});
            return client.call(call, QDBus::BlockWithGui, 10000);
        };

        // No text field has the focus: nothing runs.
        QDBusMessage reply = execute(open);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_FALSE(reply.arguments().value(0).toBool());

        // The find field of the Find command's dialog has it.
        CMainFrameWnd* window = app.GetMainWindow();
        ASSERT_TRUE(window->OnCommand(orvia::cmd::ID_EDIT_FIND));
        orvia::ui::CWideFindReplace* dialog = window->GetFindReplace();
        ASSERT_NE(dialog, nullptr);
        dialog->activateWindow();
        dialog->FindField().setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == &dialog->FindField(); }, 5000));

        reply = execute(QStringLiteral("[open(\"unclosed"));
        EXPECT_FALSE(reply.arguments().value(0).toBool()) << "a command that does not parse";
        QDBusMessage wrong = QDBusMessage::createMethodCall(
            QString::fromLatin1(orvia::automation::CAutomationServer::kServiceName), QStringLiteral("/Orvia"),
            QStringLiteral("Orvia.Server"), QStringLiteral("DdeExecute"));
        wrong.setArguments({1});
        EXPECT_EQ(client.call(wrong, QDBus::BlockWithGui, 10000).errorName(),
                  QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"))
            << "DdeExecute takes one text";

        reply = execute(open);
        ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
        EXPECT_TRUE(reply.arguments().value(0).toBool());
        CSceneGraph* scene = app.GetTimelineDoc() ? app.GetTimelineDoc()->GetCurrentScene() : nullptr;
        ASSERT_NE(scene, nullptr);
        bool hasName = false;
        for (CNode* node = scene->GetNextNode(nullptr); node; node = scene->GetNextNode(node))
            hasName = hasName || node->GetName() == "Name";
        EXPECT_TRUE(hasName) << "message 1 is open";
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("dde-client"));
    server.Stop();
}

} // namespace
