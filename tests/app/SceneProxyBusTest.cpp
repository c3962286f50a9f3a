// A bus client reaches a node of the canvas document's scene the way a
// script does: ActiveCanvas.Scene, the scene's Element with a path
// ("lower third->title", any case), that node's Element with a field
// number, the field's Text object and its Text; the template field in the
// document then holds the new text. The scene counts its nodes, a name it
// lacks gives Nothing, and Play with the option that plays the canvas's
// current frame answers at once.

#include "app/OrviaApp.h"
#include "automation/server/AutomationServer.h"
#include "document/TimelineDoc.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/LogCapture.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "AutomationBusClient.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using orvia::test::Invoke;
using orvia::test::Value;

constexpr uint kSceneBusMethod = 1;
constexpr uint kSceneBusGet = 2;
constexpr uint kSceneBusPut = 4;

QString SceneBusPath(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return Value(reply).value<QDBusObjectPath>().path();
}

TEST(SceneProxyBus, AClientFindsANodeByItsPathAndSetsTheTextOfItsField)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    static int argc = 1;
    static char name[] = "orvia";
    static char* argv[] = {name, nullptr};
    orvia::test::OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    orvia::test::LogCapture log;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    COrviaApp app(argc, argv);
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    orvia::automation::CAutomationServer server;
    ASSERT_TRUE(server.StartOn(bus.Address()));
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        const int32_t nodesBefore = scene->NodeCount();
        auto* group = new CNode(new CPrimitive(false), scene, true);
        group->SetName(QStringLiteral("Lower Third"));
        ASSERT_GE(scene->AddLink(group, nullptr, -1, true), 0);
        auto* window = new CWindow2D;
        auto* title = new CNode(window, scene, true);
        title->SetName(QStringLiteral("Title"));
        ASSERT_GE(scene->AddLink(title, group, -1, true), 0);
        tagTemplate0 settings;
        settings.number = 1;
        settings.name = QStringLiteral("Guest");
        settings.placement = {100, 400, 300, 450};
        settings.text = QStringLiteral("Anna Berg");
        CLegacy2DElement* element = window->LegacyWindow().DLObject().AddLegacy2D(&settings);
        ASSERT_NE(element, nullptr);
        CLegacyRowBased* field = element->RowBased();

        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("scene-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = client.call(
            QDBusMessage::createMethodCall(QStringLiteral("Orvia.OrviaServer"), QStringLiteral("/Orvia"),
                                           QStringLiteral("Orvia.Server"), QStringLiteral("CreateObject")),
            QDBus::BlockWithGui, 60000);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString canvas = SceneBusPath(Invoke(client, root, "ActiveCanvas", kSceneBusGet, {}));
        const QString sceneObject = SceneBusPath(Invoke(client, canvas, "Scene", kSceneBusGet, {}));
        ASSERT_TRUE(sceneObject.startsWith(QStringLiteral("/Orvia/Object/"))) << sceneObject.toStdString();
        EXPECT_EQ(Value(Invoke(client, sceneObject, "NodeCount", kSceneBusGet, {})).toInt(), nodesBefore + 2);

        const QString node =
            SceneBusPath(Invoke(client, sceneObject, "Element", kSceneBusGet, {QStringLiteral("LOWER THIRD->title")}));
        ASSERT_TRUE(node.startsWith(QStringLiteral("/Orvia/Object/"))) << "the node is found by its path";
        EXPECT_EQ(Value(Invoke(client, node, "Name", kSceneBusGet, {})).toString(), QStringLiteral("Title"));
        EXPECT_EQ(SceneBusPath(Invoke(client, sceneObject, "Element", kSceneBusGet, {QStringLiteral("nobody")})),
                  QStringLiteral("/"));

        const QString fieldObject = SceneBusPath(Invoke(client, node, "Element", kSceneBusMethod, {0}));
        ASSERT_TRUE(fieldObject.startsWith(QStringLiteral("/Orvia/Object/"))) << "the node's first field";
        const QString text = SceneBusPath(Invoke(client, fieldObject, "Text", kSceneBusGet, {}));
        ASSERT_EQ(Invoke(client, text, "Text", kSceneBusPut, {QStringLiteral("Ada")}).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(field->GetUnicodeText(true, 13), QStringLiteral("Ada"));

        const QDBusMessage played = Invoke(client, sceneObject, "Play", kSceneBusMethod, {3, 1});
        EXPECT_EQ(played.type(), QDBusMessage::ReplyMessage) << played.errorMessage().toStdString();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("scene-client"));
    server.Stop();
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
