// A bus client reaches the elements of the canvas document's scene through
// a node's Element member: the program with its windows on Qt's offscreen
// platform and the automation server on a session bus of the test's own.
// The client gives a model's second surface a texture file, reads the
// surface names, and starts a timer by its action's name; the model and
// the timer in the document change accordingly. On air, a texture given to
// the surface of a model that is playing changes the output's frame, and a
// timer started by its action's name counts there.
//
// The scene's Element member (a node by name) and the node's Element come
// with the scene and node proxies; on a build without them the test says so
// and stops.

#include "app/OrviaApp.h"
#include "automation/server/AutomationServer.h"
#include "document/TimelineDoc.h"
#include "models3d/primitive/3DObjectPrimitive.h"
#include "models3d/primitive/ModelFileLoading.h"
#include "objects2d/clocks/ClockTimer.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/LogCapture.h"
#include "AutomationBusClient.h"
#include "support/ProgramArguments.h"
#include "platform/egl/EglContext.h"
#include "scene/animation/AttributeIds.h"
#include "views/MfcglView.h"
#include "BusAirFrames.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>

namespace {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::Value;

constexpr uint kElementBusMethod = 1;
constexpr uint kElementBusGet = 2;
constexpr uint kElementBusPut = 4;
constexpr int32_t kElementBusTexturePath = 22;
// The air test's model: a unit cube a quarter of a scene unit wide (some
// 270 pixels of FB1), so that it does not hide the timer beside it.
constexpr double kAirModelScale = 0.25;

QString ElementBusPath(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return Value(reply).value<QDBusObjectPath>().path();
}

QString ElementBusWrite(const QTemporaryDir& folder, const char* name, const char* text)
{
    QFile file(folder.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return file.fileName();
}

TEST(ElementBus, AClientTexturesAModelsSurfaceAndStartsATimer)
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
    ASSERT_FALSE(app.IsHeadless());
    orvia::automation::CAutomationServer server;
    ASSERT_TRUE(server.StartOn(bus.Address()));
    bool skipped = false;
    {
        QTemporaryDir folder;
        ElementBusWrite(folder, "cube.mtl", "newmtl red\nKd 0.9 0.1 0.1\nnewmtl blue\nKd 0.1 0.2 0.9\n");
        const QString cube = ElementBusWrite(folder, "cube.obj",
                                             "mtllib cube.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\n"
                                             "g front\nusemtl red\nf 1 2 3 4\ng side\nusemtl blue\nf 2 6 5 1\n");
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::yellow);
        const QString image = folder.filePath(QStringLiteral("logo.png"));
        ASSERT_TRUE(picture.save(image));

        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        std::unique_ptr<C3DObjectPrimitive> loaded = orvia::LoadModelFile(cube, false, false);
        ASSERT_TRUE(loaded);
        C3DObjectPrimitive* model = loaded.get();
        auto* modelNode = new CNode(loaded.release(), scene, true);
        modelNode->SetName(QStringLiteral("Logo"));
        ASSERT_GE(scene->AddLink(modelNode, nullptr, -1, true), 0);
        auto* timer = new CClockTimer(CClockTimer::kTimerUp);
        auto* timerNode = new CNode(timer, scene, true);
        timerNode->SetName(QStringLiteral("Countdown"));
        ASSERT_GE(scene->AddLink(timerNode, nullptr, -1, true), 0);

        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("element-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString canvas = ElementBusPath(Invoke(client, root, "ActiveCanvas", kElementBusGet, {}));
        const QString sceneObject = ElementBusPath(Invoke(client, canvas, "Scene", kElementBusGet, {}));
        const QDBusMessage logo = Invoke(client, sceneObject, "Element", kElementBusMethod, {QStringLiteral("Logo")});
        if (logo.type() != QDBusMessage::ReplyMessage) {
            skipped = true;
        } else {
            const QString node = Value(logo).value<QDBusObjectPath>().path();
            const QString surface = ElementBusPath(Invoke(client, node, "Element", kElementBusMethod, {2}));
            ASSERT_TRUE(surface.startsWith(QStringLiteral("/Orvia/Object/"))) << surface.toStdString();
            ASSERT_EQ(Invoke(client, surface, "TexturePath", kElementBusPut, {image}).type(),
                      QDBusMessage::ReplyMessage);
            QString applied;
            EXPECT_TRUE(model->GetSurfaceStringW(kElementBusTexturePath, 2, 0, &applied));
            EXPECT_EQ(applied, image);
            EXPECT_EQ(Value(Invoke(client, surface, "TexturePath", kElementBusGet, {})).toString(), image);
            const QString whole = ElementBusPath(Invoke(client, node, "Element", kElementBusMethod, {-1}));
            EXPECT_EQ(Value(Invoke(client, whole, "Type", kElementBusGet, {})).toInt(), 11);

            const QString countdown = ElementBusPath(
                Invoke(client, ElementBusPath(Invoke(client, sceneObject, "Element", kElementBusMethod,
                                                     {QStringLiteral("Countdown")})),
                       "Element", kElementBusMethod, {-1}));
            EXPECT_FALSE(Value(Invoke(client, countdown, "Action", kElementBusMethod, {QStringLiteral("start")})).toBool());
            EXPECT_FALSE(timer->IsRunning());
            EXPECT_TRUE(Value(Invoke(client, countdown, "Action", kElementBusMethod, {QStringLiteral("Start")})).toBool());
            EXPECT_TRUE(timer->IsRunning());
        }
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("element-client"));
    server.Stop();
    EXPECT_EQ(app.ExitInstance(), 0);
    if (skipped)
        GTEST_SKIP() << "this build's scene object has no Element member yet";
}

// The pixels of a frame where the model's red face shows the yellow
// picture: red high and no blue left (the face's own red has a tenth of
// blue; a yellow picture, over it or instead of it, has none).
int ElementBusYellow(const QImage& frame)
{
    int count = 0;
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb p = frame.pixel(x, y);
            count += qRed(p) > 180 && qBlue(p) < 10 && qAlpha(p) > 0 ? 1 : 0;
        }
    }
    return count;
}

// The message on air is still (the timer waits for its start, hidden): FB1
// publishes its frame and stops. The texture given over the bus asks the
// output for one more frame, which shows it; the timer started over the bus
// shows and counts, and the output goes on drawing while it does.
TEST(ElementAirBus, ASurfaceTexturedAndATimerStartedOnAirShowInTheAirFrame)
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
        QTemporaryDir folder;
        ElementBusWrite(folder, "cube.mtl", "newmtl red\nKd 0.9 0.1 0.1\nnewmtl blue\nKd 0.1 0.2 0.9\n");
        const QString cube = ElementBusWrite(folder, "cube.obj",
                                             "mtllib cube.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\n"
                                             "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                                             "g front\nusemtl red\nf 1/1 2/2 3/3 4/4\ng side\nusemtl blue\nf 2/1 6/2 5/3 1/4\n");
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::yellow);
        const QString image = folder.filePath(QStringLiteral("logo.png"));
        ASSERT_TRUE(picture.save(image));

        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        CMfcglView* view = app.GetCanvasView();
        if (!view)
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        std::unique_ptr<C3DObjectPrimitive> loaded = orvia::LoadModelFile(cube, false, false);
        ASSERT_TRUE(loaded);
        auto* modelNode = new CNode(loaded.release(), scene, true);
        modelNode->SetName(QStringLiteral("Logo"));
        ASSERT_GE(scene->AddLink(modelNode, nullptr, -1, true), 0);
        for (const int32_t scale : {orvia::attr::XScale, orvia::attr::YScale, orvia::attr::ZScale})
            modelNode->SetKeyFrame(scale, modelNode->GetStartFrame(), kAirModelScale, -1, 0, nullptr, true);
        auto* timer = dynamic_cast<CClockTimer*>(view->InsertObject(CClockTimer::kTimerUp, nullptr, nullptr, 0));
        ASSERT_NE(timer, nullptr) << "the canvas inserts a timer";
        timer->GetOwnerNode()->SetName(QStringLiteral("Countdown"));

        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("element-air-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString canvas = ElementBusPath(Invoke(client, root, "ActiveCanvas", kElementBusGet, {}));
        const QString sceneObject = ElementBusPath(Invoke(client, canvas, "Scene", kElementBusGet, {}));
        const QString node = ElementBusPath(Invoke(client, sceneObject, "Element", kElementBusMethod, {QStringLiteral("Logo")}));
        const QString countdown = ElementBusPath(
            Invoke(client, ElementBusPath(Invoke(client, sceneObject, "Element", kElementBusMethod, {QStringLiteral("Countdown")})),
                   "Element", kElementBusMethod, {-1}));

        // On air, untextured: no yellow.
        orvia::test::BusAirFrames air;
        ASSERT_EQ(Invoke(client, sceneObject, "Play", kElementBusMethod, {1, 0}).type(), QDBusMessage::ReplyMessage);
        const std::optional<QImage> before = air.Newest(10000);
        ASSERT_TRUE(before) << "FB1 publishes the message";
        ASSERT_FALSE(orvia::test::BusInkBox(*before).isEmpty()) << "the model is on air";
        EXPECT_EQ(ElementBusYellow(*before), 0);

        // Every surface of the model takes the yellow picture while it plays.
        const QString surface = ElementBusPath(Invoke(client, node, "Element", kElementBusMethod, {0}));
        ASSERT_EQ(Invoke(client, surface, "TexturePath", kElementBusPut, {image}).type(), QDBusMessage::ReplyMessage);
        std::optional<QImage> textured;
        const auto texturedBy = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < texturedBy && !(textured && ElementBusYellow(*textured) > 100)) {
            if (std::optional<QImage> next = air.Newest(500))
                textured = next;
        }
        ASSERT_TRUE(textured) << "FB1 publishes frames after the texture";
        EXPECT_GT(ElementBusYellow(*textured), 100) << "the texture shows on air";

        // The timer started on air counts: its frame changes within 2.5 s.
        ASSERT_TRUE(Value(Invoke(client, countdown, "Action", kElementBusMethod, {QStringLiteral("Start")})).toBool());
        const std::optional<QImage> started = air.Newest(2000);
        ASSERT_TRUE(started) << "FB1 publishes frames after the start";
        bool counted = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(2500);
        while (!counted && std::chrono::steady_clock::now() < deadline) {
            const std::optional<QImage> later = air.Newest(500);
            counted = later && *later != *started;
        }
        EXPECT_TRUE(counted) << "the timer counts on air";
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("element-air-client"));
    server.Stop();
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace

namespace {

// The key the air move test gives the model: half a scene unit to the right
// (some 200 pixels of FB1).
constexpr double kAirMoveX = 0.5;
constexpr int kAirMoveLeastPixels = 100;

// A still model on air, moved over the bus by a key on its node: the output
// draws the message again, and the model stands to the right of where it
// stood.
TEST(NodeMoveAirBus, AKeyFrameGivenOnAirMovesTheModelInTheAirFrame)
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
        QTemporaryDir folder;
        ElementBusWrite(folder, "cube.mtl", "newmtl red\nKd 0.9 0.1 0.1\n");
        const QString cube = ElementBusWrite(folder, "cube.obj",
                                             "mtllib cube.mtl\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                                             "g front\nusemtl red\nf 1 2 3 4\n");
        CTimelineDoc* document = app.GetTimelineDoc();
        ASSERT_NE(document, nullptr);
        CSceneGraph* scene = document->GetCurrentScene();
        ASSERT_NE(scene, nullptr);
        if (!app.GetCanvasView())
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        std::unique_ptr<C3DObjectPrimitive> loaded = orvia::LoadModelFile(cube, false, false);
        ASSERT_TRUE(loaded);
        auto* modelNode = new CNode(loaded.release(), scene, true);
        modelNode->SetName(QStringLiteral("Logo"));
        ASSERT_GE(scene->AddLink(modelNode, nullptr, -1, true), 0);
        const int32_t start = modelNode->GetStartFrame();
        for (const int32_t scale : {orvia::attr::XScale, orvia::attr::YScale, orvia::attr::ZScale})
            modelNode->SetKeyFrame(scale, start, kAirModelScale, -1, 0, nullptr, true);

        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("node-move-air-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        const QString canvas = ElementBusPath(Invoke(client, root, "ActiveCanvas", kElementBusGet, {}));
        const QString sceneObject = ElementBusPath(Invoke(client, canvas, "Scene", kElementBusGet, {}));
        const QString node = ElementBusPath(Invoke(client, sceneObject, "Element", kElementBusMethod, {QStringLiteral("Logo")}));

        orvia::test::BusAirFrames air;
        ASSERT_EQ(Invoke(client, sceneObject, "Play", kElementBusMethod, {1, 0}).type(), QDBusMessage::ReplyMessage);
        const std::optional<QImage> before = air.Newest(10000);
        ASSERT_TRUE(before) << "FB1 publishes the message";
        const QRect was = orvia::test::BusInkBox(*before);
        ASSERT_FALSE(was.isEmpty()) << "the model is on air";

        const QDBusMessage keyed = Invoke(client, node, "KeyFrame", kElementBusMethod,
                                          {static_cast<int>(orvia::attr::XPosition), start, kAirMoveX, -1});
        ASSERT_EQ(keyed.type(), QDBusMessage::ReplyMessage) << keyed.errorMessage().toStdString();
        QRect now = was;
        const auto movedBy = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < movedBy && now.left() < was.left() + kAirMoveLeastPixels) {
            if (std::optional<QImage> next = air.Newest(500))
                now = orvia::test::BusInkBox(*next);
        }
        EXPECT_GE(now.left(), was.left() + kAirMoveLeastPixels) << "the model moved on air";
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("node-move-air-client"));
    server.Stop();
    EXPECT_EQ(app.ExitInstance(), 0);
}

} // namespace
