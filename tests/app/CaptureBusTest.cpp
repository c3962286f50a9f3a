// An exporter captures a scene off air over the bus: StartCapture at 64 x
// 48 from frame 0, then GetCapture of frames 0, 1 and 2, each the bytes of
// the frame the scene's frame buffer renders of that scene at that frame
// and size (the lower third moves, so the three differ); EndCapture ends
// the capture play, after which GetCapture gives up with its ABORTING line.
// In the editing-system mode a message with a 30-frame delay at 50 is a
// clip: its capture positions 59 to 79 are all source frame 49 held, 80 is
// source frame 50.
// The same client reaches the root object's video capture, which has no
// board: its commands send nothing and its coded members answer "no
// controller" (6); and a frame buffer without a touch layer has no overlay
// layer proxy.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "events/EventPrimitive.h"
#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "output/framebuffer/FrameBuffer.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "support/app/InProcessProgram.h"
#include "views/MfcglView.h"
#include "AutomationBusClient.h"
#include "BusAirFrames.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QImage>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::Value;

constexpr uint kCaptureBusMethod = 1;
constexpr uint kCaptureBusGet = 2;
constexpr int kCaptureWidth = 64;
constexpr int kCaptureHeight = 48;
constexpr int kCaptureWholeFrame = 1;
constexpr double kCaptureBusSlack = 3.0;

QString CaptureBusPath(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return Value(reply).value<QDBusObjectPath>().path();
}

// The bytes of a VT_ARRAY | VT_I1 answer: an array of variants, each a
// (type, value) structure; empty for anything else.
std::vector<uint8_t> CaptureBusBytes(const QDBusMessage& reply)
{
    std::vector<uint8_t> bytes;
    const QVariant value = Value(reply);
    if (!value.canConvert<QDBusArgument>())
        return bytes;
    const QDBusArgument array = value.value<QDBusArgument>();
    if (array.currentType() != QDBusArgument::ArrayType)
        return bytes;
    array.beginArray();
    while (!array.atEnd()) {
        QDBusVariant element;
        array >> element;
        const QDBusArgument structure = element.variant().value<QDBusArgument>();
        ushort kind = 0;
        QDBusVariant inner;
        structure.beginStructure();
        structure >> kind >> inner;
        structure.endStructure();
        bytes.push_back(static_cast<uint8_t>(inner.variant().toInt()));
    }
    array.endArray();
    return bytes;
}

// The frame the buffer renders of its canvas message at `frame`, at its
// raster's size, top row first, drawn on the canvas view's context.
QImage CaptureBusReference(orvia::CFrameBuffer& buffer, CMfcglView& view, int32_t frame)
{
    const int width = buffer.GetWidth();
    const int height = buffer.GetHeight();
    std::vector<uint8_t> drawn(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (!view.MakeCurrent())
        return {};
    buffer.SetCurrentFrame(frame, false);
    const int32_t cue = buffer.GetCueFrame();
    buffer.SetCueFrame(frame);
    buffer.ApplyFrameToScene(buffer.GetScene());
    const bool drawn_ = buffer.RenderCanvasStill(drawn.data(), width, height, GL_RGBA);
    buffer.SetCueFrame(cue);
    if (!drawn_)
        return {};
    return QImage(drawn.data(), width, height, width * 4, QImage::Format_RGBA8888).mirrored(false, true);
}

// The canvas message with the lower third and its "Guest" field; null when
// a step fails.
CSceneGraph* CaptureBusMessage(COrviaApp& app, CMfcglView& view)
{
    CTimelineDoc* document = app.GetTimelineDoc();
    CSceneGraph* scene = document ? document->GetCurrentScene() : nullptr;
    CWindow2D* window = scene ? orvia::test::AddBusLowerThird(view, *scene) : nullptr;
    if (!window
        || !orvia::test::AddBusField(*window, 1, QStringLiteral("Guest"), QStringLiteral("Anna Berg"), 10, 10))
        return nullptr;
    return scene;
}

// The title of the lower third moves one unit right from `from` to `to`
// (its keys set over the bus); false when a call fails.
bool CaptureBusTitleSlides(QDBusConnection& client, const QString& sceneObject, int from, int to, int outTime)
{
    const QString node =
        CaptureBusPath(Invoke(client, sceneObject, "Element", kCaptureBusGet, {QStringLiteral("Lower Third->Title")}));
    if (Invoke(client, node, "InTime", 4, {0}).type() != QDBusMessage::ReplyMessage
        || Invoke(client, node, "OutTime", 4, {outTime}).type() != QDBusMessage::ReplyMessage)
        return false;
    const QString placed = CaptureBusPath(Invoke(client, node, "AnimationState", kCaptureBusMethod, {0, 0}));
    const double x = Value(Invoke(client, placed, "XPosition", kCaptureBusGet, {})).toDouble();
    const QString keys = CaptureBusPath(Invoke(client, node, "KeyFrames", kCaptureBusGet, {}));
    const QDBusMessage keyed = Invoke(
        client, keys, "AddMany", kCaptureBusMethod,
        {QVariant(QVariantList{from, to}), QVariant(QVariantList{orvia::attr::XPosition, orvia::attr::XPosition}),
         QVariant(QVariantList{x, x + 1.0}), QVariant(QVariantList{0, 0})});
    EXPECT_EQ(keyed.type(), QDBusMessage::ReplyMessage) << keyed.errorMessage().toStdString();
    return keyed.type() == QDBusMessage::ReplyMessage;
}

class CaptureBus : public orvia::test::ProgramOnBusTest
{
};

TEST_F(CaptureBus, AnExporterPullsFramesOfAScenesOffAirCaptureOverTheBus)
{
    CMfcglView* view = App().GetCanvasView();
    if (!view)
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    CSceneGraph* scene = CaptureBusMessage(App(), *view);
    ASSERT_NE(scene, nullptr);
    auto* buffer = dynamic_cast<orvia::CFrameBuffer*>(scene->GetFrameBuffer());
    ASSERT_NE(buffer, nullptr);

    QDBusConnection client = Connect(QStringLiteral("capture-client"));
    ASSERT_TRUE(client.isConnected());
    const QDBusMessage created = CreateServerObject(client);
    ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
    const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
    const QString canvas = CaptureBusPath(Invoke(client, root, "ActiveCanvas", kCaptureBusGet, {}));
    const QString sceneObject = CaptureBusPath(Invoke(client, canvas, "Scene", kCaptureBusGet, {}));

    // The lower third's title slides right: one unit in 10 frames.
    ASSERT_TRUE(CaptureBusTitleSlides(client, sceneObject, 0, 10, 149));

    const QDBusMessage started = Invoke(client, sceneObject, "StartCapture", kCaptureBusMethod,
                                        {kCaptureWidth, kCaptureHeight, 0, 0, 0});
    ASSERT_EQ(started.type(), QDBusMessage::ReplyMessage) << started.errorMessage().toStdString();
    ASSERT_TRUE(Value(started).toBool()) << "the capture plays";
    std::vector<std::vector<uint8_t>> captured;
    for (int frame = 0; frame < 3; ++frame) {
        const QDBusMessage got =
            Invoke(client, sceneObject, "GetCapture", kCaptureBusMethod, {frame, 0, kCaptureWholeFrame});
        ASSERT_EQ(got.type(), QDBusMessage::ReplyMessage) << got.errorMessage().toStdString();
        captured.push_back(CaptureBusBytes(got));
        ASSERT_EQ(captured.back().size(), static_cast<size_t>(kCaptureWidth * kCaptureHeight * 4)) << frame;
    }
    std::vector<QImage> references;
    const QDBusMessage ended = Invoke(client, sceneObject, "EndCapture", kCaptureBusMethod, {});
    EXPECT_TRUE(Value(ended).toBool());
    for (int waited = 0; buffer->IsPlaying() && waited < 500; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(buffer->IsPlaying()) << "the capture play has ended";
    // The slots the play had filled before the end are still there to
    // take; after them the client is told no frame comes.
    bool aborted = false;
    for (int frame = 3; frame < 40 && !aborted; ++frame) {
        const QDBusMessage late =
            Invoke(client, sceneObject, "GetCapture", kCaptureBusMethod, {frame, 0, kCaptureWholeFrame});
        aborted = CaptureBusBytes(late).empty();
    }
    EXPECT_TRUE(aborted);
    EXPECT_GE(Log().Count("KOVA", "ABORTING GetCapture (f="), 1u);

    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const QImage reference = CaptureBusReference(*buffer, *view, frame);
        ASSERT_FALSE(reference.isNull()) << "the buffer renders the frame";
        const QRect ink = orvia::test::BusInkBox(reference);
        ASSERT_FALSE(ink.isEmpty());
        // The capture is the frame scaled to 64 x 48: its ink lies where
        // the frame's does, scaled, within three pixels (the scaling
        // filters the text's edges).
        const QImage small(captured[static_cast<size_t>(frame)].data(), kCaptureWidth, kCaptureHeight,
                           QImage::Format_RGBA8888);
        const QRect smallInk = orvia::test::BusInkBox(small);
        ASSERT_FALSE(smallInk.isEmpty()) << "the text shows in the capture";
        const double scaleX = double(kCaptureWidth) / reference.width();
        const double scaleY = double(kCaptureHeight) / reference.height();
        EXPECT_NEAR(smallInk.left(), ink.left() * scaleX, kCaptureBusSlack);
        EXPECT_NEAR(smallInk.right(), ink.right() * scaleX, kCaptureBusSlack);
        EXPECT_NEAR(smallInk.top(), ink.top() * scaleY, kCaptureBusSlack);
        EXPECT_NEAR(smallInk.bottom(), ink.bottom() * scaleY, kCaptureBusSlack);
        references.push_back(reference);
    }
    EXPECT_NE(orvia::test::BusInkBox(references[0]).left(), orvia::test::BusInkBox(references[2]).left())
        << "the lower third moved";

    // At the raster's own size into the shared frames (flag 8): nothing
    // comes back, and the frame another program reads is exactly the
    // frame the buffer renders.
    ASSERT_EQ(buffer->GetNumber(), 1) << "the frames are read from FB1";
    orvia::test::BusAirFrames shared;
    ASSERT_TRUE(Value(Invoke(client, sceneObject, "StartCapture", kCaptureBusMethod,
                             {buffer->GetWidth(), buffer->GetHeight(), 0, 0, 0}))
                    .toBool());
    constexpr int kCaptureToShared = 8;
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const QDBusMessage got = Invoke(client, sceneObject, "GetCapture", kCaptureBusMethod,
                                        {frame, 0, kCaptureWholeFrame | kCaptureToShared});
        ASSERT_EQ(got.type(), QDBusMessage::ReplyMessage) << got.errorMessage().toStdString();
        EXPECT_TRUE(CaptureBusBytes(got).empty()) << "VT_EMPTY";
        const std::optional<QImage> published = shared.Newest();
        ASSERT_TRUE(published) << "the frame is in the shared frames";
        // (FB1's frames are B, G, R, A; the reader takes them so.)
        const QImage& reference = references[static_cast<size_t>(frame)];
        EXPECT_TRUE(published->convertToFormat(reference.format()) == reference);
    }
    EXPECT_TRUE(Value(Invoke(client, sceneObject, "EndCapture", kCaptureBusMethod, {})).toBool());

    // The root object's video capture has no board: nothing is sent and
    // the coded members answer "no controller".
    const QString capture = CaptureBusPath(Invoke(client, root, "VideoCapture", kCaptureBusMethod, {}));
    ASSERT_TRUE(capture.startsWith(QStringLiteral("/Orvia/Object/"))) << capture.toStdString();
    constexpr int kNoController = 6;
    EXPECT_EQ(Value(Invoke(client, capture, "SaveFrame", kCaptureBusMethod, {1, QStringLiteral("/tmp/x.jpg")}))
                  .toInt(),
              kNoController);
    EXPECT_EQ(Value(Invoke(client, capture, "Transfer", kCaptureBusMethod, {0, 1, QStringLiteral("m")})).toInt(),
              kNoController);
    EXPECT_EQ(Invoke(client, capture, "CaptureAllSamples", kCaptureBusMethod, {0, 1, 3, 1}).type(),
              QDBusMessage::ReplyMessage);

    // FB1 has no touch layer: no overlay layer proxy.
    const QString fb = CaptureBusPath(Invoke(client, root, "FrameBuffer", kCaptureBusMethod, {1}));
    ASSERT_TRUE(fb.startsWith(QStringLiteral("/Orvia/Object/"))) << fb.toStdString();
    EXPECT_EQ(CaptureBusPath(Invoke(client, fb, "OverlayLayer", kCaptureBusGet, {})), QStringLiteral("/"));
}

TEST(EditingClipCaptureBus, TheClipsCaptureHoldsTheFrameBeforeADelay)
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
        CMfcglView* view = app.GetCanvasView();
        if (!view)
            GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
        CSceneGraph* scene = CaptureBusMessage(app, *view);
        ASSERT_NE(scene, nullptr);
        // Frames 0 to 99 with a 30-frame delay at 50.
        auto* events = new CNode(new CEventPrimitive, scene, true);
        ASSERT_GE(scene->AddLink(events, nullptr, -1, true), 0);
        events->GetActiveTransformation()->Resize(99.0f, false, true);
        ASSERT_TRUE(events->SetPause(50, 1, 2, 30));

        QDBusConnection client = QDBusConnection::connectToBus(bus.Address(), QStringLiteral("clip-capture-client"));
        ASSERT_TRUE(client.isConnected());
        const QDBusMessage created = CreateServerObject(client);
        ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
        const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
        ASSERT_TRUE(Value(Invoke(client, root, "ClientProcess", kCaptureBusMethod, {int32_t(::getpid())})).toBool());
        const QString canvas = CaptureBusPath(Invoke(client, root, "ActiveCanvas", kCaptureBusGet, {}));
        const QString sceneObject = CaptureBusPath(Invoke(client, canvas, "Scene", kCaptureBusGet, {}));

        // The title jumps one unit right from frame 49 to frame 50.
        ASSERT_TRUE(CaptureBusTitleSlides(client, sceneObject, 49, 50, 99));

        // The capture runs through the clip's layout.
        ASSERT_EQ(Invoke(client, sceneObject, "CaptureOptions", 4, {1}).type(), QDBusMessage::ReplyMessage);
        constexpr int kFirstPosition = 59;
        constexpr int kLastPosition = 80;
        ASSERT_TRUE(Value(Invoke(client, sceneObject, "StartCapture", kCaptureBusMethod,
                                 {kCaptureWidth, kCaptureHeight, kFirstPosition, 0, 0}))
                        .toBool());
        std::vector<std::vector<uint8_t>> captured;
        for (int position = kFirstPosition; position <= kLastPosition; ++position) {
            const QDBusMessage got =
                Invoke(client, sceneObject, "GetCapture", kCaptureBusMethod, {position, 0, kCaptureWholeFrame});
            ASSERT_EQ(got.type(), QDBusMessage::ReplyMessage) << got.errorMessage().toStdString();
            captured.push_back(CaptureBusBytes(got));
            ASSERT_EQ(captured.back().size(), static_cast<size_t>(kCaptureWidth * kCaptureHeight * 4)) << position;
        }
        EXPECT_TRUE(Value(Invoke(client, sceneObject, "EndCapture", kCaptureBusMethod, {})).toBool());
        for (size_t i = 1; i + 1 < captured.size(); ++i)
            EXPECT_TRUE(captured[i] == captured[0]) << "position " << kFirstPosition + i << " holds source frame 49";
        EXPECT_FALSE(captured.back() == captured[0]) << "position 80 is source frame 50";
        CSceneGraph::SetPluginClientAttached(false);
        CSceneGraph::SetEditingSystemMode(false);
    }
    EXPECT_EQ(app.ExitInstance(), 0);
    qputenv("DBUS_SESSION_BUS_ADDRESS", busBefore);
}

} // namespace
