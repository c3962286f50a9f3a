// A bus client reaches a node of the canvas document's scene the way a
// script does: ActiveCanvas.Scene, the scene's Element with a path
// ("lower third->title", any case), that node's Element with a field
// number, the field's Text object and its Text; the template field in the
// document then holds the new text. Play 1, 1 takes the scene to air and
// returns once it has ended: the air frame shows "Ada" in the lower third,
// a third as wide as the same field's "Anna Berg" played next from the
// canvas's new message. The scene counts its nodes, a name it lacks gives
// Nothing, and Play with the option that plays the canvas's current frame
// answers at once.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "scene/graph/SceneGraph.h"
#include "support/app/InProcessProgram.h"
#include "text/engine2d/templates/LegacyRowBased.h"
#include "platform/egl/EglContext.h"
#include "views/MfcglView.h"
#include "AutomationBusClient.h"
#include "BusAirFrames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::Value;

constexpr uint kSceneBusMethod = 1;
constexpr uint kSceneBusGet = 2;
constexpr uint kSceneBusPut = 4;

// "Lower Third" with its text window "Title" holding the template field
// "Guest" with "Anna Berg". The field, or null.
CLegacyRowBased* SceneBusAddLowerThird(CMfcglView& view, CSceneGraph& scene)
{
    CWindow2D* window = orvia::test::AddBusLowerThird(view, scene);
    return window ? orvia::test::AddBusField(*window, 1, QStringLiteral("Guest"), QStringLiteral("Anna Berg"), 10, 10)
                  : nullptr;
}

QString SceneBusPath(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return Value(reply).value<QDBusObjectPath>().path();
}

class SceneProxyBus : public orvia::test::ProgramOnBusTest
{
};

TEST_F(SceneProxyBus, AClientFindsANodeByItsPathAndSetsTheTextOfItsField)
{
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    const int32_t nodesBefore = scene->NodeCount();
    CMfcglView* view = App().GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CLegacyRowBased* field = SceneBusAddLowerThird(*view, *scene);
    ASSERT_NE(field, nullptr);

    QDBusConnection client = Connect(QStringLiteral("scene-client"));
    ASSERT_TRUE(client.isConnected());
    const QDBusMessage created = CreateServerObject(client);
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

    // Play to output, waiting: the scene goes to air and the call
    // returns once it has ended; the air frame has the text on one row.
    orvia::test::BusAirFrames air;
    const QDBusMessage played = Invoke(client, sceneObject, "Play", kSceneBusMethod, {1, 1});
    ASSERT_EQ(played.type(), QDBusMessage::ReplyMessage) << played.errorMessage().toStdString();
    EXPECT_TRUE(Value(Invoke(client, sceneObject, "Finished", kSceneBusMethod, {})).toBool());
    const std::optional<QImage> first = air.Newest();
    ASSERT_TRUE(first) << "FB1 publishes the scene played";
    const QRect ada = orvia::test::BusInkBox(*first);
    ASSERT_FALSE(ada.isEmpty()) << "the text is on air";
    EXPECT_GT(ada.top(), first->height() / 2) << "in the lower third";

    // The take put the canvas's message on air and gave the canvas a new
    // one. The same lower third there with its own text, "Anna Berg",
    // played alike: the same row, wider, so the first frame was "Ada"'s.
    CSceneGraph* next = document->GetCurrentScene();
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, scene) << "the canvas has a new message";
    ASSERT_NE(SceneBusAddLowerThird(*view, *next), nullptr);
    const QString nextObject = SceneBusPath(Invoke(client, canvas, "Scene", kSceneBusGet, {}));
    ASSERT_TRUE(nextObject.startsWith(QStringLiteral("/Orvia/Object/"))) << nextObject.toStdString();
    ASSERT_NE(nextObject, sceneObject);
    const QDBusMessage playedAgain = Invoke(client, nextObject, "Play", kSceneBusMethod, {1, 1});
    ASSERT_EQ(playedAgain.type(), QDBusMessage::ReplyMessage) << playedAgain.errorMessage().toStdString();
    const std::optional<QImage> second = air.Newest();
    ASSERT_TRUE(second) << "FB1 publishes the scene played next";
    const QRect anna = orvia::test::BusInkBox(*second);
    EXPECT_GT(anna.width(), ada.width() * 2) << "nine characters against three";
    EXPECT_LE(std::abs(anna.left() - ada.left()), 4) << "from the same left edge";
    const int shared = std::min(anna.bottom(), ada.bottom()) - std::max(anna.top(), ada.top());
    EXPECT_GT(shared, ada.height() / 2) << "on the same row";

    // Play's lines name the scene and carry the seconds since the call
    // began.
    const std::vector<std::string> lines = Log().Lines("Plugin");
    const auto named = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("ISceneProxy::Play called on scene ") != std::string::npos;
    });
    ASSERT_NE(named, lines.end());
    EXPECT_NE(named->find("(filename = Untitled)"), std::string::npos) << *named;
    EXPECT_NE(named->find(" secs]"), std::string::npos) << *named;

    const QDBusMessage playedHere = Invoke(client, nextObject, "Play", kSceneBusMethod, {3, 1});
    EXPECT_EQ(playedHere.type(), QDBusMessage::ReplyMessage) << playedHere.errorMessage().toStdString();
}

} // namespace
