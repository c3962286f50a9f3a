// A client that lays graphics over text asks where the text lies on air:
// the program with its windows on Qt's offscreen platform and the
// automation server on a session bus of the test's own. The canvas's scene,
// a text window with one field, goes to FB1 (the canvas's transfer to the
// output); over the bus the client takes the scene on air by its name,
// reads the window's node rectangle on the output's raster and the
// rectangle of the field's first character, and both name the pixels the
// air frame shows the text on. The node's mask members answer over the bus
// too.

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "document/commands/CommandIds.h"
#include "output/FrameBufferManager.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/SharedFrameReader.h"
#include "output/virtual/StillWriter.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "support/TempDir.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/editing/Pelmar2dCGDLObject.h"
#include "text/engine2d/templates/Legacy2DElement.h"
#include "text/engine2d/templates/tagTemplate0.h"
#include "text/window/Window2D.h"
#include "views/MfcglView.h"
#include "AirStills.h"
#include "AutomationBusClient.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusObjectPath>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <thread>
#include <vector>

namespace {

using orvia::test::PublishedStillAfter;

using orvia::test::Invoke;

using orvia::test::CreateServerObject;
using orvia::test::Value;

constexpr uint kPlacementMethod = 1;
constexpr uint kPlacementGet = 2;
constexpr uint kPlacementPut = 4;

QString PlacementPath(const QDBusMessage& reply)
{
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    return Value(reply).value<QDBusObjectPath>().path();
}

std::array<int, 4> PlacementEdges(QDBusConnection& client, const QString& rect)
{
    return {Value(Invoke(client, rect, "Left", kPlacementGet, {})).toInt(),
            Value(Invoke(client, rect, "Top", kPlacementGet, {})).toInt(),
            Value(Invoke(client, rect, "Right", kPlacementGet, {})).toInt(),
            Value(Invoke(client, rect, "Bottom", kPlacementGet, {})).toInt()};
}

// The bright pixels' box (left, top, right, bottom inclusive); -1 without any.
std::array<int, 4> PlacementInk(const orvia::Image& image)
{
    std::array<int, 4> box = {image.width, image.height, -1, -1};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.PixelRGBA(x, y);
            if (((p >> 24) & 0xFFu) < 160 || ((p >> 16) & 0xFFu) < 160 || ((p >> 8) & 0xFFu) < 160)
                continue;
            box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x), std::max(box[3], y)};
        }
    }
    return box;
}

class PlacementBus : public orvia::test::ProgramOnBusTest
{
};

TEST_F(PlacementBus, TheRectanglesOfANodeAndACharacterNameTheTextOnAir)
{
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(document, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    // A text window as the canvas's insert command makes one, with a field.
    CMfcglView* view = App().GetCanvasView();
    ASSERT_NE(view, nullptr);
    view->OnInsertTextWindow();
    CNode* node = document->GetSelectedNode(scene);
    ASSERT_NE(node, nullptr);
    auto* window = dynamic_cast<CWindow2D*>(node->GetPrimitive());
    ASSERT_NE(window, nullptr);
    node->SetName(QStringLiteral("Lower third"));
    ASSERT_TRUE(node->SetEndFrame(600, false, false));
    tagTemplate0 settings;
    settings.number = 5;
    settings.name = QStringLiteral("Guest");
    settings.placement = {10, 10, 400, 100};
    settings.text = QStringLiteral("HELLO");
    CLegacy2DElement* element = window->LegacyWindow().DLObject().AddLegacy2D(&settings);
    ASSERT_NE(element, nullptr);

    QDBusConnection client = Connect(QStringLiteral("placement-client"));
    ASSERT_TRUE(client.isConnected());
    const QDBusMessage created = CreateServerObject(client);
    ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
    const QString root = created.arguments().value(0).value<QDBusObjectPath>().path();
    // The scene goes to air; the client finds it there by its name.
    orvia::CSharedFrameReader reader;
    std::vector<uint8_t> before;
    int32_t last = -1;
    if (reader.Open(1))
        while (reader.ReadNext(&before, &last) == orvia::CSharedFrameReader::Result::Frame) {
        }
    view->OnCommand(orvia::cmd::ID_TRANSFER_SCENE_TO_OUTPUT);
    auto* fb1 = dynamic_cast<orvia::CFrameBuffer*>(document->GetFrameBufferMgr()->GetFrameBuffer(1));
    ASSERT_NE(fb1, nullptr);
    orvia::CPlayItem* onAir = fb1->GetOutputSceneManager()->GetActiveItem();
    ASSERT_NE(onAir, nullptr);
    ASSERT_NE(onAir->GetScene(), nullptr);
    CNode* airNode = onAir->GetScene()->FindNodeW(QStringLiteral("Lower third"), nullptr);
    ASSERT_NE(airNode, nullptr);
    auto* airWindow = dynamic_cast<CWindow2D*>(airNode->GetPrimitive());
    ASSERT_NE(airWindow, nullptr);
    orvia::test::TempDir stills;
    // The first frames may come before the scene's; the text shows within a few.
    std::optional<orvia::Image> air;
    std::array<int, 4> ink = {0, 0, -1, -1};
    for (int frames = 0; frames < 50 && ink[2] < ink[0]; ++frames) {
        air = PublishedStillAfter(reader, last, stills.file("fb1_"));
        ASSERT_TRUE(air) << "FB1 publishes the scene sent";
        ++last;
        ink = PlacementInk(*air);
    }
    ASSERT_GE(ink[2], ink[0]) << "no text on air";

    const QString output = PlacementPath(Invoke(client, root, "FrameBuffer", kPlacementMethod | kPlacementGet, {1}));
    const QString sceneObject =
        PlacementPath(Invoke(client, output, "SceneByName", kPlacementMethod, {onAir->GetName()}));
    const QString nodeObject =
        PlacementPath(Invoke(client, sceneObject, "Element", kPlacementMethod, {QStringLiteral("Lower third")}));
    const QString field = PlacementPath(Invoke(client, nodeObject, "Element", kPlacementMethod, {0}));
    const QString text = PlacementPath(Invoke(client, field, "Text", kPlacementGet, {}));

    // The masks of a text window: never a source, always a valid one.
    ASSERT_EQ(Invoke(client, nodeObject, "SetMaskSource", kPlacementMethod, {true}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_FALSE(airWindow->IsMaskObject());
    EXPECT_TRUE(Value(Invoke(client, nodeObject, "IsValidMaskSource", kPlacementMethod, {})).toBool());
    ASSERT_EQ(Invoke(client, nodeObject, "EnableMaskLayer", kPlacementMethod, {3}).type(),
              QDBusMessage::ReplyMessage);
    EXPECT_TRUE(Value(Invoke(client, nodeObject, "IsMaskTarget", kPlacementMethod, {3})).toBool());
    ASSERT_EQ(Invoke(client, nodeObject, "ClearMaskLayers", kPlacementMethod, {}).type(),
              QDBusMessage::ReplyMessage);

    // The window's frame as drawn on the output holds all of the text.
    ASSERT_EQ(Invoke(client, nodeObject, "RectOptions", kPlacementPut, {1}).type(), QDBusMessage::ReplyMessage);
    const std::array<int, 4> frame = PlacementEdges(client, PlacementPath(Invoke(client, nodeObject, "Rect", kPlacementGet, {})));
    EXPECT_LE(frame[0], ink[0]);
    EXPECT_LE(frame[1], ink[1]);
    EXPECT_GE(frame[2], ink[2]);
    EXPECT_GE(frame[3], ink[3]);

    // The first character's cell, placed at the field's origin in the
    // window, starts where the text's ink starts.
    const std::array<int, 4> first =
        PlacementEdges(client, PlacementPath(Invoke(client, text, "CharsRect", kPlacementMethod | kPlacementGet, {0})));
    // The field's origin in the window, in the pixels the window was
    // drawn at on air: the first cell there holds where the ink starts.
    const auto& drawnBox = airWindow->GetCanvasRect();
    const auto& units = airWindow->GetWindowRect();
    const auto originPixels = [](int32_t unitsIn, double scale) {
        return static_cast<int>(std::ceil(unitsIn * scale));
    };
    const int dx = originPixels(element->GetRect().left, static_cast<double>(drawnBox.Width()) / units.Width());
    const int dy = originPixels(element->GetRect().top, static_cast<double>(drawnBox.Height()) / units.Height());
    EXPECT_LE(first[0] + dx, ink[0]);
    EXPECT_GT(first[2] + dx, ink[0]);
    EXPECT_LE(first[1] + dy, ink[1]);
    EXPECT_GE(first[3] + dy, ink[1]);
    EXPECT_EQ(PlacementPath(Invoke(client, text, "CharsRect", kPlacementMethod | kPlacementGet, {5})), QStringLiteral("/"))
        << "past the last character";

    // The field's own rectangle on air holds its text's ink (to the
    // pixel its smoothed edges spill over), in the pixels the window was
    // drawn at (not the canvas view's).
    constexpr int kInkSpill = 1;
    const std::array<int, 4> fieldRect = PlacementEdges(client, PlacementPath(Invoke(client, field, "Rect", kPlacementGet, {})));
    EXPECT_LE(fieldRect[0], ink[0] + kInkSpill);
    EXPECT_LE(fieldRect[1], ink[1] + kInkSpill);
    EXPECT_GE(fieldRect[2] + kInkSpill, ink[2]);
    EXPECT_GE(fieldRect[3] + kInkSpill, ink[3]);
    EXPECT_LT(fieldRect[2] - fieldRect[0], 2 * (ink[2] - ink[0] + 1) + 20) << "not the view's scale";

    // The character as an object: its rectangle is the same cell.
    const QString character = PlacementPath(Invoke(client, text, "CharacterData", kPlacementMethod, {0}));
    ASSERT_TRUE(character.startsWith(QStringLiteral("/Orvia/Object/"))) << character.toStdString();
    EXPECT_EQ(Value(Invoke(client, character, "Name", kPlacementGet, {})).toString(), QStringLiteral("H"));
    EXPECT_EQ(PlacementEdges(client, PlacementPath(Invoke(client, character, "Rect", kPlacementGet, {}))), first);
}

} // namespace
