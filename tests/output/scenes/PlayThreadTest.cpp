// The play thread of a scene manager: its priority setting, a start while a
// play runs, waiting for the end of a play, and a frame buffer deleted while
// it plays.

#include "output/scenes/SceneManager.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "platform/messaging/WindowMessages.h"
#include "platform/registry/RegistryStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using orvia::CPlayItem;
using orvia::CSceneManager;
using orvia::ThreadPriority;
using orvia::test::NewItem;
using orvia::test::RecordingFrameBuffer;

bool WaitFor(const std::function<bool()>& condition)
{
    for (int i = 0; i < 500; ++i) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return condition();
}

TEST(PlayThreadTest, PrioritySettingNamesTheLevel)
{
    const struct
    {
        const char* text;
        ThreadPriority priority;
    } cases[] = {
        {"below normal", ThreadPriority::BelowNormal}, {"Highest", ThreadPriority::Highest},
        {"Critical", ThreadPriority::TimeCritical},    {"Lowest", ThreadPriority::Lowest},
        {"Normal", ThreadPriority::Normal},            {"Above Normal", ThreadPriority::AboveNormal},
        {"sometimes", ThreadPriority::TimeCritical},   {"", ThreadPriority::TimeCritical},
        {"Idle", ThreadPriority::TimeCritical},
    };
    for (const auto& c : cases) {
        orvia::ServiceOrDefault<CRegistryStore>().WriteProfileString(QStringLiteral("Settings"), QStringLiteral("OSG Priority"),
                                                       QString::fromLatin1(c.text));
        EXPECT_EQ(CSceneManager::ReadPrioritySetting(), c.priority) << c.text;
    }
}

TEST(PlayThreadTest, StartWhilePlayingHandsTheAddToTheRunningPlay)
{
    RecordingFrameBuffer fb;
    CSceneManager& output = *fb.GetOutputSceneManager();
    CPlayItem* first = NewItem();
    output.AddScene(first, 0x6000, false);
    ASSERT_TRUE(output.StartOutput());
    ASSERT_TRUE(WaitFor([&] { return output.ContainsItem(first); }));
    EXPECT_TRUE(output.IsPlaying());
    EXPECT_TRUE(fb.IsOutputRunning());
    CPlayItem* second = NewItem();
    output.AddScene(second, 0x6000, false);
    output.SetRestart(true);
    EXPECT_TRUE(output.StartOutput());
    EXPECT_FALSE(output.GetRestart());
    EXPECT_TRUE(WaitFor([&] { return output.ContainsItem(second); }));
    EXPECT_FALSE(output.FinishPlay(0));
    fb.SetCancelRequested(true);
    EXPECT_TRUE(output.FinishPlay(5000));
    EXPECT_FALSE(output.IsPlaying());
    EXPECT_FALSE(fb.IsOutputRunning());
    // Ended: a play that is over answers at once.
    EXPECT_TRUE(output.FinishPlay(0));
}

TEST(PlayThreadTest, PlayEndsWhenEverythingIsTakenOff)
{
    RecordingFrameBuffer fb;
    CSceneManager& output = *fb.GetOutputSceneManager();
    CPlayItem* item = NewItem();
    output.AddScene(item, 0x6000, false);
    ASSERT_TRUE(output.StartOutput());
    ASSERT_TRUE(WaitFor([&] { return output.ContainsItem(item); }));
    output.CancelAll();
    EXPECT_TRUE(output.FinishPlay(5000));
    EXPECT_EQ(output.GetPlayMapSize(), 0);
    bool dropped = false;
    for (const auto& message : fb.Messages()) {
        dropped = dropped || message.first == orvia::msg::UWM_ITEM_DROPPED;
    }
    EXPECT_TRUE(dropped);
}

TEST(PlayThreadTest, RestartPlaysTheActiveItemAgain)
{
    RecordingFrameBuffer fb;
    CSceneManager& output = *fb.GetOutputSceneManager();
    EXPECT_FALSE(output.RestartPlay());
    CPlayItem* item = NewItem();
    output.AddScene(item, 0x200, true);
    output.SetActiveItem(item);
    ASSERT_TRUE(output.RestartPlay());
    EXPECT_TRUE(WaitFor([&] { return (item->GetPlayState() & CPlayItem::kStateRunning) != 0; }));
    fb.SetCancelRequested(true);
    EXPECT_TRUE(output.FinishPlay(5000));
}

// Notes, from its play thread's exit, that the thread ended while the
// buffer was still whole.
class ExitNotingFrameBuffer : public RecordingFrameBuffer
{
public:
    explicit ExitNotingFrameBuffer(std::atomic<int>& exits) : m_exits(exits) {}
    // A back-end whose hooks the play calls ends the play threads first.
    ~ExitNotingFrameBuffer() override { StopPlayThreads(); }
    void OnPlayThreadExit() override
    {
        if (GetOutputSceneManager() != nullptr) {
            m_exits.fetch_add(1);
        }
    }
    void RenderPlayItem(CPlayItem& item, int32_t frame) override
    {
        // Touches the item and the scene manager every frame.
        (void)item.GetPlayState();
        (void)GetOutputSceneManager()->GetPlayMapSize();
        RecordingFrameBuffer::RenderPlayItem(item, frame);
    }

private:
    std::atomic<int>& m_exits;
};

TEST(PlayThreadTest, DeletingAPlayingBufferJoinsItsPlayThreadFirst)
{
    std::atomic<int> exits{0};
    {
        auto fb = std::make_unique<ExitNotingFrameBuffer>(exits);
        CSceneManager& output = *fb->GetOutputSceneManager();
        CPlayItem* item = NewItem();
        output.AddScene(item, 0x6000, false);
        ASSERT_TRUE(output.StartOutput());
        ASSERT_TRUE(WaitFor([&] { return output.GetPlayedFrames() > 2; }));
        fb.reset();
    }
    EXPECT_EQ(exits.load(), 1);
}

} // namespace
