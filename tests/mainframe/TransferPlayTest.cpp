// Transfer, play and stop on the frame buffers, and the remote read,
// update, redraw and transfer with its timing lines and replies.

#include "mainframe/MainFrameTestSupport.h"

#include "mainframe/HeadlessCanvasView.h"
#include "mainframe/ports/CanvasView.h"
#include "mainframe/ports/ControlPanel.h"
#include "scene/ports/TransformEvents.h"
#include "support/scene/SceneTestSupport.h"

#include "mainframe/ReadRequest.h"
#include "mainframe/ReadUpdateRequest.h"
#include "output/ports/OutputCutEffect.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "platform/threads/ThreadEvent.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

class TransferPlayTest : public MainFrameTest
{
protected:
    void SetUp() override
    {
        MainFrameTest::SetUp();
        remote = std::make_unique<NotedRemote>(messageFolder);
        remoteService = std::make_unique<ScopedService<IRemoteControl>>(remote.get());
    }
    void TearDown() override
    {
        remoteService.reset();
        MainFrameTest::TearDown();
    }

    std::unique_ptr<CVLReadUpdateRequest> Update(const QString& name, int32_t frameBuffer)
    {
        auto request = std::make_unique<CVLReadUpdateRequest>();
        request->name = name;
        request->frameBuffer = frameBuffer;
        request->replyWanted = true;
        request->replyCommand = 'V';
        request->replyPort = 2;
        return request;
    }

    std::unique_ptr<NotedRemote> remote;
    std::unique_ptr<ScopedService<IRemoteControl>> remoteService;
};

TEST_F(TransferPlayTest, TransferWithoutTheTransferWordChangesNothing)
{
    SaveNumberedMessage(1);
    ASSERT_EQ(frame->OnReadMessageNumber(1), 1);
    EXPECT_EQ(Send(msg::UWM_TRANSFER, 0, 0), 1);
    EXPECT_EQ(CanvasFile(Fb(1)), QStringLiteral("00000001.orv"));
    EXPECT_TRUE(OutputFile(Fb(1)).isEmpty());
    EXPECT_EQ(Send(msg::UWM_TRANSFER, 0, 1), 1);
    EXPECT_EQ(OutputFile(Fb(1)), QStringLiteral("00000001.orv"));
    EXPECT_FALSE(frame->IsRemoteBusy());
}

TEST_F(TransferPlayTest, PlayOnAMissingFrameBufferIsRefusedAndReleasesTheSender)
{
    LogCapture log;
    auto done = std::make_shared<ThreadEvent>();
    // The canvas message holds a play state from before; the refusal clears both its words.
    Fb(1).AddSceneToPlayMap(true, 0, true);
    CPlayItem* canvasItem = Fb(1).GetCanvasSceneManager()->GetCurrentItem();
    ASSERT_NE(canvasItem, nullptr);
    canvasItem->SetPlayState(CPlayItem::kStateRunning | 0x2000u, true);
    canvasItem->SetPlayState(CPlayItem::kStateStopping | 0x4000u, false);
    CReadRequest request("", 6);
    request.completion = done;
    EXPECT_EQ(Send(msg::UWM_PLAY, 0, 0, std::make_unique<CReadRequest>(request)), 0);
    EXPECT_TRUE(done->IsSet());
    EXPECT_EQ(log.Count("Automation", "PLAY ABORTED; FB not present or set for preview"), 1u);
    EXPECT_EQ(canvasItem->GetPlayState(), 0u);
    EXPECT_EQ(canvasItem->GetPendingState(), 0u);
}

TEST_F(TransferPlayTest, SqueezebackEffectNumbersTouchNoFrameBuffer)
{
    SaveNumberedMessage(2);
    ASSERT_EQ(frame->OnReadMessageNumber(2), 1);
    CReadRequest request("", 15);
    EXPECT_EQ(frame->OnPlay(&request), 0);
    EXPECT_EQ(CanvasFile(Fb(1)), QStringLiteral("00000002.orv"));
    EXPECT_TRUE(OutputFile(Fb(1)).isEmpty());
}

// The transform-event manager of each new scene notes its updates.
class UpdateNotingTransformEvents : public ListTransformEvents
{
public:
    explicit UpdateNotingTransformEvents(std::vector<bool>& updates) : m_updates(updates) {}
    void Update(bool reentry) override { m_updates.push_back(reentry); }

private:
    std::vector<bool>& m_updates;
};

class UpdateNotingTransformFactory : public ITransformEventsFactory
{
public:
    std::unique_ptr<ITransformEvents> Create(CSceneGraph&) override
    {
        return std::make_unique<UpdateNotingTransformEvents>(updates);
    }
    std::vector<bool> updates;
};

// The view notes how many transform-event updates the scene had when the take starts.
class TakeNotingCanvasView : public CHeadlessCanvasView
{
public:
    explicit TakeNotingCanvasView(const std::vector<bool>& updates) : m_updates(updates) {}
    void TransferSceneToOutput() override
    {
        updatesAtTake.push_back(m_updates.size());
        CHeadlessCanvasView::TransferSceneToOutput();
    }
    std::vector<std::size_t> updatesAtTake;

private:
    const std::vector<bool>& m_updates;
};

// A remote transfer runs the scene's transform-event update (without its
// re-entry flag) before the take: a transformation activated by the read
// takes effect on air.
TEST_F(TransferPlayTest, ATransferUpdatesTheScenesTransformEventsBeforeTheTake)
{
    SaveNumberedMessage(4);
    Fb(1).GetCanvasSceneManager()->DeleteItems(false, nullptr);
    UpdateNotingTransformFactory factory;
    ScopedService<ITransformEventsFactory> factoryService(&factory);
    ASSERT_EQ(frame->OnReadMessageNumber(4), 1);
    TakeNotingCanvasView view(factory.updates);
    ScopedService<ICanvasView> viewService(&view);
    const std::size_t before = factory.updates.size();
    EXPECT_EQ(Send(msg::UWM_TRANSFER, 0, 1), 1);
    ASSERT_EQ(view.updatesAtTake.size(), 1u);
    EXPECT_EQ(view.updatesAtTake[0], before + 1);
    EXPECT_FALSE(factory.updates[before]);
}

// A cut effect of the effects subsystem, known by its type name.
class NamedCutEffect : public IOutputCutEffect
{
public:
    explicit NamedCutEffect(const char* name) : m_name(QString::fromLatin1(name)) {}
    int32_t GetLength() const override { return 15; }
    void Render(int32_t, int32_t, bool) override {}
    QString GetName() const override { return m_name; }

private:
    QString m_name;
};

// The transfer's log line names the buffer's cut effects: those it draws by
// their type, else the default effects its settings name, else "None".
TEST_F(TransferPlayTest, TheTransferLineNamesTheBuffersCutEffects)
{
    NamedCutEffect wipe("Wipe");
    NamedCutEffect hinge("Hinge");
    NamedCutEffect unnamed("");
    struct Case
    {
        const char* defaultIn;
        const char* defaultOut;
        IOutputCutEffect* in;
        IOutputCutEffect* out;
        const char* names;
    };
    const Case cases[] = {
        {"None", "None", nullptr, nullptr, "(None\\None)"},
        {"Dissolve", "Push", nullptr, nullptr, "(Dissolve\\Push)"},
        {"Dissolve", "None", &wipe, &hinge, "(Wipe\\Hinge)"},
        {"Dissolve", "None", &unnamed, &unnamed, "(Dissolve\\None)"},
    };
    SaveNumberedMessage(5);
    auto& output = static_cast<PlayingOutput&>(Fb(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        ASSERT_EQ(frame->OnReadMessageNumber(5), 1);
        output.SetDefaultEffectIn(QString::fromLatin1(c.defaultIn));
        output.SetDefaultEffectOut(QString::fromLatin1(c.defaultOut));
        output.effectIn = c.in;
        output.effectOut = c.out;
        LogCapture log;
        EXPECT_EQ(Send(msg::UWM_TRANSFER, 0, 1), 1);
        output.effectIn = nullptr;
        output.effectOut = nullptr;
        EXPECT_EQ(log.Count("Automation", std::string("FB1 Transfer: 00000005.orv ") + c.names), 1u);
    }
}

// A canvas view whose update handler serves "Edit scene on output" only.
class EditOnOutputView : public CHeadlessCanvasView
{
public:
    std::optional<bool> UpdateCommand(uint32_t command) const override
    {
        if (command == kEditOnOutput)
            return editable;
        return std::nullopt;
    }
    static constexpr uint32_t kEditOnOutput = 40052;
    bool editable = true;
};

// An attached control panel, as far as the output commands ask for it.
class AttachedPanel : public IControlPanel
{
public:
    bool GetReadingMark() const override { return false; }
    void SetReadingMark(bool) override {}
    bool RunSqueezebackEffect(int32_t) override { return false; }
    void CanvasPlayStarted() override {}
    void SetModeFlag(bool) override {}
};

// The output commands on an output: the document's handler (the swap of
// output channels), then the canvas view's (edit on output); one neither
// serves is disabled. On a buffer that is no output they follow the control
// panel.
TEST_F(TransferPlayTest, OutputCommandsFollowTheirHandlersOnAnOutputAndThePanelElsewhere)
{
    constexpr uint32_t kCapture = 33176;
    constexpr uint32_t kEdit = 40052;
    constexpr uint32_t kSend = 40053;
    constexpr uint32_t kSwapChannels = 40054;
    EditOnOutputView view;
    ScopedService<ICanvasView> viewService(&view);
    ASSERT_EQ(buffers->current, 1);
    EXPECT_TRUE(frame->OnUpdateOutputCommand(kSwapChannels)) << "the document: three buffers";
    EXPECT_TRUE(frame->OnUpdateOutputCommand(kEdit));
    view.editable = false;
    EXPECT_FALSE(frame->OnUpdateOutputCommand(kEdit));
    EXPECT_FALSE(frame->OnUpdateOutputCommand(kSend)) << "no handler";
    EXPECT_FALSE(frame->OnUpdateOutputCommand(kCapture));

    buffers->current = 2;
    for (uint32_t command : {kCapture, kEdit, kSend, kSwapChannels})
        EXPECT_FALSE(frame->OnUpdateOutputCommand(command)) << command;
    AttachedPanel panel;
    ScopedService<IControlPanel> panelService(&panel);
    for (uint32_t command : {kCapture, kEdit, kSend, kSwapChannels})
        EXPECT_TRUE(frame->OnUpdateOutputCommand(command)) << command;
    buffers->current = 1;
}

TEST_F(TransferPlayTest, PlayOfTheFrameBufferTakesItsCanvasToAir)
{
    SaveNumberedMessage(3);
    ASSERT_EQ(frame->OnReadMessageNumber(3), 1);
    auto done = std::make_shared<ThreadEvent>();
    CReadRequest request("", 1);
    request.completion = done;
    EXPECT_EQ(Send(msg::UWM_PLAY, 0, 0, std::make_unique<CReadRequest>(request)), 1);
    EXPECT_TRUE(done->IsSet());
    EXPECT_EQ(OutputFile(Fb(1)), QStringLiteral("00000003.orv"));
}

TEST_F(TransferPlayTest, PlayOnAnOfflineOutputStartsNothing)
{
    // FB2 has the base back-end: an output that shows nothing.
    auto done = std::make_shared<ThreadEvent>();
    CReadRequest request("", 2);
    request.completion = done;
    EXPECT_EQ(frame->OnPlay(&request), 0);
    EXPECT_TRUE(done->IsSet());
}

TEST_F(TransferPlayTest, StopsAreIgnoredAndRecordedWhenEvent24IsIgnored)
{
    store->WriteProfileInt(QStringLiteral("Settings"), QStringLiteral("IgnoreEvent24"), 1);
    frame->SerializePreferences(true);
    LogCapture log;
    EXPECT_EQ(Send(msg::UWM_STOP_FRAMEBUFFER, 1, 2), 1);
    frame->OnCommand(cmd::ID_STOP);
    EXPECT_EQ(log.Count("Main", "Ignoring StopFrameBuffer(1). Orvia Event 24 will not be sent"), 2u);
}

TEST_F(TransferPlayTest, SelectAndQueryAnswerForMissingBuffers)
{
    EXPECT_EQ(Send(msg::UWM_SELECT_FRAMEBUFFER, 5, 0), 0);
    EXPECT_EQ(Send(msg::UWM_SELECT_FRAMEBUFFER, 1, 0), 0);
    EXPECT_EQ(Send(msg::UWM_QUERY_LIVE, 0, 0), 0);
    EXPECT_EQ(Send(msg::UWM_PLAY_ENDED, 7, -1), 1);
    EXPECT_EQ(Send(msg::UWM_PLAY_ENDED, 1, -1), 0);
}

TEST_F(TransferPlayTest, RemoteReadUpdateTimesItsStepsAndReplies)
{
    SaveNumberedMessage(50);
    Fb(1).GetCanvasSceneManager()->DeleteItems(false, nullptr);
    LogCapture log;
    EXPECT_EQ(Send(msg::UWM_REMOTE_READ_UPDATE, 0, 0, Update(QStringLiteral("50"), 1)), 1);
    EXPECT_EQ(OutputFile(Fb(1)), QStringLiteral("00000050.orv"));
    for (const char* step : {"Read", "Update", "Redraw", "Transfer"})
        EXPECT_EQ(log.Count("Automation", std::string("V\\5 ") + step + " completed in "), 1u) << step;
    ASSERT_EQ(remote->replies.size(), 1u);
    EXPECT_EQ(remote->replies[0].code, 0);
    EXPECT_EQ(remote->replies[0].command, 'V');
    EXPECT_EQ(remote->replies[0].port, 2);

    EXPECT_EQ(Send(msg::UWM_REMOTE_READ_UPDATE, 0, 0, Update(QStringLiteral("51"), 1)), 0);
    ASSERT_EQ(remote->replies.size(), 2u);
    EXPECT_EQ(remote->replies[1].code, CMainFrame::kReplyReadFailed);

    window.modal = true;
    EXPECT_EQ(Send(msg::UWM_REMOTE_READ_UPDATE, 0, 0, Update(QStringLiteral("50"), 1)), 0);
    ASSERT_EQ(remote->replies.size(), 3u);
    EXPECT_EQ(remote->replies[2].code, CMainFrame::kReplyModalPrompt);
}

} // namespace
} // namespace orvia::test
