// The stage's list of what is on air, reached through the output stage
// interface: the entries of each pass with the effect frames they draw and
// what each pass leaves behind, nothing written to an item before the frame
// is drawn (only an update entering goes on air at once), what the drawn
// entries say applied afterwards, and an entry the compositor did not draw
// (an exception left it) not applied.

#include "output/playout/PlayoutTestSupport.h"

#include "output/scenes/OnAirFrame.h"
#include "output/scenes/OutputStage.h"
#include "output/scenes/PlayItemStage.h"
#include "output/scenes/PlayStates.h"
#include "output/scenes/StageOutput.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using orvia::CPlayItem;
using orvia::IOutputCutEffect;
using orvia::OnAirEntry;
using orvia::OnAirFrame;
using orvia::test::CountingEffect;
namespace OnAirFlag = orvia::OnAirFlag;
namespace PlayState = orvia::PlayState;

class FakeStageOutput : public orvia::IStageOutput
{
public:
    bool IsInterlaced() const override { return interlaced; }
    bool IsClone() const override { return clone; }
    IOutputCutEffect* EffectIn() const override { return effectIn; }
    IOutputCutEffect* EffectOutFor(CPlayItem*) const override { return effectOut; }

    bool interlaced = false;
    bool clone = false;
    IOutputCutEffect* effectIn = nullptr;
    IOutputCutEffect* effectOut = nullptr;
};

// What the stage lists for one entry, and the item's words after the frame.
struct ExpectedEntry
{
    int32_t field;
    int32_t effectFrame; // the frame of the running effect it draws
    uint32_t flags;      // OnAirFlag bits the stage set
};

struct StageCase
{
    const char* name;
    bool interlaced;
    bool clone;
    bool effectOut;         // else the output's effect in runs
    uint32_t state;         // the item's play state before the frame
    int32_t effectFrame;    // its effect frame before the frame
    std::vector<ExpectedEntry> entries;
    uint32_t stateAfter;    // after the frame is drawn and applied
    int32_t effectFrameAfter;
};

// Both effects last one frame past their first (frames 0 and 1).
constexpr int32_t kEffectLength = 1;
constexpr uint32_t kOutEnds = OnAirFlag::kEffectOutAdvances | OnAirFlag::kEffectOutEnds;
constexpr uint32_t kInEnds = OnAirFlag::kEffectInAdvances | OnAirFlag::kEffectInEnds;

const StageCase kStageCases[] = {
    {"ProgressiveOutEnds", false, false, true, PlayState::kGoingOut, 1, {{0, 1, OnAirFlag::kFirstPass | kOutEnds}},
     PlayState::kNone, 2},
    {"ProgressiveOutMovesOn", false, false, true, PlayState::kGoingOut, 0,
     {{0, 0, OnAirFlag::kFirstPass | OnAirFlag::kEffectOutAdvances}}, PlayState::kGoingOut, 1},
    {"InterlacedOutCountsOnFieldOne", true, false, true, PlayState::kGoingOut, 1,
     {{2, 1, OnAirFlag::kFirstPass}, {1, 1, kOutEnds}}, PlayState::kNone, 2},
    {"CloneOutCountsNothing", false, true, true, PlayState::kGoingOut, 1, {{0, 1, OnAirFlag::kFirstPass}},
     PlayState::kGoingOut, 1},
    {"ProgressiveInEndsPlaying", false, false, false, PlayState::kEffectInThenPlay, 1,
     {{0, 1, OnAirFlag::kFirstPass | kInEnds}}, PlayState::kPlaying, 2},
    {"ProgressiveInEndsOnAir", false, false, false, PlayState::kEffectInThenOnAir, 1,
     {{0, 1, OnAirFlag::kFirstPass | kInEnds}}, PlayState::kOnAir, 2},
    {"InterlacedInCountsOnFieldOne", true, false, false, PlayState::kEffectInThenPlay, 0,
     {{2, 0, OnAirFlag::kFirstPass}, {1, 0, OnAirFlag::kEffectInAdvances}}, PlayState::kEffectInThenPlay, 1},
};

class PlayItemStageTest : public orvia::test::SceneTest, public ::testing::WithParamInterface<StageCase>
{
protected:
    // An item in `state` at `effectFrame` (the commit into an effect phase
    // starts the count from 0 first).
    static std::unique_ptr<CPlayItem> Item(uint32_t state, int32_t effectFrame)
    {
        std::unique_ptr<CPlayItem> item(orvia::test::NewPlayItem());
        item->SetPlayState(state, true);
        item->SetEffectFrame(effectFrame);
        return item;
    }
    static void MarkDrawn(OnAirFrame& frame)
    {
        for (OnAirEntry& entry : frame.entries)
            entry.flags |= OnAirFlag::kDrawn;
    }

    CountingEffect m_effect{kEffectLength};
    FakeStageOutput m_output;
    orvia::CPlayItemStage m_real;
    orvia::IOutputStage& m_stage = m_real;
    OnAirFrame m_frame;
};

TEST_P(PlayItemStageTest, ListsEachPassAndAppliesTheDrawnFrame)
{
    const StageCase& param = GetParam();
    m_output.interlaced = param.interlaced;
    m_output.clone = param.clone;
    (param.effectOut ? m_output.effectOut : m_output.effectIn) = &m_effect;
    std::unique_ptr<CPlayItem> item = Item(param.state, param.effectFrame);
    const std::vector<CPlayItem*> items{item.get()};

    m_stage.Stage(items, m_output, m_frame);
    ASSERT_EQ(m_frame.passCount, param.interlaced ? 2u : 1u);
    ASSERT_EQ(m_frame.entries.size(), param.entries.size());
    for (size_t n = 0; n < param.entries.size(); ++n) {
        SCOPED_TRACE(n);
        const OnAirEntry& entry = m_frame.entries[n];
        const ExpectedEntry& expected = param.entries[n];
        EXPECT_EQ(entry.item, item.get());
        EXPECT_EQ(entry.scene, item->GetScene());
        EXPECT_EQ(entry.field, expected.field);
        EXPECT_EQ(m_frame.passes[n].field, expected.field);
        EXPECT_EQ(param.effectOut ? entry.effectOut : entry.effectIn, &m_effect);
        EXPECT_EQ(param.effectOut ? entry.effectIn : entry.effectOut, nullptr);
        EXPECT_EQ(param.effectOut ? entry.effectOutFrame : entry.effectInFrame, expected.effectFrame);
        EXPECT_EQ(entry.flags, expected.flags);
    }
    // Nothing is written before the frame is drawn.
    EXPECT_EQ(item->GetPlayState(), param.state);
    EXPECT_EQ(item->GetEffectFrame(), param.effectFrame);
    EXPECT_EQ(item->GetOutputFrame(), 0);

    MarkDrawn(m_frame);
    m_stage.Settle(m_frame);
    EXPECT_EQ(item->GetPlayState(), param.stateAfter);
    EXPECT_EQ(item->GetEffectFrame(), param.effectFrameAfter);
    // A clone draws the frame but moves no item on.
    EXPECT_EQ(item->GetOutputFrame(), param.clone ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Frames, PlayItemStageTest, ::testing::ValuesIn(kStageCases),
                         [](const ::testing::TestParamInfo<StageCase>& info) { return info.param.name; });

TEST_F(PlayItemStageTest, AnEntryNotDrawnLeavesItsItemAsItWas)
{
    m_output.effectOut = &m_effect;
    std::unique_ptr<CPlayItem> item = Item(PlayState::kGoingOut, kEffectLength);
    const std::vector<CPlayItem*> items{item.get()};
    m_stage.Stage(items, m_output, m_frame);
    m_stage.Settle(m_frame);
    EXPECT_EQ(item->GetPlayState(), PlayState::kGoingOut);
    EXPECT_EQ(item->GetEffectFrame(), kEffectLength);
    // The frame was shown all the same: the item's own frame moves on.
    EXPECT_EQ(item->GetOutputFrame(), 1);
}

TEST_F(PlayItemStageTest, AnUpdateEnteringGoesOnAirAtOnceWithoutItsEffect)
{
    m_output.interlaced = true;
    m_output.effectIn = &m_effect;
    std::unique_ptr<CPlayItem> item = Item(PlayState::kUpdateIn | PlayState::kEffectInThenPlay, 0);
    const std::vector<CPlayItem*> items{item.get()};
    m_stage.Stage(items, m_output, m_frame);
    EXPECT_EQ(item->GetPlayState(), PlayState::kOnAir);
    ASSERT_EQ(m_frame.entries.size(), 2u);
    for (const OnAirEntry& entry : m_frame.entries)
        EXPECT_FALSE(entry.RunsEffect());
}

TEST_F(PlayItemStageTest, ItemsWithoutASceneAreListedButNotCounted)
{
    std::unique_ptr<CPlayItem> bare = std::make_unique<CPlayItem>(nullptr);
    std::unique_ptr<CPlayItem> first = Item(PlayState::kOnAir, 0);
    std::unique_ptr<CPlayItem> second = Item(PlayState::kOnAir, 0);
    const std::vector<CPlayItem*> items{first.get(), nullptr, bare.get(), second.get()};
    m_stage.Stage(items, m_output, m_frame);
    // The null item has no entry; the one without a scene draws nothing and
    // does not count towards the field mask's index of the items after it.
    ASSERT_EQ(m_frame.entries.size(), 3u);
    int32_t withScene = 0;
    for (const OnAirEntry& entry : m_frame.entries) {
        EXPECT_EQ(entry.scene, entry.item->GetScene());
        EXPECT_EQ(entry.drawIndex, withScene);
        withScene += entry.scene ? 1 : 0;
    }
    EXPECT_EQ(withScene, 2);
    // Every listed item moves on after the frame, drawn or not.
    EXPECT_EQ(m_frame.advancing.size(), 3u);
}

} // namespace

// A message taken again keeps its play item, whose effect counter still
// holds the last effect's end. A take while a transition renders commits
// the effect phase with sticky and re-arm beside it; the effect starts from
// its first frame all the same (it once went on from the old end and
// ended after a frame).
TEST_F(PlayItemStageTest, AnEffectCommittedWithStickyAndRearmCountsFromItsFirstFrame)
{
    struct
    {
        const char* name;
        uint32_t state;
    } const cases[] = {
        {"plain", PlayState::kEffectInThenOnAir},
        {"sticky", PlayState::kEffectInThenOnAir | PlayState::kSticky},
        {"re-armed", PlayState::kEffectInThenOnAir | PlayState::kRearm},
        {"sticky and re-armed", PlayState::kOwnEffectIn | PlayState::kSticky | PlayState::kRearm},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CPlayItem> item = Item(PlayState::kOnAir, 61);
        item->SetPlayState(PlayState::kReset, true);
        item->SetPlayState(c.state, true);
        EXPECT_EQ(item->GetEffectFrame(), 0);
    }
}
