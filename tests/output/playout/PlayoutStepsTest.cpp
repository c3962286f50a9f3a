// Steps of a play reached through the program's own paths: the message's own
// preload length, a preload that starts from the cue, the order the render
// loop draws the items in, and a message leaving a running paired output.

#include "output/playout/MessagePreload.h"
#include "output/playout/PlayoutTestSupport.h"
#include "output/playout/PreloadPlan.h"
#include "output/ports/OutputPreferences.h"
#include "output/scenes/RecordingFrameBuffer.h"

#include "support/LogCapture.h"
#include "support/scene/FakePropertyManager.h"

#include "scene/animation/Transformation.h"
#include "scene/node/Node.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace {

using orvia::CPlayItem;
using orvia::PauseEntry;

// A back-end that holds up to 200 frames and notes the ones it got.
class HoldingBoard : public orvia::test::RecordingFrameBuffer
{
public:
    int32_t GetMaxPreloadFrames() const override { return 200; }
    bool PreloadFrame(int32_t frame, bool) override
    {
        frames.push_back(frame);
        return true;
    }
    std::vector<int32_t> frames;
};

// The main frame's preload default: 50 frames.
class FiftyFramePreload : public orvia::IOutputPreferences
{
public:
    bool SendLeavingToCanvas() const override { return false; }
    int32_t GetDefaultPreloadFrames() const override { return 50; }
    bool StatusUpdatesDuringPlay() const override { return true; }
    bool KeepMessageNumbers() const override { return false; }
};

class PlayoutStepsTest : public orvia::test::SceneTest
{
protected:
    FiftyFramePreload m_preferences;
    orvia::ScopedService<orvia::IOutputPreferences> m_service{&m_preferences};
    orvia::test::ListTransformEventsScope m_scope;

    // The property store of the messages' settings (kept on their global light).
    orvia::test::FakePropertyManager m_manager;
    // A message with a global light, so that it stores its settings.
    CPlayItem* NewMessage()
    {
        CPlayItem* item = orvia::test::NewPlayItem();
        CSceneGraph* scene = item->GetScene();
        scene->SetPropertyManager(&m_manager);
        EXPECT_GE(scene->AddLink(orvia::test::MakeLightNode(0, QStringLiteral("Global Light")), nullptr, -1, true), 0);
        return item;
    }
    // A canvas message of `length` frames.
    CSceneGraph* Message(orvia::CFrameBuffer& fb, int32_t length)
    {
        CPlayItem* item = NewMessage();
        CNode* node = orvia::test::MakeNode(orvia::ptype::Flipbook, QStringLiteral("n"), item->GetScene());
        node->FindTransformation(QStringLiteral("Default"))->Resize(static_cast<float>(length - 1), false, true);
        item->GetScene()->AddLink(node, nullptr, -1, false);
        EXPECT_GE(fb.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
        return item->GetScene();
    }
};

TEST_F(PlayoutStepsTest, TheMessagesOwnPreloadLengthComesBeforeTheDefault)
{
    const struct
    {
        const char* preload; // null: the message sets none
        int32_t frames;      // -1: one second at the output's rate
    } cases[] = {{nullptr, 50}, {"12", 12}, {"1", 2}, {"00:00:01:00", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.preload ? c.preload : "none");
        m_manager.values.clear();
        HoldingBoard fb;
        CSceneGraph* scene = Message(fb, 100);
        const int32_t expected = c.frames >= 0 ? c.frames : static_cast<int32_t>(std::lround(fb.GetFrameRate()));
        if (c.preload) {
            ASSERT_TRUE(scene->SetSceneSettingText(QStringLiteral("_Preload"), QString::fromLatin1(c.preload)));
            EXPECT_EQ(orvia::MessagePreloadFrames(*scene, fb.GetFrameRate()), expected);
        } else {
            EXPECT_EQ(orvia::MessagePreloadFrames(*scene, fb.GetFrameRate()), -1);
        }
        EXPECT_EQ(fb.Preload(false), expected);
        EXPECT_EQ(fb.frames.size(), static_cast<size_t>(expected));
    }
}

TEST_F(PlayoutStepsTest, APreloadFromTheCueStartsThereAndCountsToTheNextPause)
{
    HoldingBoard fb;
    CSceneGraph* scene = Message(fb, 100);
    bool create = true;
    // A pause before the cue is passed already; the one at 40 is 10 frames on.
    ASSERT_TRUE(scene->GetPauseNode(&create)->SetPause(20, 1, 2, 5));
    ASSERT_TRUE(scene->GetPauseNode(&create)->SetPause(40, 1, 2, 5));
    fb.SetStartFromCue(true);
    fb.SetCurrentFrame(30);
    fb.SetCueFrame(30);
    EXPECT_EQ(fb.Preload(false), 10);
    ASSERT_FALSE(fb.frames.empty());
    EXPECT_EQ(fb.frames.front(), 30);
    EXPECT_EQ(fb.frames.back(), 39);
    ASSERT_FALSE(fb.GetPauseTable().empty());
    EXPECT_EQ(fb.GetPauseTable().front().frame, 40);
    // The operator's frames are as they were.
    EXPECT_EQ(fb.GetCurrentFrame(), 30);
    EXPECT_EQ(fb.GetCueFrame(), 30);
    // Without the cue the play starts at 0 and stops short of the first pause.
    HoldingBoard plain;
    CSceneGraph* second = Message(plain, 100);
    create = true;
    ASSERT_TRUE(second->GetPauseNode(&create)->SetPause(20, 1, 2, 5));
    plain.SetCurrentFrame(30);
    EXPECT_EQ(plain.Preload(false), 20);
    EXPECT_EQ(plain.frames.front(), 0);
}

// An output that can hold a hundred frames and refuses to preload, so that
// the play loop's preload count shows in its error message.
class RefusingOutput : public orvia::test::TimedOutput
{
public:
    RefusingOutput() : TimedOutput(orvia::test::kStandard720p, {50, 1}, 10) { refusePreload = true; }
    int32_t GetMaxBufferDepth() const override { return 100; }
};

TEST_F(PlayoutStepsTest, ThePlayLoopPreloadsTheMessagesOwnLength)
{
    const struct
    {
        const char* preload;
        const char* error;
    } cases[] = {{nullptr, "PRELOAD FAILED ON FB0 (50 frames)!"}, {"12", "PRELOAD FAILED ON FB0 (12 frames)!"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        m_manager.values.clear();
        RefusingOutput fb;
        CPlayItem* item = NewMessage();
        if (c.preload) {
            ASSERT_TRUE(item->GetScene()->SetSceneSettingText(QStringLiteral("_Preload"), QString::fromLatin1(c.preload)));
        }
        // A message that enters with its own cut effect in.
        item->SetPlayState(0x800, true);
        ASSERT_GE(fb.GetOutputSceneManager()->AddScene(item, 0x6000, false), 0);
        ASSERT_TRUE(fb.GetOutputSceneManager()->StartOutput());
        ASSERT_TRUE(fb.GetOutputSceneManager()->FinishPlay(60000));
        EXPECT_EQ(fb.GetErrorMessage(), QString::fromLatin1(c.error));
    }
}

// An output that notes the items in the order it draws them.
class OrderOutput : public orvia::test::TimedOutput
{
public:
    OrderOutput() : TimedOutput(orvia::test::kStandard720p, {50, 1}, 100) {}
    bool RenderItem(CPlayItem& item, int32_t frame, int32_t field, bool firstPass) override
    {
        order.push_back(&item);
        return TimedOutput::RenderItem(item, frame, field, firstPass);
    }
    std::vector<CPlayItem*> order;
};

TEST_F(PlayoutStepsTest, TheLastItemsRenderingModeDecidesTheOrderItemsAreDrawnIn)
{
    // Mode 0 ("Normal") draws without the playable flag: last to first; a
    // fast mode (1) with it: first to last.
    const struct
    {
        int32_t lastMode;
        bool backward;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastMode);
        OrderOutput fb;
        CPlayItem* first = orvia::test::NewPlayItem();
        CPlayItem* last = orvia::test::NewPlayItem();
        ASSERT_GE(fb.GetOutputSceneManager()->AddScene(first, 0x2, true), 0);
        ASSERT_GE(fb.GetOutputSceneManager()->AddScene(last, 0x2, true), 0);
        first->GetScene()->SetRenderingMode(1);
        first->GetScene()->UpdatePlayableFlag(true);
        last->GetScene()->SetRenderingMode(c.lastMode);
        last->GetScene()->UpdatePlayableFlag(true);
        std::vector<CPlayItem*> items{first, last};
        fb.GetOutputSceneManager()->RenderFrame(16, 16, nullptr, 0x80E1, 0, nullptr, &items);
        const std::vector<CPlayItem*> expected = c.backward ? std::vector<CPlayItem*>{last, first}
                                                            : std::vector<CPlayItem*>{first, last};
        EXPECT_EQ(fb.order, expected);
    }
}

TEST_F(PlayoutStepsTest, ANullItemIsLoggedAndTheOthersAreDrawn)
{
    orvia::test::LogCapture log;
    OrderOutput fb;
    CPlayItem* item = orvia::test::NewPlayItem();
    ASSERT_GE(fb.GetOutputSceneManager()->AddScene(item, 0x2, true), 0);
    std::vector<CPlayItem*> items{nullptr, item};
    fb.GetOutputSceneManager()->RenderFrame(16, 16, nullptr, 0x80E1, 0, nullptr, &items);
    EXPECT_EQ(fb.order, std::vector<CPlayItem*>{item});
    EXPECT_EQ(log.Count("OSG", "Null scene being captured"), 1u);
}

// A paired output that notes the operations it carries out.
class NotingPeer : public orvia::test::TimedOutput
{
public:
    NotingPeer() : TimedOutput(orvia::test::kStandard720p, {50, 1}, 1 << 30) {}
    bool ReceiveOperation(int32_t operation, uintptr_t argument) override
    {
        std::lock_guard lock(m_lock);
        received.emplace_back(operation, argument);
        return true;
    }
    std::vector<std::pair<int32_t, uintptr_t>> Received()
    {
        std::lock_guard lock(m_lock);
        return received;
    }

private:
    std::mutex m_lock; // guards received
    std::vector<std::pair<int32_t, uintptr_t>> received;
};

TEST_F(PlayoutStepsTest, AMessageThatLeavesARunningOutputEndsItsSceneOnThePairedOutput)
{
    // The peer plays, so operations go to it; it serves them on its own thread.
    NotingPeer peer;
    peer.GetOutputSceneManager()->AddScene(orvia::test::NewAnimatedPlayItem(), 0x6000, false);
    ASSERT_TRUE(peer.GetOutputSceneManager()->StartOutput());
    std::atomic<bool> stop{false};
    std::thread serving([&] {
        while (!stop.load()) {
            peer.ServeOperations();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    orvia::test::TimedOutput fb(orvia::test::kStandard720p, {50, 1}, 1 << 30);
    fb.SetAlternateBuffer(&peer);
    CPlayItem* staying = orvia::test::NewAnimatedPlayItem();
    CPlayItem* leaving = orvia::test::NewAnimatedPlayItem();
    CSceneGraph* leavingScene = leaving->GetScene();
    fb.GetOutputSceneManager()->AddScene(staying, 0x6000, false);
    fb.GetOutputSceneManager()->AddScene(leaving, 0x6000, false);
    ASSERT_TRUE(fb.GetOutputSceneManager()->StartOutput());
    ASSERT_TRUE(orvia::test::WaitUntil([&] { return fb.GetRecord().frames > 2; }));
    // It asks to leave while the other one stays on air.
    ASSERT_TRUE(fb.GetOutputSceneManager()->WithItemLocked(leaving, [](CPlayItem& held) { held.SetPlayState(0x1, true); }));
    const auto released = [&] {
        for (const auto& [operation, argument] : peer.Received()) {
            if (operation == 12 && argument == reinterpret_cast<uintptr_t>(leavingScene)) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(orvia::test::WaitUntil(released));
    EXPECT_TRUE(fb.IsRunning());
    // The pair's play is over when both plays are: both are cancelled.
    fb.SetCancelRequested(true);
    peer.SetCancelRequested(true);
    EXPECT_TRUE(fb.GetOutputSceneManager()->FinishPlay(60000));
    stop = true;
    serving.join();
    EXPECT_TRUE(peer.GetOutputSceneManager()->FinishPlay(60000));
}

} // namespace
