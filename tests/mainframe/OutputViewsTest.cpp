// The main frame's output views: a change of what a frame buffer holds goes
// to the buffer's row of the main window's view, handed over as WM_USER+587
// (buffer number, kind) from a thread that is not the user-interface
// thread (the test's thread is that thread), and looked up by number when
// it arrives. An output the canvas document erases shows as cleared.

#include "mainframe/MainFrameTestSupport.h"

#include "document/DocumentCommands.h"
#include "document/ports/OutputChannelControl.h"
#include "mainframe/MainFrameOutputStatus.h"
#include "mainframe/ports/FrameBufferStatusView.h"

#include "scene/primitive/ClipData.h"

#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

namespace orvia::test {
namespace {

class NotedOutputView : public IFrameBufferStatusView
{
public:
    bool SetStatus(CFrameBuffer& buffer, int32_t kind) override
    {
        changes.emplace_back(buffer.GetNumber(), kind);
        return answer;
    }
    std::vector<std::pair<int32_t, int32_t>> changes;
    bool answer = true;
};

using OutputViewsTest = MainFrameTest;

TEST_F(OutputViewsTest, AChangeOffTheInterfaceThreadArrivesAsAPostedMessage)
{
    NotedOutputView view;
    ScopedService<IFrameBufferStatusView> viewService(&view);
    // A play thread's changes are posted ...
    bool posted[2] = {false, false};
    std::thread player([&] {
        posted[0] = frame->PostFBViewUpdate(&Fb(2), CMainFrame::kFBViewOutput);
        posted[1] = frame->PostFBViewUpdate(&Fb(1), CMainFrame::kFBViewCleared);
    });
    player.join();
    EXPECT_TRUE(posted[0]);
    EXPECT_TRUE(posted[1]);
    EXPECT_TRUE(view.changes.empty()) << "not before the messages are delivered";
    EXPECT_TRUE(WaitPumping([&] { return view.changes.size() == 2; }, 5000));
    ASSERT_EQ(view.changes.size(), 2u);
    EXPECT_EQ(view.changes[0], std::make_pair(2, CMainFrame::kFBViewOutput));
    EXPECT_EQ(view.changes[1], std::make_pair(1, CMainFrame::kFBViewCleared));
    // ... one on the user-interface thread is shown at once.
    EXPECT_TRUE(frame->PostFBViewUpdate(&Fb(1), CMainFrame::kFBViewCanvas));
    ASSERT_EQ(view.changes.size(), 3u);
    EXPECT_EQ(view.changes[2], std::make_pair(1, CMainFrame::kFBViewCanvas));
}

TEST_F(OutputViewsTest, NothingIsShownWithoutTheViewABufferOrARow)
{
    EXPECT_FALSE(frame->PostFBViewUpdate(&Fb(1), CMainFrame::kFBViewOutput)) << "no view";
    NotedOutputView view;
    ScopedService<IFrameBufferStatusView> viewService(&view);
    EXPECT_FALSE(frame->PostFBViewUpdate(nullptr, CMainFrame::kFBViewOutput)) << "no buffer";
    EXPECT_EQ(Send(msg::UWM_FRAMEBUFFER_VIEW_UPDATE, 7, CMainFrame::kFBViewOutput), 0) << "no buffer 7";
    EXPECT_TRUE(view.changes.empty());
    EXPECT_EQ(Send(msg::UWM_FRAMEBUFFER_VIEW_UPDATE, 0, CMainFrame::kFBViewCanvas), 1);
    view.answer = false;
    EXPECT_EQ(Send(msg::UWM_FRAMEBUFFER_VIEW_UPDATE, 0, CMainFrame::kFBViewCanvas), 0) << "the view had no row";
    EXPECT_EQ(view.changes.size(), 2u);
}

// The channels as the document's erase asks for them: FB1 is a hardware
// output; erases are noted.
class ErasedChannels : public IOutputChannelControl
{
public:
    int32_t GetLastNumber() const override { return 2; }
    bool Exists(int32_t number) const override { return number >= 0 && number <= 2; }
    bool IsLiveOutput(int32_t number) const override { return number == 1; }
    bool IsHardwareOutput(int32_t number) const override { return number == 1; }
    int32_t CountHardwareOutputs() const override { return 1; }
    int32_t GetInUse(int32_t) const override { return 0; }
    int32_t GetRole(int32_t) const override { return 0; }
    int32_t GetOutputGroup(int32_t) const override { return 0; }
    bool IsBusy(int32_t, int32_t) const override { return false; }
    bool SelectFrameBuffer(int32_t, int32_t, int32_t) override { return true; }
    void Erase(int32_t number, int32_t, int32_t) override { erased.push_back(number); }
    void EraseAllOutputs() override { erased.push_back(-1); }
    bool SwapContents(int32_t, int32_t) override { return false; }
    std::vector<int32_t> erased;
};

TEST_F(OutputViewsTest, AnOutputTheDocumentErasesShowsAsClearedInItsRow)
{
    NotedOutputView view;
    ScopedService<IFrameBufferStatusView> viewService(&view);
    ErasedChannels channels;
    ScopedService<IOutputChannelControl> channelService(&channels);
    CMainFrameOutputStatus status(*frame);
    ScopedService<IOutputEraseStatus> statusService(&status);

    // The looping clip the board's player runs is off it after the erase.
    CClipData looping;
    looping.SetDeviceName(CClipData::kBoardPlayerDevice);
    looping.SetClipName("Open.avi");
    looping.SetLoop(true);
    frame->IsSameLoopingClip(&looping, 0, true);
    ASSERT_TRUE(frame->IsSameLoopingClip(&looping, 0, false));

    ASSERT_TRUE(document->OnCommand(cmd::ID_ERASE_ACTIVE_OUTPUT));
    EXPECT_EQ(channels.erased, std::vector<int32_t>{1});
    ASSERT_EQ(view.changes.size(), 1u);
    EXPECT_EQ(view.changes[0], std::make_pair(1, CMainFrame::kFBViewCleared));
    EXPECT_FALSE(frame->IsSameLoopingClip(&looping, 0, false));
    // Erasing every output (the editor's Erase with "Frame Buffers") shows
    // every buffer's row cleared, the output's among them.
    ASSERT_TRUE(document->OnCommand(cmd::ID_ERASE_ALL_OUTPUTS));
    EXPECT_EQ(channels.erased, (std::vector<int32_t>{1, -1}));
    ASSERT_GT(view.changes.size(), 1u);
    bool outputCleared = false;
    for (size_t i = 1; i < view.changes.size(); ++i) {
        EXPECT_EQ(view.changes[i].second, CMainFrame::kFBViewCleared);
        outputCleared = outputCleared || view.changes[i].first == 1;
    }
    EXPECT_TRUE(outputCleared);
}

} // namespace
} // namespace orvia::test
