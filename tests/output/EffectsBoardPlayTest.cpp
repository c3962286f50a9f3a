// The effects board's own play loop on a simulated board: the order of the
// frames it renders (repeat counts, pauses, the cue and its pre-roll), the
// failed start, and a take's cut transition out of the board's pipeline.

#include "EffectsBoardTestSupport.h"
#include "../support/scene/SceneTestSupport.h"
#include "media/decoders/AudioBlock.h"
#include "objects2d/2DObjectPrimitive.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/OutputKinds.h"
#include "output/playout/BoardPlaySchedule.h"
#include "output/playout/BoardPlayScheduleCases.h"
#include "output/playout/PairedOperations.h"
#include "output/playout/PlayoutTestSupport.h"
#include "output/ports/OutputCutEffect.h"
#include "output/ports/OutputPlugins.h"
#include "output/scenes/SceneManager.h"
#include "platform/dispatch/Variant.h"
#include "platform/egl/EglContext.h"
#include "platform/egl/GLHeaders.h"
#include "platform/egl/Image.h"
#include "platform/egl/PngFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/PrimitiveTypes.h"
#include "support/CanvasCamera.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <vector>

namespace {

using orvia::CBoardPlaySchedule;
using orvia::CFrameBufferLeitch;
using orvia::LoopEntry;
using orvia::PauseEntry;
using orvia::test::OpenEffectsBoard;

using orvia::test::ScheduleCase;

std::vector<int32_t> RepeatFrames(const ScheduleCase& c)
{
    return orvia::test::ScheduleFrames(c, CBoardPlaySchedule::kRepeatRules);
}

TEST(EffectsBoardPlaySchedule, ARepeatCountPlaysItsSpanOnceMoreAndZeroOrMinusOneUntilReleased)
{
    const ScheduleCase cases[] = {
        {"repeat count 2: three passes", {}, {{2, 1, 2}}, 0, 4, -1, {0, 1, 2, 1, 2, 1, 2, 3, 4}},
        {"repeat count 1: two passes", {}, {{1, 1, 2}}, 0, 4, -1, {0, 1, 2, 1, 2, 3, 4}},
        {"repeat count 0 until the release", {}, {{0, 1, 2}}, 0, 4, 6, {0, 1, 2, 1, 2, 1, 2, 3, 4}},
        {"repeat count -1 until the release", {}, {{-1, 1, 2}}, 0, 3, 4, {0, 1, 2, 1, 2, 3}},
        {"a release ends the count early", {}, {{5, 1, 2}}, 0, 3, 2, {0, 1, 2, 3}},
        {"a release before the loop begins is kept for its end", {}, {{5, 2, 3}}, 0, 5, 1, {0, 1, 2, 3, 4, 5}},
        {"a release is used by one loop only", {}, {{1, 1, 1}, {1, 3, 3}}, 0, 4, 1, {0, 1, 2, 3, 3, 4}},
        {"a pause's frame is rendered once", {{1, 0, 2, false}}, {}, 0, 3, -1, {0, 1, 2, 3}},
        {"a loop behind the cue is not played", {}, {{2, 0, 1}}, 3, 4, -1, {3, 4}},
    };
    for (const ScheduleCase& c : cases)
        EXPECT_EQ(RepeatFrames(c), c.frames) << c.name;
    // Without a release an endless loop never ends.
    const ScheduleCase endless{"endless", {}, {{0, 0, 1}}, 0, 2, -1, {}};
    EXPECT_EQ(RepeatFrames(endless).size(), 100u);
}

// A canvas message of `frames` frames that moves (a flipbook plays on it).
void AddEffectsBoardMessage(CFrameBufferLeitch& buffer, int32_t frames)
{
    orvia::CPlayItem* item = orvia::test::NewAnimatedPlayItem();
    CNode* node = item->GetScene()->FindNode("animated", nullptr);
    ASSERT_NE(node, nullptr);
    node->FindTransformation(QStringLiteral("Default"))->Resize(static_cast<float>(frames - 1), false, true);
    ASSERT_GE(buffer.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
}

bool PlayToTheEnd(CFrameBufferLeitch& buffer)
{
    return buffer.Play(false, -1) && orvia::test::WaitUntil([&] {
               return !buffer.IsPlaying() && !buffer.IsOutputPlayThreadBusy();
           });
}

TEST(EffectsBoardPlay, TheBoardPlaysTheMessageAndItsLoopsByItself)
{
    OpenEffectsBoard board;
    ASSERT_TRUE(board.opened);
    CFrameBufferLeitch& buffer = *board.buffer;
    EXPECT_EQ(buffer.GetPlayCaps(), orvia::PlayCap::kPlaysByItself);
    EXPECT_EQ(CFrameBufferLeitch(nullptr, 0).GetPlayCaps(), 0u) << "without its board: the software loop";
    AddEffectsBoardMessage(buffer, 10);
    // The tables as a preload left them: frames 5 and 6 repeated twice.
    buffer.SetPreloaded(true);
    buffer.GetLoopTable() = {LoopEntry{2, 5, 6}};
    orvia::test::LtvSimClearShownFrames(0);
    ASSERT_TRUE(PlayToTheEnd(buffer));
    EXPECT_EQ(orvia::test::LtvSimShownFrames(0), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 5, 6, 5, 6, 7, 8, 9}));
    EXPECT_FALSE(buffer.IsHardwareBusy());
    EXPECT_FALSE(buffer.IsRunning());
    EXPECT_EQ(buffer.GetCurrentFrame(), 9) << "the output stands at the last frame";
    buffer.Close();
}

TEST(EffectsBoardPlay, FromTheCueBehindEightQueuedFramesTheFirstFrameRenderedIsEight)
{
    OpenEffectsBoard board;
    ASSERT_TRUE(board.opened);
    CFrameBufferLeitch& buffer = *board.buffer;
    AddEffectsBoardMessage(buffer, 12);
    ASSERT_EQ(buffer.SetPreroll(8), 8);
    // The pre-roll of frames 0 to 7 is in the pipeline already.
    buffer.SetPreloaded(true);
    buffer.SetPreloadedFrames(8);
    orvia::test::LtvSimClearShownFrames(0);
    ASSERT_TRUE(PlayToTheEnd(buffer));
    EXPECT_EQ(orvia::test::LtvSimShownFrames(0), (std::vector<int32_t>{8, 9, 10, 11}));

    // Without a pre-roll queued, the play queues it first: every frame, in order.
    orvia::test::LtvSimClearShownFrames(0);
    buffer.SetCurrentFrame(0);
    ASSERT_TRUE(PlayToTheEnd(buffer));
    std::vector<int32_t> all(12);
    for (int32_t i = 0; i < 12; ++i)
        all[static_cast<size_t>(i)] = i;
    EXPECT_EQ(orvia::test::LtvSimShownFrames(0), all);
    EXPECT_EQ(buffer.PrerollFieldWaits(), 8) << "frames 0 to 7 each wait for one field once queued";
    buffer.Close();
}

// The board family's plug-in, loaded: the sound blocks it is handed ("name frame first samples").
class SoundPluginFake : public orvia::IOutputPlugins
{
public:
    orvia::OutputPluginIdentity FindPluginByFolder(const QString&) const override { return {}; }
    orvia::OutputPluginIdentity FindPluginByTitle(const QString& title) const override
    {
        if (title != QStringLiteral("Rondel Vexo"))
            return {};
        return {QStringLiteral("Rondel.Vexo"), title, QStringLiteral("/nowhere/RondelVexo.so")};
    }
    bool CallPlugin(const orvia::OutputPluginIdentity&, const QString&, const std::vector<orvia::Variant>&,
                    int32_t* answer) const override
    {
        *answer = 0;
        return true;
    }
    int32_t LoadAudio(const orvia::OutputPluginIdentity&, const orvia::OutputAudioBlock& block) const override
    {
        blocks.push_back(block.source + QStringLiteral(" %1 %2 %3 %4")
                                            .arg(block.frame)
                                            .arg(block.first ? 1 : 0)
                                            .arg(block.frames)
                                            .arg(block.samples[0]));
        return 0;
    }
    mutable QStringList blocks;
};

// A movie's extracted sound (an audio clip of the message) goes to the
// family's plug-in a frame at a time as the board's own play renders the
// frames: the movie node's name, the clip's frame, the cadence's samples.
TEST(EffectsBoardPlay, TheBoardsPlayHandsTheClipsSoundToThePluginFrameByFrame)
{
    SoundPluginFake plugin;
    orvia::InstallService<orvia::IOutputPlugins>(&plugin);
    {
        OpenEffectsBoard board;
        ASSERT_TRUE(board.opened);
        CFrameBufferLeitch& buffer = *board.buffer;
        orvia::CPlayItem* item = orvia::test::NewAnimatedPlayItem();
        CSceneGraph* scene = item->GetScene();
        CNode* movie = scene->FindNode("animated", nullptr);
        ASSERT_NE(movie, nullptr);
        movie->FindTransformation(QStringLiteral("Default"))->Resize(3.0f, false, true);
        auto sound = std::make_unique<orvia::CAudioBlock>(48000u, 2u, 48000u);
        std::fill(sound->GetSamples(), sound->GetSamples() + 2 * 48000, int16_t{7});
        ASSERT_EQ(buffer.AddAudioClip(*movie, sound, 4, 0, 3, false, 0, 29.97f), orvia::S_OK);
        ASSERT_GE(buffer.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
        ASSERT_TRUE(PlayToTheEnd(buffer));
        EXPECT_EQ(plugin.blocks, (QStringList{QStringLiteral("animated 0 1 1602 7"), QStringLiteral("animated 1 0 1602 7"),
                                              QStringLiteral("animated 2 0 1602 7"),
                                              QStringLiteral("animated 3 0 1602 7")}));
        buffer.Close();
    }
    orvia::InstallService<orvia::IOutputPlugins>(nullptr);
}

TEST(EffectsBoardPlay, AFailedStartRendersAndSendsNothingAndStillEndsThePlay)
{
    OpenEffectsBoard board;
    ASSERT_TRUE(board.opened);
    CFrameBufferLeitch& buffer = *board.buffer;
    AddEffectsBoardMessage(buffer, 10);
    orvia::test::LtvSimClearShownFrames(0);
    // Aborted before the start gate.
    buffer.SetCancelRequested(true);
    EXPECT_TRUE(buffer.PlayHardware(-1)) << "the play ran its end steps";
    EXPECT_EQ(buffer.FramesQueued(), 0);
    EXPECT_TRUE(orvia::test::LtvSimShownFrames(0).empty());
    EXPECT_FALSE(buffer.IsRunning());
    EXPECT_FALSE(buffer.IsHardwareBusy());
    buffer.SetCancelRequested(false);
    buffer.Close();
}

class TwoFrameCutEffect : public orvia::IOutputCutEffect
{
public:
    int32_t GetLength() const override { return 2; }
    void Render(int32_t, int32_t, bool) override {}
};

TEST(EffectsBoardPlay, ATwoFrameCutTransitionStartsThreeSlotsAndShowsItsFrames)
{
    OpenEffectsBoard board;
    ASSERT_TRUE(board.opened);
    CFrameBufferLeitch& buffer = *board.buffer;
    TwoFrameCutEffect effect;
    orvia::test::LtvSimClearShownFrames(0);
    const orvia::CFrameBuffer::CutEffectSet pair{nullptr, &effect};
    EXPECT_TRUE(buffer.RenderCutEffect(&pair));
    EXPECT_EQ(buffer.Renderer()->AnimateSlots(), 3);
    EXPECT_EQ(orvia::test::LtvSimShownFrames(0), (std::vector<int32_t>{0, 1, 2}));
    EXPECT_FALSE(buffer.IsHardwareBusy());
    buffer.SetCurrentEffectIn(nullptr);
    buffer.Close();
}

// The eyes of a stereo pair on simulated boards 0 (left) and 1 (right),
// linked as the frame-buffer manager links them.
struct StereoBoards
{
    StereoBoards()
    {
        orvia::LtvDdrSettings settings;
        settings.programFolder = orvia::test::buildDir() + "/bin";
        settings.simulatedBoards = 2;
        orvia::CLtvDdrLibrary::Process().CountVexoBoards(settings);
        orvia::test::LtvSimSetKnob("boards", 2);
        orvia::test::LtvSimSetKnob("vexo2_boards", 0);
        orvia::test::LtvSimSetKnob("field_us", 4000);
        for (auto* eye : {&left, &right}) {
            *eye = std::make_unique<CFrameBufferLeitch>(nullptr, 0);
            (*eye)->SetClock(clock);
        }
        opened = left->Open(CFrameBufferLeitch::kOpenOne, 0, 0) && right->Open(CFrameBufferLeitch::kOpenOne, 1, 0);
        left->SetAlternateBuffer(right.get());
        right->StartOperationReceiver();
    }
    ~StereoBoards()
    {
        left->SetAlternateBuffer(nullptr);
        right.reset();
        left.reset();
        orvia::CLtvDdrLibrary::Process().UnloadLeitchLibraries();
    }
    std::shared_ptr<orvia::test::CountedSleeps> clock = std::make_shared<orvia::test::CountedSleeps>();
    std::unique_ptr<CFrameBufferLeitch> left;
    std::unique_ptr<CFrameBufferLeitch> right;
    bool opened = false;
};

TEST(EffectsBoardStereo, TheRightEyesBoardPlaysEachFrameTheLeftEyePlays)
{
    StereoBoards eyes;
    ASSERT_TRUE(eyes.opened);
    AddEffectsBoardMessage(*eyes.left, 6);
    orvia::test::LtvSimClearShownFrames(0);
    orvia::test::LtvSimClearShownFrames(1);
    ASSERT_TRUE(PlayToTheEnd(*eyes.left));
    const std::vector<int32_t> frames{0, 1, 2, 3, 4, 5};
    EXPECT_EQ(orvia::test::LtvSimShownFrames(0), frames);
    EXPECT_EQ(orvia::test::LtvSimShownFrames(1), frames);
    EXPECT_EQ(eyes.right->FramesQueued(), 6);
    EXPECT_EQ(eyes.right->GetPrerollCount(), eyes.left->GetPrerollCount()) << "the left eye's pre-roll";
}

// An object that fills the whole picture with green, whatever the projection.
class GreenFill : public orvia::test::TestPrimitive
{
public:
    GreenFill() : TestPrimitive(orvia::ptype::Image2D) {}
    bool DrawContent(CAnimationState*, const int32_t*, int32_t) override
    {
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        return true;
    }
};

// Each eye draws in its board's own render context (neither the play thread
// nor the receiver thread has one of its own): the pictures both boards show
// carry the left eye's message (a green box), not empty frames.
TEST(EffectsBoardStereo, BothEyesShowTheLeftEyesPicture)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    StereoBoards eyes;
    ASSERT_TRUE(eyes.opened);
    orvia::CPlayItem* item = orvia::test::NewAnimatedPlayItem();
    CSceneGraph* scene = item->GetScene();
    scene->SetDefaultFrameBuffer(eyes.left.get());
    auto* fill = new CNode(new GreenFill, scene, true);
    ASSERT_GE(scene->AddLink(fill, nullptr, -1, true), 0);
    ASSERT_TRUE(fill->SetEndFrame(5, false, false));
    CNode* animated = scene->FindNode("animated", nullptr);
    ASSERT_NE(animated, nullptr);
    animated->FindTransformation(QStringLiteral("Default"))->Resize(5.0f, false, true);
    ASSERT_GE(eyes.left->GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
    orvia::test::LtvSimSetKnob("picture_sums", 1);
    orvia::test::LtvSimClearShownFrames(0);
    orvia::test::LtvSimClearShownFrames(1);
    ASSERT_TRUE(PlayToTheEnd(*eyes.left));
    orvia::test::LtvSimSetKnob("picture_sums", 0);
    for (const int32_t board : {0, 1}) {
        const std::vector<long long> sums = orvia::test::LtvSimShownSums(board);
        EXPECT_EQ(sums.size(), 6u) << "board " << board;
        for (size_t i = 0; i < sums.size(); ++i)
            EXPECT_GT(sums[i], 0) << "board " << board << ", picture " << i << " is empty";
    }
}

// A message of a 64 x 48 picture in front of the canvas camera, moving a
// little over 6 frames: each eye sizes the picture for its board's raster
// (the left eye's items after the output's enable pass, the right eye's
// canvas frame filling the picture), so both boards show it at its size.
TEST(EffectsBoardStereo, BothEyesShowAPictureAtItsSize)
{
    if (!orvia::EglContext::Root())
        GTEST_SKIP() << "OpenGL cannot start: " << orvia::EglContext::RootError();
    constexpr int32_t kWidth = 64;
    constexpr int32_t kHeight = 48;
    constexpr int32_t kLastFrame = 5;
    StereoBoards eyes;
    ASSERT_TRUE(eyes.opened);
    const orvia::test::TempDir dir;
    orvia::Image picture(kWidth, kHeight);
    std::fill(picture.pixels.begin(), picture.pixels.end(), uint8_t{200});
    std::string error;
    ASSERT_TRUE(orvia::WritePng(dir.file("picture.png"), picture, &error)) << error;
    auto* item = new orvia::CPlayItem(std::make_unique<CSceneGraph>(false));
    CSceneGraph& scene = *item->GetScene();
    scene.SetDefaultFrameBuffer(eyes.left.get());
    ASSERT_NE(orvia::test::AddCanvasCamera(scene, kLastFrame), nullptr);
    auto* image = new C2DObjectPrimitive();
    image->SetPixelAspect(1.0);
    image->SetKeepSize(false);
    auto* node = new CNode(image, &scene, true);
    ASSERT_GE(scene.AddLink(node, nullptr, -1, true), 0);
    node->SetKeyFrame(orvia::attr::XPosition, 0, 0.0, 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::XPosition, kLastFrame, 0.01, 0, 0, nullptr, true);
    node->SetKeyFrame(orvia::attr::YPosition, 0, 0.0, 0, 0, nullptr, false);
    node->SetKeyFrame(orvia::attr::ZPosition, 0, orvia::test::kPlacementDepth, 0, 0, nullptr, false);
    node->SetEndFrame(kLastFrame, false, false);
    QString file = QString::fromStdString(dir.file("picture.png"));
    ASSERT_EQ(image->LoadImageFile(file, 0), orvia::S_OK);
    ASSERT_GE(eyes.left->GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
    orvia::test::LtvSimSetKnob("picture_sums", 1);
    orvia::test::LtvSimClearShownFrames(0);
    orvia::test::LtvSimClearShownFrames(1);
    ASSERT_TRUE(PlayToTheEnd(*eyes.left));
    orvia::test::LtvSimSetKnob("picture_sums", 0);
    const std::vector<long long> left = orvia::test::LtvSimShownLits(0);
    const std::vector<long long> right = orvia::test::LtvSimShownLits(1);
    ASSERT_EQ(left.size(), static_cast<size_t>(kLastFrame + 1));
    ASSERT_EQ(right.size(), left.size());
    for (size_t i = 0; i < left.size(); ++i) {
        EXPECT_GE(left[i], kWidth * kHeight) << "the left eye's picture " << i << " at its size";
        EXPECT_NEAR(static_cast<double>(right[i]), static_cast<double>(left[i]), 0.05 * static_cast<double>(left[i]))
            << "the right eye's picture " << i << " at the left eye's size";
    }
}

TEST(EffectsBoardStereo, TheReceiverLogsAnUnknownOperationAndGoesOn)
{
    StereoBoards eyes;
    ASSERT_TRUE(eyes.opened);
    orvia::test::LogCapture log;
    orvia::CPairedOperations& queue = eyes.right->GetOperationQueue();
    for (int32_t operation : {11, 42, orvia::CPairedOperations::kWait})
        EXPECT_EQ(queue.WaitDone(queue.Post(operation, 0), 2000, nullptr), orvia::CPairedOperations::WaitResult::Done)
            << operation;
    const auto lines = log.LevelLines("Stereo");
    int32_t unknown = 0;
    for (const auto& [level, text] : lines) {
        if (text.find("OP Receive: Unknown Command") != std::string::npos) {
            EXPECT_EQ(level, 7);
            ++unknown;
        }
    }
    EXPECT_EQ(unknown, 2);
    eyes.right->StopOperationReceiver();
    EXPECT_FALSE(eyes.right->IsOperationReceiverRunning());
}

} // namespace
