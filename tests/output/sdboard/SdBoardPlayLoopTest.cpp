// The SD board's own play loop: the order of the frames it renders (loops,
// held pauses, the cue) and a play of the canvas message on a simulated
// board through the frame buffer's Play, with the profile asking for it.

#include "output/framebuffer/FrameBuffer.h"
#include "output/framebuffer/OutputKinds.h"
#include "output/playout/PlayoutTestSupport.h"
#include "output/scenes/SceneManager.h"
#include "output/sdboard/BlixInterface.h"
#include "output/playout/BoardPlaySchedule.h"
#include "output/playout/BoardPlayScheduleCases.h"
#include "output/sdboard/FrameBufferKor.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/SimSdBoards.h"
#include "support/scene/FakePropertyManager.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

namespace {

using orvia::CBoardPlaySchedule;
using orvia::CFrameBufferKor;
using orvia::LoopEntry;
using orvia::PauseEntry;
using orvia::test::SimSdBoards;

using orvia::test::ScheduleCase;
using orvia::test::ScheduleFrames;

TEST(SdBoardPlaySchedule, LoopsHeldPausesAndTheCueOrderTheFrames)
{
    const ScheduleCase cases[] = {
        {"plain", {}, {}, 0, 4, -1, {0, 1, 2, 3, 4}},
        {"from the cue", {}, {}, 3, 5, -1, {3, 4, 5}},
        {"a still message: one frame", {}, {}, 0, 0, -1, {0}},
        {"a loop of two passes", {}, {{2, 1, 2}}, 0, 4, -1, {0, 1, 2, 1, 2, 3, 4}},
        {"a count of 1 or 0 plays its span once", {}, {{1, 1, 2}, {0, 3, 3}}, 0, 4, -1, {0, 1, 2, 3, 4}},
        {"an endless loop ends at the release after its pass", {}, {{-1, 1, 2}}, 0, 3, 4, {0, 1, 2, 1, 2, 3}},
        {"a held pause repeats its frame four times",
         {{1, 0, 2, false}},
         {},
         0,
         3,
         -1,
         {0, 1, 2, -3, -3, -3, -3, 3}},
        {"a pause before the cue is behind the play", {{1, 0, 1, false}}, {}, 2, 3, -1, {2, 3}},
        {"a jump back meets the span's pause again",
         {{1, 0, 1, false}},
         {{2, 0, 1}},
         0,
         2,
         -1,
         {0, 1, -2, -2, -2, -2, 0, 1, -2, -2, -2, -2, 2}},
    };
    for (const ScheduleCase& c : cases)
        EXPECT_EQ(ScheduleFrames(c), c.frames) << c.name;
}

TEST(SdBoardPlaySchedule, PausesAreCountedAsTheyAreMet)
{
    const std::list<PauseEntry> pauses{{1, 0, 1, false}, {1, 0, 1, false}, {2, 3, 3, false}};
    const std::vector<LoopEntry> loops;
    CBoardPlaySchedule schedule(pauses, loops, 0, 4);
    CBoardPlaySchedule::Step step;
    bool used = false;
    int32_t steps = 0;
    while (schedule.Next(false, &step, &used))
        ++steps;
    EXPECT_EQ(schedule.GetPauseCount(), 2) << "two entries at one frame are one pause";
    EXPECT_EQ(schedule.GetRepeatCount(), 8);
    EXPECT_EQ(steps, 5 + 8);
}

// A canvas message of `frames` frames that moves (a flipbook plays on it).
void AddBoardMessage(CFrameBufferKor& buffer, int32_t frames)
{
    orvia::CPlayItem* item = orvia::test::NewAnimatedPlayItem();
    CNode* node = item->GetScene()->FindNode("animated", nullptr);
    ASSERT_NE(node, nullptr);
    node->FindTransformation(QStringLiteral("Default"))->Resize(static_cast<float>(frames - 1), false, true);
    ASSERT_GE(buffer.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
}

TEST(SdBoardPlayLoop, TheBoardPlaysTheMessageItsLoopsAndPausesByItselfWhenTheProfileAsks)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    struct Case
    {
        int32_t setting;
        uint32_t caps;
    };
    for (const Case& c : {Case{0, 0u}, Case{1, orvia::PlayCap::kPlaysByItself}}) {
        store.SetDword(QStringLiteral("Preference"), QStringLiteral("BLIX_BOARD_PLAY_LOOP"), c.setting);
        SimSdBoards sim(1);
        CFrameBufferKor buffer(nullptr, 1, QStringList{"orvia"});
        ASSERT_TRUE(buffer.Open(1, 0, 0));
        EXPECT_EQ(buffer.GetPlayCaps(), c.caps) << c.setting;
        buffer.Close();
    }

    store.SetDword(QStringLiteral("Preference"), QStringLiteral("BLIX_BOARD_PLAY_LOOP"), 1);
    SimSdBoards sim(1);
    CFrameBufferKor buffer(nullptr, 1, QStringList{"orvia"});
    ASSERT_TRUE(buffer.Open(1, 0, 0));
    // Read at the opening.
    store.SetDword(QStringLiteral("Preference"), QStringLiteral("BLIX_BOARD_PLAY_LOOP"), 0);
    AddBoardMessage(buffer, 10);
    int32_t asked = 0;
    buffer.Interface()->SetPauseHandler([&](const orvia::CBlixInterface::FieldPause& pause, bool) {
        EXPECT_EQ(pause.frame, 3);
        EXPECT_TRUE(pause.hold);
        ++asked;
        return true;
    });
    // The tables as a preload left them: a key pause at 3, frames 5 and 6 twice.
    buffer.SetPreloaded(true);
    buffer.GetPauseTable() = {PauseEntry{1, 0, 3, false}};
    buffer.GetLoopTable() = {LoopEntry{2, 5, 6}};
    SimSdBoards::ClearRecord();
    ASSERT_TRUE(buffer.Play(false, -1));
    ASSERT_TRUE(orvia::test::WaitUntil([&] { return !buffer.IsPlaying() && !buffer.IsOutputPlayThreadBusy(); }));
    const std::vector<std::string> lines = SimSdBoards::Lines();
    EXPECT_EQ(SimSdBoards::ShownFrames(lines, 0), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 5, 6, 7, 8, 9}));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(buffer.Interface()->GetPlayedFrames(), 12) << "the four copies of the paused frame are not counted";
    EXPECT_FALSE(buffer.Interface()->IsFieldPlaybackRunning());
    EXPECT_FALSE(buffer.IsHardwareBusy());
    EXPECT_FALSE(buffer.IsRunning());
    EXPECT_EQ(buffer.GetCurrentFrame(), 9) << "the output stands at the frame the board shows";
    buffer.Close();
}

// The SD board counting the frames its preload renders ahead.
class PreloadCountingKor : public CFrameBufferKor
{
public:
    PreloadCountingKor() : CFrameBufferKor(nullptr, 1, QStringList{"orvia"}) {}
    bool PreloadFrame(int32_t frame, bool frameScan) override
    {
        const bool rendered = CFrameBufferKor::PreloadFrame(frame, frameScan);
        if (rendered)
            preloaded.push_back(frame);
        return rendered;
    }
    std::vector<int32_t> preloaded;
};

TEST(SdBoardPlayLoop, TheBoardsOwnPlayStartsWithTheFramesItsPreloadRenderedAheadAtMostItsPool)
{
    CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
    store.SetDword(QStringLiteral("Preference"), QStringLiteral("BLIX_BOARD_PLAY_LOOP"), 1);
    SimSdBoards sim(1);
    PreloadCountingKor buffer;
    ASSERT_TRUE(buffer.Open(1, 0, 0));
    store.SetDword(QStringLiteral("Preference"), QStringLiteral("BLIX_BOARD_PLAY_LOOP"), 0);
    constexpr int32_t kPool = 4;
    ASSERT_TRUE(buffer.SetPreloadFrames(kPool));
    EXPECT_EQ(buffer.GetMaxPreloadFrames(), kPool) << "no more ahead than the preload source holds";
    AddBoardMessage(buffer, 10);
    // The message asks for twice as many frames ahead as the board holds.
    orvia::test::FakePropertyManager settings;
    buffer.GetScene()->SetPropertyManager(&settings);
    // A message keeps its settings with its global light.
    ASSERT_GE(buffer.GetScene()->AddLink(orvia::test::MakeLightNode(0, QStringLiteral("Global Light")), nullptr, -1,
                                         true),
              0);
    ASSERT_TRUE(buffer.GetScene()->SetSceneSettingText(QStringLiteral("_Preload"), QStringLiteral("8")));
    const int32_t last = buffer.GetScene()->GetMaxEndFrame();
    std::vector<int> everyFrame;
    for (int frame = 0; frame <= last; ++frame)
        everyFrame.push_back(frame);
    SimSdBoards::ClearRecord();
    ASSERT_TRUE(buffer.Play(false, -1));
    ASSERT_TRUE(orvia::test::WaitUntil([&] { return !buffer.IsPlaying() && !buffer.IsOutputPlayThreadBusy(); }));
    EXPECT_EQ(buffer.preloaded, (std::vector<int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(SimSdBoards::ShownFrames(SimSdBoards::Lines(), 0), everyFrame)
        << "each frame on air once: the play renders from the first frame not preloaded";
    EXPECT_EQ(buffer.Interface()->GetPlayedFrames(), last + 1);
    EXPECT_EQ(buffer.GetCurrentFrame(), last);
    buffer.GetScene()->SetPropertyManager(nullptr);

    // The software loop renders every frame itself: nothing ahead.
    buffer.Close();
    PreloadCountingKor software;
    ASSERT_TRUE(software.Open(1, 0, 0));
    EXPECT_EQ(software.GetPlayCaps(), 0u);
    EXPECT_FALSE(software.PreloadFrame(0, false));
    software.Close();
}

} // namespace
