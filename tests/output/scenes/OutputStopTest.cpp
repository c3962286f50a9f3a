// Stopping what is on air: the scene stop rules, the cancel of the active
// message, the stop that waits for the output to end, a take whose output
// cannot start (its message goes back to the canvas) and a message coming
// back to the canvas.

#include "output/scenes/RecordingFrameBuffer.h"
#include "output/scenes/SceneManager.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/prompt/PromptCollector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

using orvia::CFrameBuffer;
using orvia::CPlayItem;
using orvia::CSceneManager;
using orvia::test::NewItem;
using orvia::test::RecordingFrameBuffer;

bool Noted(RecordingFrameBuffer& fb, uint32_t message)
{
    const auto messages = fb.Messages();
    return std::any_of(messages.begin(), messages.end(), [&](const auto& note) { return note.first == message; });
}

// Waits until the running play holds the item.
bool WaitOnAir(CSceneManager& output, CPlayItem* item)
{
    for (int i = 0; i < 500 && !(output.ContainsItem(item) && output.IsPlaying()); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return output.ContainsItem(item) && output.IsPlaying();
}

class OutputStop : public ::testing::Test
{
protected:
    RecordingFrameBuffer m_fb;
    CSceneManager& m_canvas = *m_fb.GetCanvasSceneManager();
    CSceneManager& m_output = *m_fb.GetOutputSceneManager();
};

TEST_F(OutputStop, SceneStopFlagsChooseWhatEnds)
{
    const struct
    {
        const char* what;
        uint32_t flags;
        bool outputSelected;
        bool both; // two messages on the output, else the first alone
        bool result;
        bool firstEnds;
        bool secondEnds;
    } cases[] = {
        {"the canvas was selected last", 0, false, true, false, false, false},
        {"the active one of two", 0, true, true, true, true, false},
        {"the only one", 0, true, false, true, true, false},
        {"all, even with the canvas selected", CFrameBuffer::kStopAllScenes | CFrameBuffer::kStopEvenIfCanvasSelected,
         false, true, true, true, true},
        {"the active one, even with the canvas selected", CFrameBuffer::kStopEvenIfCanvasSelected, false, true, true,
         true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingFrameBuffer fb;
        CSceneManager& output = *fb.GetOutputSceneManager();
        CPlayItem* first = NewItem(3);
        CPlayItem* second = NewItem(4);
        ASSERT_GE(output.AddScene(first, 0, true), 0);
        if (c.both) {
            ASSERT_GE(output.AddScene(second, 0, true), 0);
        }
        output.SetActiveItem(first);
        fb.SetOutputSelected(c.outputSelected);
        EXPECT_EQ(fb.StopOutputScenes(c.flags), c.result);
        EXPECT_EQ((first->GetPendingState() & 0x8) != 0, c.firstEnds);
        EXPECT_EQ((second->GetPendingState() & 0x8) != 0, c.secondEnds);
        if (!c.both) {
            delete second;
        }
    }
}

TEST_F(OutputStop, WithoutAnActiveMessageTheSceneStopDoesNothing)
{
    m_fb.SetOutputSelected(true);
    EXPECT_FALSE(m_fb.StopOutputScenes(0));
    EXPECT_FALSE(m_fb.CancelActiveOutputItem());
}

TEST_F(OutputStop, TheActiveMessageIsCancelledAtOnce)
{
    CPlayItem* first = NewItem(3);
    CPlayItem* second = NewItem(4);
    for (CPlayItem* item : {first, second}) {
        ASSERT_GE(m_output.AddScene(item, 0, true), 0);
    }
    m_output.SetActiveItem(first);
    ASSERT_TRUE(m_fb.CancelActiveOutputItem());
    // Committed: the state itself carries the end, not only the pending word.
    EXPECT_NE(first->GetPlayState() & 0x8, 0u);
    EXPECT_EQ(second->GetPlayState() & 0x8, 0u);
}

TEST_F(OutputStop, AStopThatWaitsEndsThePlayAndEmptiesTheOutput)
{
    m_fb.AddSceneToPlayMap(true, 0, true);
    CPlayItem* item = m_canvas.GetCurrentItem();
    ASSERT_EQ(m_fb.Take(false, nullptr, nullptr), 0);
    ASSERT_TRUE(WaitOnAir(m_output, item));
    EXPECT_TRUE(m_output.AnyItemAnimating(2));
    EXPECT_FALSE(m_output.AnyItemAnimating(3));
    m_fb.StopAndEndOutput();
    EXPECT_FALSE(m_output.IsPlaying());
    EXPECT_EQ(m_output.GetPlayMapSize(), 0);
    EXPECT_FALSE(m_output.AnyItemAnimating(2));
    EXPECT_TRUE(m_fb.WasStopped());
}

TEST_F(OutputStop, ATakeWhoseOutputCannotStartGoesBackToTheCanvas)
{
    orvia::PromptCollector prompts;
    m_fb.haveRenderBuffer = false;
    m_fb.AddSceneToPlayMap(true, 0, true);
    CPlayItem* item = m_canvas.GetCurrentItem();
    ASSERT_NE(item, nullptr);
    m_fb.Take(false, nullptr, nullptr);
    // Not left queued for a later play: the canvas has it again, selected.
    EXPECT_EQ(m_output.GetPendingAddCount(), 0u);
    EXPECT_EQ(m_output.FindItemById(QString::number(item->GetId())), nullptr);
    EXPECT_TRUE(m_canvas.ContainsItem(item));
    EXPECT_EQ(m_canvas.GetCurrentItem(), item);
    EXPECT_EQ(item->GetSceneManager(), &m_canvas);
    EXPECT_TRUE(Noted(m_fb, orvia::msg::UWM_ITEM_BACK_TO_CANVAS));
}

TEST_F(OutputStop, DetachingDropsTheOtherQueuedMessages)
{
    CPlayItem* first = NewItem(3);
    CPlayItem* second = NewItem(4);
    ASSERT_GE(m_output.AddScene(first, 0, false), 0);
    ASSERT_GE(m_output.AddScene(second, 0, false), 0);
    ASSERT_EQ(m_output.GetPendingAddCount(), 2u);
    ASSERT_TRUE(m_output.DetachItem(first));
    EXPECT_EQ(m_output.GetPendingAddCount(), 0u);
    EXPECT_TRUE(m_canvas.ContainsItem(first));
    // The other one was dropped (deleted) as a message leaving the output is.
    EXPECT_TRUE(Noted(m_fb, orvia::msg::UWM_ITEM_DROPPED));
    EXPECT_EQ(m_canvas.GetPlayMapSize(), 1);
}

TEST_F(OutputStop, AMessageNotOnTheOutputIsNotDetached)
{
    CPlayItem* stray = NewItem(3);
    CPlayItem* filed = NewItem(4);
    ASSERT_GE(m_output.AddScene(filed, 0, true), 0);
    EXPECT_FALSE(m_output.DetachItem(stray));
    EXPECT_TRUE(m_output.ContainsItem(filed));
    EXPECT_FALSE(m_canvas.DetachItem(filed)); // the canvas hands nothing to itself
    delete stray;
}

TEST_F(OutputStop, AReturnedMessageBecomesTheCanvasSelection)
{
    CPlayItem* item = NewItem(3);
    ASSERT_TRUE(m_canvas.ReturnItem(item));
    EXPECT_EQ(m_canvas.GetCurrentItem(), item);
    EXPECT_EQ(item->GetSceneManager(), &m_canvas);
    EXPECT_EQ(m_canvas.GetLastRemovedItem(), nullptr);
    CPlayItem noScene(nullptr);
    EXPECT_FALSE(m_canvas.ReturnItem(&noScene));
}

} // namespace
