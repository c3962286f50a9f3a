// An editing system's client over the bus, with the program started in
// the editing-system mode: once the client has named its process, the
// canvas message is a clip whose length counts its delays, and a frame
// the client sets is a clip frame, held on the frame before the delay.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "events/EventPrimitive.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/ProgramArguments.h"
#include "views/MfcglView.h"

#include "AutomationBusClient.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

namespace {

using orvia::test::CreateServerObject;
using orvia::test::Invoke;
using orvia::test::Value;

constexpr uint kClipBusMethod = 1;
constexpr uint kClipBusGet = 2;

TEST(EditingClipBus, FrameCountCountsDelaysAndSetFrameHoldsTheFrameBeforeThem)
{
    ASSERT_EQ(QCoreApplication::instance(), nullptr) << "the application object makes its own Qt application";
    orvia::test::ProgramArguments commandLine{"-VARORIZIR"};
    orvia::test::OwnSessionBus bus;
    ASSERT_FALSE(bus.Address().isEmpty()) << "dbus-daemon did not start";
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    ::setenv("DISPLAY", ":offscreen", 1);
    // The editing system's program serves on the session bus it finds.
    const QByteArray busBefore = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.Address().toUtf8());
    COrviaApp app(commandLine.Count(), commandLine.Values());
    ASSERT_TRUE(app.InitInstance());
    ::unsetenv("DISPLAY");
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        // Frames 0 to 99 with a 30-frame delay at 50 that holds the frame
        // before it.
        auto* events = new CNode(new CEventPrimitive, scene, true);
        ASSERT_GE(scene->AddLink(events, nullptr, -1, true), 0);
        events->GetActiveTransformation()->Resize(99.0f, false, true);
        ASSERT_TRUE(events->SetPause(50, 1, 2, 30));
        const int32_t lastFrame = scene->GetMaxEndFrame();

        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("clip-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QDBusMessage canvasReply = Invoke(client, root, "ActiveCanvas", kClipBusGet, {});
        ASSERT_EQ(canvasReply.type(), QDBusMessage::ReplyMessage) << canvasReply.errorMessage().toStdString();
        const QString canvas = Value(canvasReply).value<QDBusObjectPath>().path();

        EXPECT_EQ(Value(Invoke(client, canvas, "FrameCount", kClipBusGet, {})).toInt(), lastFrame)
            << "no client attached yet: the message's own length";
        const QDBusMessage watched = Invoke(client, root, "ClientProcess", kClipBusMethod, {int32_t(::getpid())});
        ASSERT_EQ(watched.type(), QDBusMessage::ReplyMessage) << watched.errorMessage().toStdString();
        ASSERT_TRUE(Value(watched).toBool());
        EXPECT_EQ(Value(Invoke(client, canvas, "FrameCount", kClipBusGet, {})).toInt(), lastFrame + 1 + 30);
        ASSERT_EQ(Invoke(client, canvas, "SetFrame", kClipBusMethod, {60}).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(app.GetCanvasView()->GetCurrentFrame(), 49) << "a hold frame of the delay";
        ASSERT_EQ(Invoke(client, canvas, "SetFrame", kClipBusMethod, {80}).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(app.GetCanvasView()->GetCurrentFrame(), 50);
        CSceneGraph::SetPluginClientAttached(false);
        CSceneGraph::SetEditingSystemMode(false);
    }
    EXPECT_EQ(app.ExitInstance(), 0);
    qputenv("DBUS_SESSION_BUS_ADDRESS", busBefore);
}

} // namespace
