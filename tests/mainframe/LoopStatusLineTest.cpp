// The main frame's status line as a message's loops write to it: a loop
// played on a playout thread hands each "Starting n of N iterations..." to
// the main frame's thread, which shows it on the window's status line; a
// main frame that does not answer holds the playout for a second at most.

#include "mainframe/MainFrameTestSupport.h"

#include "mainframe/MainFrameStatusLine.h"
#include "platform/messaging/Messaging.h"
#include "scene/animation/AttributeIds.h"
#include "scene/control/LoopPrimitive.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/ports/MainFrameStatus.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>

namespace orvia::test {
namespace {

using namespace std::chrono_literals;
using LoopStatusLineTest = MainFrameTest;

TEST_F(LoopStatusLineTest, ALoopOfFiveAnnouncesEachRepeatFromItsPlayoutThread)
{
    CMainFrameStatusLine line(*frame);
    ScopedService<IMainFrameStatus> statusService(&line);
    CSceneGraph scene(false);
    bool create = true;
    CNode* node = scene.GetLoopsNode(&create);
    ASSERT_NE(node, nullptr);
    auto* loop = dynamic_cast<CLoopPrimitive*>(node->GetPrimitive());
    ASSERT_NE(loop, nullptr);
    ASSERT_TRUE(node->SetKeyFrame(attr::LoopEnabled, 0, 1.0, 2, 1, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(attr::LoopFrames, 0, 4.0, 2, 1, nullptr, false));
    ASSERT_TRUE(node->SetKeyFrame(attr::LoopIterations, 0, 5.0, 2, 1, nullptr, false));

    // Frames 0 to 3 play six times (the end frame 4 sends the play back to
    // 0 five times), then 4 to 6 once.
    std::future<int> playout = std::async(std::launch::async, [loop] {
        int played = 0;
        for (int32_t frameNumber = 0; frameNumber <= 6 && played < 100; ++frameNumber, ++played) {
            loop->OnFrame(nullptr, &frameNumber, 0);
        }
        return played;
    });
    // This thread is the main frame's: it serves the hand-overs meanwhile.
    ASSERT_TRUE(WaitPumping([&playout] { return playout.wait_for(0ms) == std::future_status::ready; }, 10000));
    EXPECT_EQ(playout.get(), 6 * 4 + 3);
    ASSERT_EQ(window.status.size(), 5u);
    EXPECT_EQ(window.status.front(), QStringLiteral("Starting 1 of 5 iterations..."));
    EXPECT_EQ(window.status.back(), QStringLiteral("Starting 5 of 5 iterations..."));
}

TEST_F(LoopStatusLineTest, AMainFrameThatDoesNotAnswerHoldsThePlayoutOneSecondAtMost)
{
    CMainFrameStatusLine line(*frame);
    // This thread (the main frame's) does not serve its messages while the
    // playout thread hands a text over.
    std::future<void> playout = std::async(std::launch::async, [&line] { line.ShowStatus(QStringLiteral("late")); });
    EXPECT_EQ(playout.wait_for(10s), std::future_status::ready);
    // The text that was not taken in time is dropped.
    PumpMessages();
    EXPECT_TRUE(window.status.empty());
    // On the main frame's own thread the text shows at once.
    line.ShowStatus(QStringLiteral("at once"));
    EXPECT_EQ(window.status, std::vector<QString>{QStringLiteral("at once")});
}

} // namespace
} // namespace orvia::test
