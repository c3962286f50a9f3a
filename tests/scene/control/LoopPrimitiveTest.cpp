// Loops as the playout plays them: the loop node's keys found by frame,
// the repeats announced on the main window's status line, endless loops
// broken by Shift+Escape only, the jump-only mode, disabled loops, and the
// record that refuses later versions.

#include "support/scene/SceneTestSupport.h"

#include "platform/archive/Archive.h"
#include "platform/archive/ArchiveException.h"
#include "platform/archive/MemFile.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/AttributeIds.h"
#include "scene/control/LoopBreakHook.h"
#include "scene/control/LoopPrimitive.h"
#include "scene/control/PlaybackKeys.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MainFrameStatus.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <memory>
#include <vector>

namespace {

namespace attr = orvia::attr;

class LoopStatusLine : public orvia::IMainFrameStatus
{
public:
    void ShowStatus(const QString& text) override { texts.push_back(text); }
    std::vector<QString> texts;
};

class LoopPlay : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        SceneTest::SetUp();
        orvia::ServiceOrDefault<orvia::LoopBreakHook>().Remove();
        bool create = true;
        m_node = m_scene.GetLoopsNode(&create);
        ASSERT_TRUE(create);
        ASSERT_NE(m_node, nullptr);
        m_loop = dynamic_cast<CLoopPrimitive*>(m_node->GetPrimitive());
        ASSERT_NE(m_loop, nullptr);
    }
    void TearDown() override
    {
        orvia::ServiceOrDefault<orvia::LoopBreakHook>().Remove();
        SceneTest::TearDown();
    }

    void AddLoop(int32_t start, double frames, double iterations, double enabled = 1.0)
    {
        ASSERT_TRUE(m_node->SetKeyFrame(attr::LoopEnabled, start, enabled, 2, 1, nullptr, false));
        ASSERT_TRUE(m_node->SetKeyFrame(attr::LoopFrames, start, frames, 2, 1, nullptr, false));
        ASSERT_TRUE(m_node->SetKeyFrame(attr::LoopIterations, start, iterations, 2, 1, nullptr, false));
    }

    // Plays from `from` to `to` as the playout does: the frame the loop
    // answers is the one played (an end frame that sends the play back
    // plays its start instead); the number of times each frame was played.
    std::map<int32_t, int> Play(int32_t from, int32_t to, int32_t mode = 0, int limit = 1000)
    {
        std::map<int32_t, int> played;
        for (int32_t frame = from; frame <= to && limit-- > 0; ++frame) {
            m_loop->OnFrame(nullptr, &frame, mode);
            ++played[frame];
        }
        return played;
    }

    CSceneGraph m_scene{false};
    CNode* m_node = nullptr;
    CLoopPrimitive* m_loop = nullptr;
    LoopStatusLine m_status;
    orvia::ScopedService<orvia::IMainFrameStatus> m_statusService{&m_status};
};

TEST_F(LoopPlay, ALoopOfTwoIterationsPlaysItsFramesThreeTimes)
{
    AddLoop(10, 20, 2);
    const std::map<int32_t, int> played = Play(0, 40);
    EXPECT_EQ(played.at(5), 1);
    EXPECT_EQ(played.at(10), 3);
    EXPECT_EQ(played.at(20), 3);
    EXPECT_EQ(played.at(29), 3);
    EXPECT_EQ(played.at(30), 1);
    EXPECT_EQ(played.at(31), 1);
    EXPECT_EQ(m_status.texts, (std::vector<QString>{QStringLiteral("Starting 1 of 2 iterations..."),
                                                    QStringLiteral("Starting 2 of 2 iterations...")}));
    EXPECT_EQ(m_loop->GetCurrentLoop(), nullptr);
}

TEST_F(LoopPlay, SpansAreFoundByFrameAndTheEarlierKeyWins)
{
    AddLoop(10, 20, 1);
    AddLoop(20, 20, 3);
    auto span = m_loop->GetLoopAt(25);
    ASSERT_NE(span, nullptr);
    EXPECT_TRUE(span->enabled);
    EXPECT_EQ(span->start, 10);
    EXPECT_EQ(span->end, 30);
    EXPECT_EQ(span->iterations, 1.0);
    span = m_loop->GetLoopAt(35);
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span->start, 20);
    EXPECT_EQ(m_loop->GetLoopAt(5), nullptr);
    EXPECT_EQ(m_loop->GetLoopAt(45), nullptr);
}

TEST_F(LoopPlay, AHiddenLoopOrOneBeyondTheTransformationIsNone)
{
    AddLoop(140, 20, 1); // ends past the default length of 151 frames
    EXPECT_EQ(m_loop->GetLoopAt(145), nullptr);
}

TEST_F(LoopPlay, EntryInsideTheRangeArmsTheLoopButArrivalAtTheEndDoesNot)
{
    AddLoop(10, 20, 1);
    std::map<int32_t, int> played = Play(15, 35);
    EXPECT_EQ(played.at(15), 2);
    EXPECT_EQ(played.at(10), 1);
    EXPECT_EQ(played.at(30), 1);

    CSceneGraph other(false);
    bool create = true;
    CNode* node = other.GetLoopsNode(&create);
    auto* loop = dynamic_cast<CLoopPrimitive*>(node->GetPrimitive());
    ASSERT_TRUE(node->SetKeyFrame(attr::LoopEnabled, 10, 1.0, 2, 1, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(attr::LoopFrames, 10, 20, 2, 1, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(attr::LoopIterations, 10, 1, 2, 1, nullptr, false));
    int32_t frame = 30;
    loop->OnFrame(nullptr, &frame, 0);
    EXPECT_EQ(frame, 30);
}

TEST_F(LoopPlay, JumpOnlyModeReturnsWithoutCounting)
{
    AddLoop(10, 20, 2);
    int32_t frame = 10;
    m_loop->OnFrame(nullptr, &frame, 0);
    EXPECT_EQ(m_loop->GetRemainingCount(), 2.0);
    frame = 30;
    m_loop->OnFrame(nullptr, &frame, CLoopPrimitive::kModeJumpOnly);
    EXPECT_EQ(frame, 10);
    EXPECT_EQ(m_loop->GetRemainingCount(), 2.0);
    EXPECT_TRUE(m_status.texts.empty());
}

TEST_F(LoopPlay, ADisabledLoopDropsTheCurrentOne)
{
    AddLoop(10, 20, 2);
    AddLoop(40, 20, 2, 0.0);
    int32_t frame = 10;
    m_loop->OnFrame(nullptr, &frame, 0);
    ASSERT_NE(m_loop->GetCurrentLoop(), nullptr);
    frame = 45;
    m_loop->OnFrame(nullptr, &frame, 0);
    EXPECT_EQ(m_loop->GetCurrentLoop(), nullptr);
    EXPECT_EQ(m_loop->GetRemainingCount(), 0.0);
    frame = 60;
    m_loop->OnFrame(nullptr, &frame, 0);
    EXPECT_EQ(frame, 60);
}

TEST_F(LoopPlay, AnEndlessLoopEndsOnlyWithShiftEscape)
{
    AddLoop(10, 20, std::numeric_limits<double>::max());
    int32_t frame = 10;
    m_loop->OnFrame(nullptr, &frame, 0);
    EXPECT_TRUE(orvia::ServiceOrDefault<orvia::LoopBreakHook>().IsInstalled());
    for (int round = 0; round < 3; ++round) {
        frame = 30;
        m_loop->OnFrame(nullptr, &frame, 0);
        EXPECT_EQ(frame, 10);
    }
    EXPECT_EQ(m_status.texts.back(), QStringLiteral("Infinite Loop; Press ESC to break loop."));

    // Escape alone, and other keys, leave it running.
    EXPECT_FALSE(orvia::HandlePlaybackKey(27, false));
    EXPECT_FALSE(orvia::HandlePlaybackKey(65, true));
    frame = 30;
    m_loop->OnFrame(nullptr, &frame, 0);
    EXPECT_EQ(frame, 10);

    EXPECT_TRUE(orvia::HandlePlaybackKey(27, true));
    EXPECT_EQ(m_status.texts.back(), QStringLiteral("Infinite loop ended"));
    EXPECT_FALSE(orvia::ServiceOrDefault<orvia::LoopBreakHook>().IsInstalled());
    frame = 30;
    m_loop->OnFrame(nullptr, &frame, 0);
    EXPECT_EQ(frame, 30);
    EXPECT_EQ(m_loop->GetCurrentLoop(), nullptr);
}

TEST_F(LoopPlay, TheLoopTakesOnlyItsOwnAttributes)
{
    for (int32_t id = 0; id < 60; ++id) {
        const bool own = id == attr::LoopEnabled || id == attr::LoopFrames || id == attr::LoopIterations;
        EXPECT_EQ(m_loop->IsAttributeAvailable(id, nullptr), own) << id;
    }
    EXPECT_FALSE(m_node->SetKeyFrame(attr::XPosition, 5, 1.0, -1, 1, nullptr, false));
}

} // namespace
