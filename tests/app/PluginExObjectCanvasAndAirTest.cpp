// A plug-in object drawn alike on the canvas and on air: the tree's test
// object library beside the program ("Test Box") makes a box on the running
// program's canvas (its windows on Qt's offscreen platform) with one
// surface of a colour ("Front") and one of a picture file ("Sides"); the
// canvas draws it, the remote take puts it on air, and the middle of both
// pictures, the output's keyed-out pixels over the canvas's background,
// matches the one reference (tests/data/app/, ORVIA_UPDATE_REFERENCES=1
// writes it anew).

#include "AirStills.h"
#include "RemoteCommandFeed.h"

#include "app/OrviaApp.h"
#include "document/TimelineDoc.h"
#include "output/virtual/SharedFrameReader.h"
#include "output/virtual/StillWriter.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/messaging/Messaging.h"
#include "platform/services/ServiceSlot.h"
#include "plugins/objects3d/PluginExObject.h"
#include "plugins/objects3d/SurfaceInfo.h"
#include "remote/CommandBuffer.h"
#include "remote/VLCmdProcess.h"
#include "remote/VLConnection.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/app/InProcessProgram.h"
#include "support/ReferenceImage.h"
#include "support/TempDir.h"
#include "views/MfcglView.h"
#include "views/ports/PluginObjects.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace plugin_ex_canvas_and_air_test {

using orvia::test::ImageOfGrab;
using orvia::test::NotedReplies;
using orvia::test::PublishedStillAfter;

using orvia::plugins::CPluginExObject;
using orvia::plugins::CSurfaceInfo;

// The reference both pictures are held to, and the largest difference of a
// channel between them and it.
constexpr const char* kBoxReference = "app/plugin_box_canvas_and_air";
constexpr int kBoxTolerance = 24;
constexpr uint32_t kFrontColour = 0x000000FF; // red, as the surface stores it
constexpr int kPictureSize = 8;

// The middle of a picture, where the box stands, clear of the canvas's
// guides; a pixel the output keys out shows the canvas's background there.
orvia::Image BoxMiddle(const orvia::Image& picture, uint32_t background)
{
    constexpr int kMiddleWidth = 400;
    constexpr int kMiddleHeight = 300;
    orvia::Image middle(kMiddleWidth, kMiddleHeight);
    const int left = (picture.width - kMiddleWidth) / 2;
    const int top = (picture.height - kMiddleHeight) / 2;
    for (int y = 0; y < kMiddleHeight; ++y) {
        for (int x = 0; x < kMiddleWidth; ++x) {
            const uint32_t p = picture.PixelRGBA(left + x, top + y);
            const uint32_t alpha = p & 0xFFu;
            uint32_t shown = 0xFFu;
            for (const int shift : {24, 16, 8}) {
                const uint32_t over = (p >> shift) & 0xFFu;
                const uint32_t under = (background >> shift) & 0xFFu;
                shown |= ((over * alpha + under * (0xFFu - alpha) + 127u) / 0xFFu) << shift;
            }
            middle.SetPixelRGBA(x, y, shown);
        }
    }
    return middle;
}

// An 8 x 8 picture of four squares, blue, green, white and yellow.
orvia::Image FourSquares()
{
    const uint32_t squares[4] = {0x0000FFFFu, 0x00FF00FFu, 0xFFFFFFFFu, 0xFFFF00FFu}; // RGBA
    orvia::Image image(kPictureSize, kPictureSize);
    for (int y = 0; y < kPictureSize; ++y) {
        for (int x = 0; x < kPictureSize; ++x)
            image.SetPixelRGBA(x, y, squares[(y < kPictureSize / 2 ? 0 : 2) + (x < kPictureSize / 2 ? 0 : 1)]);
    }
    return image;
}

class PluginExObjectCanvasAndAir : public orvia::test::InProcessProgramTest
{
};

TEST_F(PluginExObjectCanvasAndAir, ABoxOfAColourAndAPictureLooksTheSameOnTheCanvasAndOnAir)
{
    ASSERT_NE(orvia::EglContext::Root(), nullptr) << orvia::EglContext::RootError();
    CMfcglView* view = App().GetCanvasView();
    CTimelineDoc* document = App().GetTimelineDoc();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(document, nullptr);
    CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    CVLCmdProcess* processor = orvia::Service<CVLCmdProcess>();
    ASSERT_NE(processor, nullptr);

    auto* objects = orvia::Service<orvia::views::IPluginObjects>();
    ASSERT_NE(objects, nullptr);
    CNode* node = objects->MakePluginObject(*scene, QStringLiteral("Test Box"));
    ASSERT_NE(node, nullptr) << "the test object library of the program's Plugins folder";
    ASSERT_GE(scene->AddLink(node, nullptr, -1, true), 0);
    auto* box = dynamic_cast<CPluginExObject*>(node->GetPrimitive());
    ASSERT_NE(box, nullptr);
    const orvia::test::TempDir pictures;
    const std::string squares = pictures.file("squares.png");
    ASSERT_TRUE(orvia::WritePng(squares, FourSquares()));
    box->Materials().AddMaterial(0, "Front")->diffuse = kFrontColour;
    CSurfaceInfo* sides = box->Materials().AddMaterial(1, "Sides");
    sides->textureMode = orvia::plugins::texturemode::Replace;
    ASSERT_TRUE(box->Materials().SetLayerFile(QString::fromStdString(squares), sides, 0));
    // Small, in the middle, and turned a little, so that sides show beside
    // the front, which hides the back behind it.
    for (const int32_t scale : {orvia::attr::XScale, orvia::attr::YScale, orvia::attr::ZScale})
        node->SetKeyFrame(scale, node->GetStartFrame(), 0.05, -1, 0, nullptr, true);
    node->SetKeyFrame(orvia::attr::YRotation, node->GetStartFrame(), 30.0, -1, 0, nullptr, true);
    node->SetKeyFrame(orvia::attr::XRotation, node->GetStartFrame(), 20.0, -1, 0, nullptr, true);

    document->SetCurrentNode(nullptr);
    view->DrawNow();
    const orvia::Image canvas = ImageOfGrab(view->GetLastFrame());
    const uint32_t background = canvas.PixelRGBA(canvas.width / 2, canvas.height / 8);
    orvia::test::ExpectImageMatchesReference(BoxMiddle(canvas, background), kBoxReference, kBoxTolerance);

    // The take: FB1 publishes the canvas's message.
    orvia::CSharedFrameReader reader;
    std::vector<uint8_t> before;
    int32_t last = -1;
    if (reader.Open(1))
        while (reader.ReadNext(&before, &last) == orvia::CSharedFrameReader::Result::Frame) {
        }
    NotedReplies replies;
    CCommandBuffer buffer;
    std::atomic<bool> done{false};
    const std::string take = "Y\\\xD5\xF9\\\\\r";
    std::thread connection([&] {
        processor->Receive(take.data(), take.size(), buffer, &replies);
        done = true;
    });
    EXPECT_TRUE(orvia::WaitPumping(
        [&] {
            QCoreApplication::processEvents();
            return done.load();
        },
        60000));
    connection.join();
    EXPECT_EQ(replies.Take(), "*\r\n");
    orvia::test::TempDir stills;
    const std::optional<orvia::Image> onAir = PublishedStillAfter(reader, last, stills.file("fb1_"));
    ASSERT_TRUE(onAir) << "no frame on air";
    ASSERT_EQ(onAir->width, canvas.width);
    ASSERT_EQ(onAir->height, canvas.height);
    orvia::test::ExpectImageMatchesReference(BoxMiddle(*onAir, background), kBoxReference, kBoxTolerance);
}

} // namespace plugin_ex_canvas_and_air_test
