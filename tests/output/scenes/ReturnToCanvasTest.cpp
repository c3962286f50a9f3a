// A message that leaves the output goes back to the canvas ("OSG SEND
// CANVAS"). It joins the canvas beside the message the canvas shows: that
// one stays current and is never deleted by the return, whichever thread the
// return runs on. After a take the canvas shows the empty message the take
// made for it, and the message taken before comes back beside it.

#include "output/playout/PlayoutTestSupport.h"
#include "output/ports/OutputPreferences.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/ThreadEvent.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

using orvia::CFrameBuffer;
using orvia::CPlayItem;
using orvia::CSceneManager;
using orvia::ThreadEvent;
using orvia::test::NewAnimatedPlayItem;
using orvia::test::NewPlayItem;
using orvia::test::RecordingFrameBuffer;
using orvia::test::TimedOutput;
using orvia::test::WaitUntil;

constexpr uint32_t kGateWaitMs = 60000;

class SendToCanvas : public orvia::IOutputPreferences
{
public:
    bool SendLeavingToCanvas() const override { return true; }
    int32_t GetDefaultPreloadFrames() const override { return 2; }
    bool StatusUpdatesDuringPlay() const override { return true; }
    bool KeepMessageNumbers() const override { return false; }
};

// A running output whose play thread, about to hand a leaving message back
// to the canvas, waits until the take on the main thread has put its empty
// message on the canvas; the take, once it has, waits until the play has
// handed the message back (its next frame). The two threads meet exactly
// where a return used to delete the take's canvas message.
class MeetingOutput : public TimedOutput
{
public:
    MeetingOutput() : TimedOutput(orvia::test::kStandard720p, {50, 1}, 1 << 30) {}

    void NotifyMainWindow(uint32_t message, CPlayItem* item, const QString& text) override
    {
        if (message == orvia::msg::UWM_ITEM_BACK_TO_CANVAS && armed.load() && item == leaving.load()) {
            waitedForTake.store(freshPlaced.Wait(kGateWaitMs));
            handingBack.store(true);
        }
        TimedOutput::NotifyMainWindow(message, item, text);
    }
    void NotifyViews(uint32_t hint, CPlayItem* item) override
    {
        if (hint == kHintOutputsChanged && armed.load() && !fresh.load()) {
            fresh.store(GetCanvasSceneManager()->GetCurrentItem());
            freshPlaced.Set();
            waitedForReturn.store(returned.Wait(kGateWaitMs));
        }
        TimedOutput::NotifyViews(hint, item);
    }
    orvia::FrameStart BeginOutputFrame(orvia::OutputFrameStep& step, orvia::CompositeTarget& target) override
    {
        if (handingBack.load()) {
            returned.Set();
        }
        return TimedOutput::BeginOutputFrame(step, target);
    }

    std::atomic<bool> armed{false};
    std::atomic<CPlayItem*> leaving{nullptr};
    std::atomic<CPlayItem*> fresh{nullptr};
    std::atomic<bool> handingBack{false};
    std::atomic<bool> waitedForTake{false};
    std::atomic<bool> waitedForReturn{false};
    ThreadEvent freshPlaced;
    ThreadEvent returned;
};

void StopPlay(CFrameBuffer& fb)
{
    for (int i = 0; i < 600 && fb.GetOutputSceneManager()->IsPlaying(); ++i) {
        fb.SetCancelRequested(true);
        fb.GetOutputSceneManager()->FinishPlay(100);
    }
}

TEST(ReturnToCanvasTest, ATakeKeepsItsCanvasMessageWhileTheMessageBeforeComesBack)
{
    SendToCanvas preferences;
    orvia::ScopedService<orvia::IOutputPreferences> service(&preferences);
    MeetingOutput fb;
    CSceneManager& canvas = *fb.GetCanvasSceneManager();
    CSceneManager& output = *fb.GetOutputSceneManager();

    CPlayItem* one = NewAnimatedPlayItem(QStringLiteral("/msgs/00000001.orv"));
    fb.PlaceItemOnCanvas(one, QStringLiteral("one"), true);
    ASSERT_EQ(fb.Take(false, nullptr, nullptr), CFrameBuffer::kTransferDone);
    ASSERT_TRUE(WaitUntil([&] { return output.ContainsItem(one); }));

    CPlayItem* two = NewAnimatedPlayItem(QStringLiteral("/msgs/00000002.orv"));
    fb.PlaceItemOnCanvas(two, QStringLiteral("two"), true);
    fb.leaving.store(one);
    fb.armed.store(true);
    // From the canvas, as after a read.
    EXPECT_EQ(fb.Take(false, &canvas, &output), CFrameBuffer::kTransferDone);
    ASSERT_TRUE(fb.waitedForReturn.load()) << "the play did not hand the message before back";
    EXPECT_TRUE(fb.waitedForTake.load());

    CPlayItem* fresh = fb.fresh.load();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(canvas.ContainsItem(fresh)) << "the take's canvas message was deleted by the return";
    EXPECT_EQ(canvas.GetCurrentItem(), fresh);
    EXPECT_TRUE(canvas.ContainsItem(one));
    EXPECT_FALSE(output.ContainsItem(one));
    EXPECT_TRUE(output.ContainsItem(two));
    StopPlay(fb);
}

// The return on the calling thread (an end of output): what the canvas has
// before decides what it shows after.
TEST(ReturnToCanvasTest, TheReturnLeavesTheCanvasMessageCurrent)
{
    struct Case
    {
        const char* name;
        bool canvasHasMessage;
        QString canvasPath; // empty: a message never saved
    };
    const Case cases[] = {
        {"an unsaved message on the canvas", true, {}},
        {"a saved message on the canvas", true, QStringLiteral("/msgs/00000005.orv")},
        // Nothing shown: the message that comes back is shown.
        {"an empty canvas", false, {}},
    };
    SendToCanvas preferences;
    orvia::ScopedService<orvia::IOutputPreferences> service(&preferences);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingFrameBuffer fb;
        CSceneManager& canvas = *fb.GetCanvasSceneManager();
        CSceneManager& output = *fb.GetOutputSceneManager();
        CPlayItem* shown = nullptr;
        if (c.canvasHasMessage) {
            shown = NewPlayItem(c.canvasPath);
            ASSERT_GE(canvas.AddScene(shown, CSceneManager::kAddBackToCanvas, true), 0);
        }
        CPlayItem* leaving = NewPlayItem();
        ASSERT_GE(output.AddScene(leaving, CSceneManager::kAddPlaying, true), 0);
        output.EndOutput();
        EXPECT_FALSE(output.ContainsItem(leaving));
        EXPECT_TRUE(canvas.ContainsItem(leaving));
        if (shown) {
            EXPECT_TRUE(canvas.ContainsItem(shown));
            EXPECT_EQ(canvas.GetCurrentItem(), shown);
            EXPECT_EQ(canvas.GetPlayMapSize(), 2);
        } else {
            EXPECT_EQ(canvas.GetCurrentItem(), leaving);
        }
    }
}

} // namespace
