// A bus client moves graphics between messages the way a script does: it
// takes the nodes of the canvas's message as a stream, plays that message
// to air, streams the nodes into the canvas's next message and plays that
// one: its air frame shows the same lower third in the same place. Then
// it brings that message from the output back to the canvas.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "platform/egl/EglContext.h"
#include "scene/graph/SceneGraph.h"
#include "support/app/InProcessProgram.h"
#include "views/MfcglView.h"
#include "AutomationBusClient.h"
#include "BusAirFrames.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

using orvia::test::CreateServerObject;
using orvia::test::Invoke;
using orvia::test::Value;

constexpr uint kStreamAirMethod = 1;
constexpr uint kStreamAirGet = 2;

QString StreamAirPath(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return Value(reply).value<QDBusObjectPath>().path();
}

class SceneStreamAirBus : public orvia::test::ProgramOnBusTest
{
};

TEST_F(SceneStreamAirBus, NodesStreamedIntoAnotherMessageShowInItsAirFrame)
{
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    CSceneGraph* first = document->GetCurrentScene();
    ASSERT_NE(first, nullptr);
    CMfcglView* view = App().GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CWindow2D* window = orvia::test::AddBusLowerThird(*view, *first);
    ASSERT_NE(window, nullptr);
    ASSERT_NE(orvia::test::AddBusField(*window, 1, QStringLiteral("Guest"), QStringLiteral("Anna Berg"), 10, 10),
              nullptr);

    QDBusConnection client = Connect(QStringLiteral("stream-air-client"));
    ASSERT_TRUE(client.isConnected());
    const QDBusMessage created = CreateServerObject(client);
    ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
    const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
    const QString canvas = StreamAirPath(Invoke(client, root, "ActiveCanvas", kStreamAirGet, {}));
    const QString firstObject = StreamAirPath(Invoke(client, canvas, "Scene", kStreamAirGet, {}));

    const QDBusMessage streamed = Invoke(client, firstObject, "NodesToStream", kStreamAirMethod, {});
    ASSERT_EQ(streamed.type(), QDBusMessage::ReplyMessage) << streamed.errorMessage().toStdString();
    const QVariant stream = Value(streamed);
    ASSERT_EQ(stream.userType(), qMetaTypeId<QDBusArgument>()) << "an array of bytes";

    // The first message on air; the take gives the canvas a new message.
    orvia::test::BusAirFrames air;
    ASSERT_EQ(Invoke(client, firstObject, "Play", kStreamAirMethod, {1, 1}).type(), QDBusMessage::ReplyMessage);
    const std::optional<QImage> firstFrame = air.Newest();
    ASSERT_TRUE(firstFrame) << "FB1 publishes the first message";
    const QRect original = orvia::test::BusInkBox(*firstFrame);
    ASSERT_FALSE(original.isEmpty()) << "the lower third is on air";

    CSceneGraph* second = document->GetCurrentScene();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first) << "the canvas has a new message";
    const int32_t before = second->NodeCount();
    const QString secondObject = StreamAirPath(Invoke(client, canvas, "Scene", kStreamAirGet, {}));
    ASSERT_NE(secondObject, firstObject);
    ASSERT_EQ(Invoke(client, secondObject, "StreamToNodes", kStreamAirMethod, {stream}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_EQ(second->NodeCount(), before + 2) << "the group and its text window";

    ASSERT_EQ(Invoke(client, secondObject, "Play", kStreamAirMethod, {1, 1}).type(), QDBusMessage::ReplyMessage);
    const std::optional<QImage> secondFrame = air.Newest();
    ASSERT_TRUE(secondFrame) << "FB1 publishes the second message";
    const QRect moved = orvia::test::BusInkBox(*secondFrame);
    ASSERT_FALSE(moved.isEmpty()) << "the streamed lower third is on air";
    EXPECT_LE(std::abs(moved.left() - original.left()), 2);
    EXPECT_LE(std::abs(moved.top() - original.top()), 2);
    EXPECT_LE(std::abs(moved.width() - original.width()), 2);
    EXPECT_LE(std::abs(moved.height() - original.height()), 2);

    // ToCanvas brings the message on air (its play over, its last frame
    // held) back to the canvas, selected.
    ASSERT_TRUE(second->IsOnOutput());
    ASSERT_NE(document->GetCurrentScene(), second);
    ASSERT_EQ(Invoke(client, secondObject, "ToCanvas", kStreamAirMethod, {}).type(), QDBusMessage::ReplyMessage);
    EXPECT_FALSE(second->IsOnOutput());
    EXPECT_EQ(document->GetCurrentScene(), second) << "the canvas shows the message again";
}

} // namespace
