// A bus client animates a node without the timeline: it sets the node's in
// and out times, keys its X position at frames 0 and 100 with one AddMany
// of arrays, reads the node's state at frame 50 (half way), adds a pause
// with the time-out "1:00" to the scene, writes the stereo convergence,
// switches the 2D text frames and doubles the scene's length. On air, keys
// set by AddMany move a title (half way at frame 50) and a pause
// added by AddPause holds the play until ReleasePause.

#include "app/OrviaApp.h"
#include "automation/server/AutomationServer.h"
#include "document/TimelineDoc.h"
#include "models3d/cameras_lights/CameraPrimitive.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "support/LogCapture.h"
#include "AutomationBusClient.h"
#include "support/ProgramArguments.h"
#include "platform/egl/EglContext.h"
#include "views/MfcglView.h"
#include "BusAirFrames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <thread>
#include <vector>

namespace {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::Value;

constexpr uint kKeysBusMethod = 1;
constexpr uint kKeysBusGet = 2;
constexpr uint kKeysBusPut = 4;

QString KeysBusPath(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return Value(reply).value<QDBusObjectPath>().path();
}

TEST(KeyFramesBus, AClientKeysANodeWithOneCallAndAddsAPauseToItsScene)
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
    orvia::automation::CAutomationServer server;
    ASSERT_TRUE(server.StartOn(bus.Address()));
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        auto* logo = new CNode(new CPrimitive(false), scene, true);
        logo->SetName(QStringLiteral("Logo"));
        ASSERT_GE(scene->AddLink(logo, nullptr, -1, true), 0);

        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("keys-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString canvas = KeysBusPath(Invoke(client, root, "ActiveCanvas", kKeysBusGet, {}));
        const QString sceneObject = KeysBusPath(Invoke(client, canvas, "Scene", kKeysBusGet, {}));
        const QString node = KeysBusPath(Invoke(client, sceneObject, "Element", kKeysBusGet, {QStringLiteral("Logo")}));
        ASSERT_TRUE(node.startsWith(QStringLiteral("/Orvia/Object/"))) << node.toStdString();

        // In and out times.
        ASSERT_EQ(Invoke(client, node, "InTime", kKeysBusPut, {0}).type(), QDBusMessage::ReplyMessage);
        ASSERT_EQ(Invoke(client, node, "OutTime", kKeysBusPut, {149}).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(Value(Invoke(client, node, "OutTime", kKeysBusGet, {})).toInt(), 149);

        // Two linear X keys in one call.
        const QString keys = KeysBusPath(Invoke(client, node, "KeyFrames", kKeysBusGet, {}));
        const QVariantList frames{0, 100};
        const QVariantList attributes{orvia::attr::XPosition, orvia::attr::XPosition};
        const QVariantList values{0.0, 200.0};
        const QVariantList kinds{0, 0};
        const QDBusMessage added = Invoke(client, keys, "AddMany", kKeysBusMethod,
                                          {QVariant(frames), QVariant(attributes), QVariant(values), QVariant(kinds)});
        ASSERT_EQ(added.type(), QDBusMessage::ReplyMessage) << added.errorMessage().toStdString();
        EXPECT_EQ(Value(added).toInt(), 2);
        double value = 0.0;
        ASSERT_TRUE(logo->GetKey(orvia::attr::XPosition, 100, &value, nullptr, nullptr));
        EXPECT_DOUBLE_EQ(value, 200.0);

        // The node's colour and place at frame 50: half way.
        const QString state = KeysBusPath(Invoke(client, node, "AnimationState", kKeysBusMethod, {50, 0}));
        ASSERT_TRUE(state.startsWith(QStringLiteral("/Orvia/Object/")));
        EXPECT_NEAR(Value(Invoke(client, state, "XPosition", kKeysBusGet, {})).toDouble(), 100.0, 1e-6);
        EXPECT_DOUBLE_EQ(Value(Invoke(client, state, "XScale", kKeysBusGet, {})).toDouble(), 1.0);
        double atFifty = 0.0;
        ASSERT_TRUE(logo->GetAttributeAt(orvia::attr::XPosition, &atFifty, 50, 0));
        EXPECT_NEAR(atFifty, 100.0, 1e-6);

        // A pause with a time code: 30 frames at 30 frames a second.
        const QDBusMessage paused =
            Invoke(client, sceneObject, "AddPause", kKeysBusMethod, {60, 2, QStringLiteral("1:00")});
        ASSERT_EQ(paused.type(), QDBusMessage::ReplyMessage) << paused.errorMessage().toStdString();
        EXPECT_TRUE(Value(paused).toBool());
        CNode* events = scene->GetEventsNode();
        ASSERT_NE(events, nullptr);
        double timeout = 0.0;
        ASSERT_TRUE(events->GetKey(orvia::attr::PauseTimeout, 60, &timeout, nullptr, nullptr));
        EXPECT_DOUBLE_EQ(timeout, 30.0);

        // The stereo camera's convergence reads back what was written.
        auto* camera = dynamic_cast<CCameraPrimitive*>(scene->GetCamera());
        ASSERT_NE(camera, nullptr) << "the canvas's scene has its camera";
        ASSERT_EQ(Invoke(client, sceneObject, "Convergence", kKeysBusPut, {12.5}).type(), QDBusMessage::ReplyMessage);
        EXPECT_NEAR(camera->GetConvergence(), 12.5, 1e-4);

        // The 2D frames: set to what they are changes nothing; the other
        // value goes through the canvas view's toggle.
        const bool shown = Value(Invoke(client, sceneObject, "TwoDFrames", kKeysBusGet, {})).toBool();
        ASSERT_EQ(Invoke(client, sceneObject, "TwoDFrames", kKeysBusPut, {shown}).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(Value(Invoke(client, sceneObject, "TwoDFrames", kKeysBusGet, {})).toBool(), shown);
        ASSERT_EQ(Invoke(client, sceneObject, "TwoDFrames", kKeysBusPut, {!shown}).type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(Value(Invoke(client, sceneObject, "TwoDFrames", kKeysBusGet, {})).toBool(), !shown);
        Invoke(client, sceneObject, "TwoDFrames", kKeysBusPut, {shown});

        // The scene's length, then a longer one.
        const int length = Value(Invoke(client, sceneObject, "AnimationLength", kKeysBusGet, {})).toInt();
        EXPECT_EQ(length, scene->GetMaxEndFrame() + 1);
        ASSERT_EQ(Invoke(client, sceneObject, "AnimationLength", kKeysBusPut, {length * 2}).type(),
                  QDBusMessage::ReplyMessage);
        EXPECT_EQ(Value(Invoke(client, sceneObject, "AnimationLength", kKeysBusGet, {})).toInt(), length * 2);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("keys-client"));
    server.Stop();
    EXPECT_EQ(app.ExitInstance(), 0);
}

// FB1's frames by number, read until `enough` says so or `seconds` pass:
// the left edge of each frame's ink.
class KeysAirFrames
{
public:
    KeysAirFrames()
    {
        std::vector<uint8_t> pixels;
        int32_t number = -1;
        if (m_reader.Open(1))
            while (m_reader.ReadNext(&pixels, &number) == orvia::CSharedFrameReader::Result::Frame) {
            }
    }
    template <class Enough>
    void ReadUntil(Enough&& enough, int seconds)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        std::vector<uint8_t> pixels;
        while (!enough() && std::chrono::steady_clock::now() < deadline) {
            QCoreApplication::processEvents();
            int32_t number = -1;
            bool read = false;
            while ((m_reader.IsOpen() || m_reader.Open(1)) &&
                   m_reader.ReadNext(&pixels, &number) == orvia::CSharedFrameReader::Result::Frame) {
                const QImage frame(pixels.data(), m_reader.GetWidth(), m_reader.GetHeight(), m_reader.GetStride(),
                                   QImage::Format_RGBA8888);
                const QRect ink = orvia::test::BusInkBox(frame);
                if (!ink.isEmpty()) {
                    lefts[number] = ink.left();
                    tops[number] = ink.top();
                }
                last = number;
                read = true;
            }
            if (!read)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // The left (top) edge of the frame nearest to `number` (within 3), or -1.
    int LeftNear(int32_t number) const { return Near(lefts, number); }
    int TopNear(int32_t number) const { return Near(tops, number); }

    // Whether every frame read after `after` has its left edge within
    // `slack` of `left`; at least one such frame was read.
    bool StandsAfter(int32_t after, int left, int slack) const
    {
        bool any = false;
        for (auto found = lefts.upper_bound(after); found != lefts.end(); ++found) {
            if (std::abs(found->second - left) > slack)
                return false;
            any = true;
        }
        return any;
    }

    std::map<int32_t, int> lefts;
    std::map<int32_t, int> tops;
    int32_t last = -1;

private:
    static int Near(const std::map<int32_t, int>& edges, int32_t number)
    {
        for (int32_t d = 0; d <= 3; ++d) {
            for (const int32_t at : {number - d, number + d}) {
                if (const auto found = edges.find(at); found != edges.end())
                    return found->second;
            }
        }
        return -1;
    }

    orvia::CSharedFrameReader m_reader;
};

// Positions are the scene's units (the frame is about five of them wide),
// so the title moves one unit by frame 100 and half a unit more by frame
// 150. The output goes on sending frames while a message is held at a
// pause (the picture stands, the frame numbers run on): the hold shows in
// the picture.
TEST(KeyFramesAirBus, KeysFromAddManyMoveANodeOnAirAndAPauseHoldsThePlay)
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
    orvia::automation::CAutomationServer server;
    ASSERT_TRUE(server.StartOn(bus.Address()));
    {
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        CMfcglView* view = app.GetCanvasView();
        if (!view)
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CWindow2D* window = orvia::test::AddBusLowerThird(*view, *scene);
        ASSERT_NE(window, nullptr);
        ASSERT_NE(orvia::test::AddBusField(*window, 1, QStringLiteral("Guest"), QStringLiteral("Ada"), 10, 10), nullptr);

        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("keys-air-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString canvas = KeysBusPath(Invoke(client, root, "ActiveCanvas", kKeysBusGet, {}));
        const QString sceneObject = KeysBusPath(Invoke(client, canvas, "Scene", kKeysBusGet, {}));
        const QString node =
            KeysBusPath(Invoke(client, sceneObject, "Element", kKeysBusGet, {QStringLiteral("Title")}));

        // The title slides right from where it stands, from frame 0 to
        // frame 100, and on at the same pace to frame 150.
        double x = 0.0;
        ASSERT_TRUE(window->GetOwnerNode()->GetAttributeAt(orvia::attr::XPosition, &x, 0, 0));
        const QString keys = KeysBusPath(Invoke(client, node, "KeyFrames", kKeysBusGet, {}));
        const QVariantList frames{0, 100, 150};
        const QVariantList attributes{orvia::attr::XPosition, orvia::attr::XPosition, orvia::attr::XPosition};
        const QVariantList values{x, x + 1.0, x + 1.5};
        const QVariantList kinds{0, 0, 0};
        ASSERT_EQ(Value(Invoke(client, keys, "AddMany", kKeysBusMethod,
                               {QVariant(frames), QVariant(attributes), QVariant(values), QVariant(kinds)}))
                      .toInt(),
                  3);
        // Its group sinks half a unit over the same frames: a group's keys
        // move the title on air with it.
        const QString group =
            KeysBusPath(Invoke(client, sceneObject, "Element", kKeysBusGet, {QStringLiteral("Lower Third")}));
        double y = 0.0;
        ASSERT_TRUE(window->GetOwnerNode()->GetParent()->GetAttributeAt(orvia::attr::YPosition, &y, 0, 0));
        const QString groupKeys = KeysBusPath(Invoke(client, group, "KeyFrames", kKeysBusGet, {}));
        ASSERT_EQ(Value(Invoke(client, groupKeys, "AddMany", kKeysBusMethod,
                               {QVariant(QVariantList{0, 100}),
                                QVariant(QVariantList{orvia::attr::YPosition, orvia::attr::YPosition}),
                                QVariant(QVariantList{y, y - 0.5}), QVariant(QVariantList{0, 0})}))
                      .toInt(),
                  2);
        // A pause at frame 120 that waits for a take (type 1; type 0 is no pause).
        ASSERT_TRUE(Value(Invoke(client, sceneObject, "AddPause", kKeysBusMethod, {120, 1, 0})).toBool());
        ASSERT_GT(scene->GetMaxEndFrame(), 130);

        KeysAirFrames air;
        ASSERT_EQ(Invoke(client, sceneObject, "Play", kKeysBusMethod, {1, 0}).type(), QDBusMessage::ReplyMessage);
        air.ReadUntil([&] { return air.last >= 110; }, 20);
        const int start = air.LeftNear(0);
        const int middle = air.LeftNear(50);
        const int end = air.LeftNear(100);
        ASSERT_GE(start, 0) << "FB1 shows the lower third at frame 0 (last frame read " << air.last << ")";
        ASSERT_GE(middle, 0) << "at frame 50";
        ASSERT_GE(end, 0) << "at frame 100";
        EXPECT_GT(end, start) << "the keys move it right";
        EXPECT_NEAR(middle, (start + end) / 2.0, (end - start) / 8.0 + 2) << start << " " << middle << " " << end;
        const int top = air.TopNear(0);
        const int sunk = air.TopNear(100);
        EXPECT_GT(std::abs(sunk - top), 100) << "the group's keys move the title: " << top << " " << sunk;
        EXPECT_NEAR(air.TopNear(50), (top + sunk) / 2.0, std::abs(sunk - top) / 8.0 + 2);

        // Held at the pause: the title stands where frame 120 puts it
        // until ReleasePause.
        air.ReadUntil([&] { return Value(Invoke(client, sceneObject, "IsPaused", kKeysBusMethod, {})).toBool(); }, 10);
        ASSERT_TRUE(Value(Invoke(client, sceneObject, "IsPaused", kKeysBusMethod, {})).toBool());
        // The frames the output rendered ahead of the pause are read first.
        air.ReadUntil([] { return false; }, 1);
        const int32_t held = air.last;
        const int heldLeft = air.LeftNear(held);
        EXPECT_NEAR(heldLeft, start + (end - start) * 1.2, (end - start) / 20.0 + 2) << "at frame 120";
        air.ReadUntil([] { return false; }, 1);
        EXPECT_GT(air.last, held) << "the output goes on sending the held picture";
        EXPECT_TRUE(air.StandsAfter(held, heldLeft, 1)) << "held at the pause";
        ASSERT_EQ(Invoke(client, sceneObject, "ReleasePause", kKeysBusMethod, {}).type(), QDBusMessage::ReplyMessage);
        const int32_t released = air.last;
        air.ReadUntil([&] { return air.LeftNear(air.last) > heldLeft + 8; }, 10);
        EXPECT_GT(air.LeftNear(air.last), heldLeft + 8) << "the play goes on past the pause";
        EXPECT_GT(air.last, released);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("keys-air-client"));
    server.Stop();
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
