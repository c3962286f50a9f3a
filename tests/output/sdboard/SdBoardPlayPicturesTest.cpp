// The pictures of a play on the SD board: the frames a play thread draws
// (a thread with no context of the program's current, and the board has
// none of its own) reach the board's fields, with a picture drawn at its
// size. The simulated board sums the pixels of every field it shows.

#include "objects2d/2DObjectPrimitive.h"
#include "output/OutputChannel.h"
#include "output/framebuffer/OutputKinds.h"
#include "output/playout/PlayoutTestSupport.h"
#include "output/ports/OutputPluginEvents.h"
#include "output/scenes/SceneManager.h"
#include "output/scenes/PlayItem.h"
#include "output/sdboard/BlixInterface.h"
#include "output/sdboard/FrameBufferKor.h"
#include "output/ViewAngle.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/CanvasCamera.h"
#include "support/SimSdBoards.h"
#include "support/TempDir.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using orvia::CFrameBufferKor;
using orvia::test::SimSdBoards;

constexpr int32_t kPlayFrames = 4;
constexpr int32_t kPictureWidth = 64;
constexpr int32_t kPictureHeight = 48;
// One field of the picture's rows.
constexpr long long kPictureFieldPixels = kPictureWidth * kPictureHeight / 2;

class SilentFrameEvents : public orvia::IOutputPluginEvents
{
public:
    int32_t FireFrameEvent(int32_t, int32_t, int32_t, int32_t) override { return 0; }
    void FireStatus(int32_t, const QString&) override {}
};

struct FieldSum
{
    int frame = -1;
    long long sum = 0;
    long long lit = 0;
};

// Board 0's "fieldsum(0, frame, sum, lit)" lines of the frames played.
std::vector<FieldSum> PlayedFieldSums(int32_t frames)
{
    std::vector<FieldSum> sums;
    for (const std::string& line : SimSdBoards::Lines()) {
        int board = -1;
        FieldSum each;
        if (std::sscanf(line.c_str(), "fieldsum(%d, %d, %lld, %lld)", &board, &each.frame, &each.sum, &each.lit) == 4
            && board == 0 && each.frame >= 0 && each.frame < frames)
            sums.push_back(each);
    }
    return sums;
}

// Every field board 0 showed of frames 0 to `frames` - 1 holds the picture
// at its size, and each of those frames was shown.
void ExpectPictureInEveryField(int32_t frames)
{
    const std::vector<FieldSum> sums = PlayedFieldSums(frames);
    std::vector<int> fields(static_cast<size_t>(frames), 0);
    for (const FieldSum& each : sums)
        ++fields[static_cast<size_t>(each.frame)];
    for (int32_t frame = 0; frame < frames; ++frame)
        EXPECT_GT(fields[static_cast<size_t>(frame)], 0) << "the board showed frame " << frame;
    for (const FieldSum& each : sums) {
        EXPECT_GT(each.sum, 0) << "a field of frame " << each.frame << " is black";
        EXPECT_GE(each.lit, kPictureFieldPixels)
            << "a field of frame " << each.frame << " shows " << each.lit << " pixels of the picture";
        EXPECT_LT(each.lit, 2 * kPictureFieldPixels) << "the picture at its size, frame " << each.frame;
    }
}

// A message of one opaque picture in the middle of the 625-line raster,
// moving a little to the right over its frames (a scene without a camera
// is drawn over the raster's pixels).
orvia::CPlayItem* PictureMessage(CFrameBufferKor& buffer, const std::string& file)
{
    orvia::Image picture(kPictureWidth, kPictureHeight);
    for (size_t i = 0; i + 3 < picture.pixels.size(); i += 4) {
        picture.pixels[i] = 200;
        picture.pixels[i + 1] = 120;
        picture.pixels[i + 2] = 40;
        picture.pixels[i + 3] = 255;
    }
    std::string error;
    EXPECT_TRUE(orvia::WritePng(file, picture, &error)) << error;
    auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item->GetScene();
    scene.SetDefaultFrameBuffer(&buffer);
    auto* image = new C2DObjectPrimitive();
    image->SetPixelAspect(1.0);
    image->SetKeepSize(false);
    auto* node = new CNode(image, &scene, true);
    scene.AddLink(node, nullptr, -1, true);
    node->SetKeyFrame(orvia::attr::XPosition, 0, 360.0, 0, 0, nullptr, false);
    // It moves to the right over the play: no still message.
    node->SetKeyFrame(orvia::attr::XPosition, kPlayFrames - 1, 380.0, 0, 0, nullptr, true);
    node->SetKeyFrame(orvia::attr::YPosition, 0, 288.0, 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::ZPosition, 0, 1.0, 0, 0, nullptr, false);
    node->SetEndFrame(kPlayFrames - 1, false, false);
    QString path = QString::fromStdString(file);
    EXPECT_EQ(image->LoadImageFile(path, 0), orvia::S_OK);
    return item;
}

// The scene manager's play of the picture message: frame after frame drawn
// and handed to the board, on a thread of its own as the play thread is.
TEST(SdBoardPlayPictures, EveryFieldOfAScenePlayShowsThePictureAtItsSize)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    SilentFrameEvents events;
    orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
    const orvia::test::TempDir dir;
    SimSdBoards sim(1);
    CFrameBufferKor buffer(nullptr, 1, QStringList{"orvia"});
    ASSERT_TRUE(buffer.Open(1, 0, 0));
    std::unique_ptr<orvia::CPlayItem> item(PictureMessage(buffer, dir.file("picture.png")));
    std::vector<orvia::CPlayItem*> items{item.get()};
    SimSdBoards::Set("field_sums", 1);
    SimSdBoards::ClearRecord();

    std::thread play([&] {
        ASSERT_EQ(orvia::EglContext::Current(), nullptr) << "the play thread brings no context";
        buffer.SetRunning(true);
        buffer.SetPlaying(true);
        ASSERT_TRUE(buffer.PrepareOutputBuffers(1));
        ASSERT_TRUE(buffer.StartOutput(kPlayFrames));
        for (int32_t frame = 0; frame < kPlayFrames; ++frame)
            buffer.OutputChannel().RunFrame({frame, false, &items});
        buffer.FinishOutput(kPlayFrames, 0);
        buffer.SetPlaying(false);
        buffer.SetRunning(false);
        EXPECT_EQ(orvia::EglContext::Current(), nullptr) << "the play's context is let go at its end";
    });
    play.join();

    ExpectPictureInEveryField(kPlayFrames);
    item->GetScene()->SetDefaultFrameBuffer(nullptr);
    buffer.Close();
}

// The output's play of the canvas message on the board: by the board's
// own play loop when the profile asks for it (the frames its preload
// renders ahead drawn on the starting thread, the others on the play
// thread), else by the software play loop; each frame fills the picture.
TEST(SdBoardPlayPictures, EveryFieldOfTheOutputsPlayShowsThePictureAtItsSize)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    SilentFrameEvents events;
    orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    for (const int32_t ownLoop : {1, 0}) {
        SCOPED_TRACE(ownLoop ? "the board's own play loop" : "the software play loop");
        store.SetDword(QStringLiteral("Preference"), QStringLiteral("BLIX_BOARD_PLAY_LOOP"), ownLoop);
        const orvia::test::TempDir dir;
        SimSdBoards sim(1);
        CFrameBufferKor buffer(nullptr, 1, QStringList{"orvia"});
        ASSERT_TRUE(buffer.Open(1, 0, 0));
        store.SetDword(QStringLiteral("Preference"), QStringLiteral("BLIX_BOARD_PLAY_LOOP"), 0);
        ASSERT_EQ(buffer.GetPlayCaps() & orvia::PlayCap::kPlaysByItself, ownLoop ? orvia::PlayCap::kPlaysByItself : 0u);
        ASSERT_GE(
            buffer.GetCanvasSceneManager()->AddScene(PictureMessage(buffer, dir.file("picture.png")), 0x200, true), 0);
        ASSERT_FALSE(buffer.GetScene()->IsStatic(true));
        ASSERT_EQ(buffer.GetScene()->GetMaxEndFrame(), kPlayFrames - 1);
        SimSdBoards::Set("field_sums", 1);
        SimSdBoards::ClearRecord();
        ASSERT_TRUE(buffer.Play(false, -1));
        ASSERT_TRUE(orvia::test::WaitUntil([&] { return !buffer.IsPlaying() && !buffer.IsOutputPlayThreadBusy(); }));
        ExpectPictureInEveryField(kPlayFrames);
        buffer.Close();
    }
}

// The median of the lit pixels of the fields board 0 showed of the play's frames.
long long MedianFieldLit(int32_t frames)
{
    std::vector<long long> lit;
    for (const FieldSum& each : PlayedFieldSums(frames))
        lit.push_back(each.lit);
    if (lit.empty())
        return 0;
    std::nth_element(lit.begin(), lit.begin() + static_cast<std::ptrdiff_t>(lit.size() / 2), lit.end());
    return lit[lit.size() / 2];
}

// The board's own play of a message with a camera draws each frame to fill
// the picture: a picture keeps its size whatever window a canvas view sized
// the output's view angle for (the window shows the canvas; the board's
// fields show the picture).
TEST(SdBoardPlayPictures, TheOwnPlaysPictureWithACameraDoesNotFollowTheCanvasWindow)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    SilentFrameEvents events;
    orvia::ScopedService<orvia::IOutputPluginEvents> eventService{&events};
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    // The view angle as the picture's own raster, then as a wide, low window
    // and as a window twice the picture's size.
    struct Window
    {
        int32_t width;
        int32_t height;
    };
    std::vector<long long> lit;
    for (const Window window : {Window{720, 576}, Window{1500, 300}, Window{1440, 1152}}) {
        SCOPED_TRACE(std::to_string(window.width) + " x " + std::to_string(window.height));
        store.SetDword(QStringLiteral("Preference"), QStringLiteral("BLIX_BOARD_PLAY_LOOP"), 1);
        const orvia::test::TempDir dir;
        SimSdBoards sim(1);
        CFrameBufferKor buffer(nullptr, 1, QStringList{"orvia"});
        ASSERT_TRUE(buffer.Open(1, 0, 0));
        store.SetDword(QStringLiteral("Preference"), QStringLiteral("BLIX_BOARD_PLAY_LOOP"), 0);
        orvia::CPlayItem* item = PictureMessage(buffer, dir.file("picture.png"));
        CSceneGraph& scene = *item->GetScene();
        ASSERT_NE(orvia::test::AddCanvasCamera(scene, kPlayFrames - 1), nullptr);
        // The picture in front of the canvas camera, moving a little.
        CNode* picture = nullptr;
        for (CNode* each = scene.GetNextNode(nullptr); each; each = scene.GetNextNode(each))
            if (dynamic_cast<C2DObjectPrimitive*>(each->GetPrimitive()))
                picture = each;
        ASSERT_NE(picture, nullptr);
        picture->SetKeyFrame(orvia::attr::XPosition, 0, 0.0, 0, 0, nullptr, false);
        picture->SetKeyFrame(orvia::attr::XPosition, kPlayFrames - 1, 0.01, 0, 0, nullptr, true);
        picture->SetKeyFrame(orvia::attr::YPosition, 0, 0.0, 0, 0, nullptr, false);
        picture->SetKeyFrame(orvia::attr::ZPosition, 0, orvia::test::kPlacementDepth, 0, 0, nullptr, false);
        ASSERT_GE(buffer.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
        ASSERT_NE(buffer.GetScene()->GetCamera(), nullptr);
        buffer.GetViewAngle(static_cast<int32_t>(buffer.GetCurrentViewAngle()))
            .SetViewport(0, 0, window.width, window.height);
        SimSdBoards::Set("field_sums", 1);
        SimSdBoards::ClearRecord();
        ASSERT_TRUE(buffer.Play(false, -1));
        ASSERT_TRUE(orvia::test::WaitUntil([&] { return !buffer.IsPlaying() && !buffer.IsOutputPlayThreadBusy(); }));
        lit.push_back(MedianFieldLit(kPlayFrames));
        EXPECT_GT(lit.back(), 0) << "the board's fields show the picture";
        buffer.Close();
    }
    // The same picture, to within a few rows or columns of rounding.
    for (size_t i = 1; i < lit.size(); ++i)
        EXPECT_NEAR(static_cast<double>(lit[i]), static_cast<double>(lit[0]), 0.05 * static_cast<double>(lit[0]))
            << "the picture's size follows the canvas window's, window " << i;
}

} // namespace
