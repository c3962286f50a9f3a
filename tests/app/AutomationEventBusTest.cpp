// A bus client builds the playback events of the canvas document's scene,
// on the program with its windows on Qt's offscreen platform and the
// automation server on a session bus of the test's own: the scene's NewEvent
// makes an events node, the event object binds a GPI-out event at a frame
// and a save-as activation, and its parameters reach the events in the
// scene (a script's small literal as the save-as offset, a 32-bit integer
// refused).

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "events/EventPrimitive.h"
#include "events/chain/EventKinds.h"
#include "events/kinds/PBEGPIOut.h"
#include "events/kinds/PBESaveAsActivation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "AutomationBusClient.h"
#include "support/app/InProcessProgram.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::Value;

constexpr uint kEventMethod = 1;
constexpr uint kEventGet = 2;

QString EventBusPath(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return Value(reply).value<QDBusObjectPath>().path();
}

class AutomationEventBus : public orvia::test::ProgramOnBusTest
{
};

TEST_F(AutomationEventBus, AClientAddsPlaybackEventsToTheSceneAndSetsTheirParameters)
{
    ASSERT_FALSE(App().IsHeadless());
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);

    QDBusConnection client = Connect(QStringLiteral("event-client"));
    ASSERT_TRUE(client.isConnected());
    const QDBusMessage created = CreateServerObject(client);
    ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
    const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
    const QString canvas = EventBusPath(Invoke(client, root, "ActiveCanvas", kEventGet, {}));
    const QString sceneObject = EventBusPath(Invoke(client, canvas, "Scene", kEventGet, {}));
    const QString event = EventBusPath(Invoke(client, sceneObject, "NewEvent", kEventMethod, {QString()}));
    ASSERT_TRUE(event.startsWith(QStringLiteral("/Orvia/Object/"))) << event.toStdString();
    EXPECT_EQ(Value(Invoke(client, event, "Type", kEventMethod, {})).toInt(), -1);

    EXPECT_TRUE(Value(Invoke(client, event, "AddEvent", kEventMethod, {5, 100})).toBool());
    EXPECT_EQ(Value(Invoke(client, event, "Type", kEventMethod, {})).toInt(), 5);
    EXPECT_EQ(Value(Invoke(client, event, "Frame", kEventMethod, {})).toInt(), 100);
    EXPECT_TRUE(
        Value(Invoke(client, event, "SetParam", kEventMethod, {QStringLiteral("GPI.Type"), 2})).toBool());
    EXPECT_EQ(Value(Invoke(client, event, "GetParam", kEventMethod, {QStringLiteral("gpi.type")})).toInt(), 2);

    CNode* events = scene->FindNodeW(QStringLiteral("Events"), nullptr);
    ASSERT_NE(events, nullptr);
    auto* primitive = dynamic_cast<CEventPrimitive*>(events->GetPrimitive());
    ASSERT_NE(primitive, nullptr);
    auto* gpiOut = dynamic_cast<CPBEGPIOut*>(primitive->FindEventOfKind(orvia::events::kGpiOut, 100));
    ASSERT_NE(gpiOut, nullptr);
    EXPECT_EQ(gpiOut->GetOperation(), 2);

    EXPECT_TRUE(Value(Invoke(client, event, "AddEvent", kEventMethod, {8, 40})).toBool());
    EXPECT_TRUE(Value(Invoke(client, event, "SetParam", kEventMethod,
                             {QStringLiteral("Set.Offset"), QVariant::fromValue<short>(12)}))
                    .toBool());
    EXPECT_FALSE(Value(Invoke(client, event, "SetParam", kEventMethod, {QStringLiteral("Set.Offset"), 20})).toBool());
    auto* saveAs = dynamic_cast<CPBESaveAsActivation*>(primitive->FindEventOfKind(orvia::events::kSaveAsActivation, 40));
    ASSERT_NE(saveAs, nullptr);
    EXPECT_FLOAT_EQ(saveAs->GetHold(), 12.0F);
    EXPECT_FALSE(Value(Invoke(client, event, "SetParam", kEventMethod, {QStringLiteral("Nothing"), 1})).toBool());
}

} // namespace
