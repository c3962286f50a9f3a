// The remote commands that change what a message shows or how the outputs
// run, each from a connection's thread through the main frame: the effect
// record of the V effect commands, the swap key, the remote "Render scene
// to output" and the U command's update of an object on air.

#include "mainframe/RemoteCommandsFixture.h"

#include "document/ports/OutputChannelControl.h"
#include "document/ports/PluginCommands.h"
#include "mainframe/ports/MainFramePlugins.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "support/LogCapture.h"
#include "text/engine2d/EngineTypes.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"
#include "text/engine2d/elements/MyDisplayData.h"
#include "text/engine2d/elements/MyElementOL.h"
#include "text/window/Window2D.h"

#include <gtest/gtest.h>

namespace orvia::test {
namespace {

// Outputs 1 and 2 of one group; notes the swaps asked for.
class NotedChannels : public IOutputChannelControl
{
public:
    int32_t GetLastNumber() const override { return 2; }
    bool Exists(int32_t number) const override { return number >= 0 && number <= 2; }
    bool IsLiveOutput(int32_t number) const override { return number > 0; }
    bool IsHardwareOutput(int32_t number) const override { return number > 0; }
    int32_t CountHardwareOutputs() const override { return 2; }
    int32_t GetInUse(int32_t) const override { return 0; }
    int32_t GetRole(int32_t) const override { return 1; }
    int32_t GetOutputGroup(int32_t) const override { return 16; }
    bool IsBusy(int32_t, int32_t) const override { return false; }
    bool SelectFrameBuffer(int32_t, int32_t, int32_t) override { return true; }
    void Erase(int32_t, int32_t, int32_t) override {}
    void EraseAllOutputs() override {}
    bool SwapContents(int32_t first, int32_t second) override
    {
        swaps.emplace_back(first, second);
        return true;
    }
    std::vector<std::pair<int32_t, int32_t>> swaps;
};

class RemoteUpdatesTest : public RemoteCommandsTest
{
protected:
    // Message 42 (a title and a score) read into the canvas of FB1.
    void ReadScore()
    {
        CWindow2D::RegisterKinds();
        if (!Fb(1).GetCanvasSceneManager()->GetCurrentItem())
            Fb(1).AddSceneToPlayMap(true, 0, true);
        AddTextWindow(*Fb(1).GetScene(), "Title", "Title");
        AddTextWindow(*Fb(1).GetScene(), "Score", "0 : 0");
        SaveNumberedMessage(42);
        Fb(1).GetCanvasSceneManager()->DeleteItems(false, nullptr);
        frame->Preferences().Set(PrefInt::AutoPlayOnRead, 1);
        ASSERT_EQ(Feed("Y\\42\xF8\\\\\r"), "*\r\n");
    }
    std::vector<std::string> CanvasTexts()
    {
        CPlayItem* item = Fb(1).GetCanvasSceneManager()->GetCurrentItem();
        return TextWindowTexts(item ? item->GetScene() : nullptr);
    }
};

// V 1, V 2 and V 7 E hand their effect record to the main frame, which takes
// it (the effect kinds have no meaning here) and the command answers its V
// reply; a malformed record never reaches it.
TEST_F(RemoteUpdatesTest, EffectCommandsHandTheirRecordToTheMainFrame)
{
    struct Case
    {
        const char* command;
        std::string reply;
        const char* logged;
    };
    const Case cases[] = {
        {"V\\1\\A\\5\\1\\2\\7\\8\\9\\\\\r", "*\r\n" + WithChecksum("*V\\01\\\\"),
         "Effect record for FB1: kind 1, first value 5, flag 1, mode 4"},
        {"V\\2\\U\\7\\\\\r", "*\r\n" + WithChecksum("*V\\02\\\\"), "Effect record for FB2: kind 0, first value 7"},
        {"V\\7\\E\\2\\T\\3\\0\\3\\1\\2\\3\\4\\5\\\\\r", "*\r\n" + WithChecksum("*V\\7\\\\"),
         "Effect record for FB2: kind 7, first value 3, flag 0, mode 6"},
        {"V\\1\\Q\\5\\\\\r", "00004191\r\n", nullptr},
        {"V\\1\\A\\5\\1\\4\\0\\0\\0\\\\\r", "00004191\r\n", nullptr},
        {"V\\7\\E\\3\\A\\5\\\\\r", "000041c5\r\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        LogCapture log;
        EXPECT_EQ(Feed(c.command), c.reply);
        const size_t expected = c.logged ? 1u : 0u;
        EXPECT_EQ(log.Count("VLStatus", c.logged ? c.logged : "Effect record"), expected);
    }
}

// The plug-ins as the insert records of V 8 reach them.
class InsertPlugins : public IMainFramePlugins
{
public:
    HRESULT FireDBLink(int32_t, int32_t) override { return E_FAIL; }
    int32_t ReadPluginMessage(const QString&, const QString&) override { return kNoPluginForMessage; }
    void FireVLAdpInsert(const InsertRecord& record) override { records.push_back(record); }
    std::vector<InsertRecord> records;
};

// Frame buffers whose device takes every value.
class AcceptingFrameBuffers : public CanvasRemoteFrameBuffers
{
public:
    using CanvasRemoteFrameBuffers::CanvasRemoteFrameBuffers;
    int32_t PrepareDeviceValues(RemoteDeviceValues&) override { return 0; }
};

// V 8's device values reach every plug-in as one insert record: the frame
// buffer, the count, the four numbers, the number of values and the values,
// the rest of its 262 words 0.
TEST_F(RemoteUpdatesTest, DeviceValuesReachThePluginsAsAnInsertRecord)
{
    AcceptingFrameBuffers accepting(*buffers);
    ScopedService<IRemoteFrameBuffers> devices(&accepting);
    InsertPlugins plugins;
    ScopedService<IMainFramePlugins> service(&plugins);
    EXPECT_EQ(Feed("V\\8\\2\\3\\1\\2\\3\\4\\10\\20\\30\\\\\r"), "*\r\n" + WithChecksum("*V\\8\\\\"));
    EXPECT_EQ(Feed("V\\8\\1\\0\\\\\r"), "*\r\n" + WithChecksum("*V\\8\\\\"));
    ASSERT_EQ(plugins.records.size(), 2u);
    IMainFramePlugins::InsertRecord full{};
    const int32_t head[] = {2, 3, 1, 2, 3, 4, 3, 10, 20, 30};
    std::copy(std::begin(head), std::end(head), full.begin());
    EXPECT_EQ(plugins.records[0], full);
    IMainFramePlugins::InsertRecord empty{};
    empty[0] = 1;
    EXPECT_EQ(plugins.records[1], empty);
}

// The swap key runs the document's "Swap output": the current output and the
// other one of its group exchange what they show.
TEST_F(RemoteUpdatesTest, SwapKeySwapsTheCurrentOutputWithItsPartner)
{
    NotedChannels channels;
    ScopedService<IOutputChannelControl> channelService(&channels);
    EXPECT_EQ(Feed("Y\\\xF9\\\\\r"), "*\r\n");
    EXPECT_EQ(channels.swaps, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
    EXPECT_FALSE(frame->KeysFromRemote());
}

// The plug-ins as the swap key's take meets them: offered the take itself,
// taking it when told to; an offer by command id is noted.
class SwapTakingPlugins : public IPluginCommands
{
public:
    bool OfferCommand(uint32_t command, QString*) override
    {
        byId.push_back(command);
        return false;
    }
    bool OfferSwapOutput(QString* name) override
    {
        ++offered;
        *name = QStringLiteral("Zarn Swap");
        return take;
    }
    bool take = false;
    int offered = 0;
    std::vector<uint32_t> byId;
};

// A plug-in that takes the swap key's take ends it there and the outputs
// keep what they show; one that declines leaves the swap to the document.
TEST_F(RemoteUpdatesTest, APluginThatTakesTheSwapKeyEndsIt)
{
    NotedChannels channels;
    ScopedService<IOutputChannelControl> channelService(&channels);
    SwapTakingPlugins plugins;
    ScopedService<IPluginCommands> pluginService(&plugins);
    LogCapture log;
    plugins.take = true;
    EXPECT_EQ(Feed("Y\\\xF9\\\\\r"), "*\r\n");
    EXPECT_TRUE(channels.swaps.empty());
    EXPECT_EQ(log.Count("Main", "Command \"Zarn Swap\" handled by plugin"), 1u);
    plugins.take = false;
    EXPECT_EQ(Feed("Y\\\xF9\\\\\r"), "*\r\n");
    EXPECT_EQ(channels.swaps, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}}));
    EXPECT_EQ(plugins.offered, 2);
    EXPECT_TRUE(plugins.byId.empty()) << "the take is offered as itself, not as a command id";
}

// The recall keypad's air key switches LIVE mode (UWM_REMOTE_RENDER_TO_OUTPUT): it answers the LIVE mode from
// before and the posted "Render scene to output" switches it.
TEST_F(RemoteUpdatesTest, RenderToOutputAnswersTheLiveModeAndSwitchesIt)
{
    const auto sendAir = [&] {
        intptr_t answer = -1;
        std::atomic<bool> done{false};
        std::thread connectionThread([&] {
            answer = frame->ToggleLiveRendering();
            done = true;
        });
        WaitPumping([&] { return done.load(); }, 20000);
        connectionThread.join();
        PumpMessages();
        return answer;
    };
    EXPECT_EQ(sendAir(), 0);
    EXPECT_EQ(frame->OnQueryLive(), 1);
    EXPECT_EQ(sendAir(), 1);
    EXPECT_EQ(frame->OnQueryLive(), 0);
    // Without a canvas: 0 and nothing posted.
    documentService.reset();
    EXPECT_EQ(sendAir(), 0);
    documentService = std::make_unique<ScopedService<CTimelineDoc>>(document.get());
    EXPECT_EQ(frame->OnQueryLive(), 0);
}

// U with "*" (the current scene) or "@name" (a play item by file name or
// name) replaces the text of the field it numbers (0 and 1 the first);
// fields that are not there or of another kind are refused and change
// nothing.
TEST_F(RemoteUpdatesTest, TextUpdateReplacesTheNumberedFieldsText)
{
    ReadScore();
    struct Case
    {
        const char* command;
        const char* reply;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"U\\*\\2\\2 : 1\\\\\r", "*\r\n", {"Title", "2 : 1"}},
        {"U\\@42\\1\\Final {a\\\\b}\\\\\r", "*\r\n", {"Final {a\\\\b}", "2 : 1"}},
        {"U\\\\0\\Half time\\\\\r", "*\r\n", {"Half time", "2 : 1"}},
        {"U\\*\\3\\Nobody\\\\\r", "000041d4\r\n", {"Half time", "2 : 1"}},
        {"U\\@missing.orv\\1\\Nobody\\\\\r", "000041d4\r\n", {"Half time", "2 : 1"}},
        // Nothing is on air: there is no active item.
        {"U\\@\\1\\Nobody\\\\\r", "000041d4\r\n", {"Half time", "2 : 1"}},
        {"U\\*\\2B\\picture.png\\\\\r", "000041d4\r\n", {"Half time", "2 : 1"}},
        {"U\\*\\2T\\Nobody\\\\\r", "000041d4\r\n", {"Half time", "2 : 1"}},
        {"U\\*\\2M\\clip.mov\\\\\r", "000041d4\r\n", {"Half time", "2 : 1"}},
        {"U\\*\\2X\\Nobody\\\\\r", "0000412e\r\n", {"Half time", "2 : 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(Feed(c.command), c.reply);
        EXPECT_EQ(CanvasTexts(), c.texts);
    }
}

// "@" names the item on air: its fields are there to be updated.
TEST_F(RemoteUpdatesTest, TextUpdateFindsTheMessageOnAir)
{
    ReadScore();
    ASSERT_EQ(Feed("Y\\\xD5\xF9\\\\\r"), "*\r\n");
    ASSERT_EQ(OutputFile(Fb(1)), QStringLiteral("00000042.orv"));
    EXPECT_EQ(Feed("U\\@\\2\\2 : 1\\\\\r"), "*\r\n");
    EXPECT_EQ(Feed("U\\@\\3\\2 : 1\\\\\r"), "000041d4\r\n");
}

// U with "N" hands an update record to the field's object: the text
// replaces (R) the window's text or is added to it (A, at the text's start,
// where the window's caret starts); a file it names must be a plain file.
TEST_F(RemoteUpdatesTest, UpdateRecordAppendsOrReplacesTheFieldsText)
{
    ReadScore();
    EXPECT_EQ(Feed("U\\*\\2N\\3 : 1\\-1\\R\\D\\\\\r"), "*\r\n");
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Title", "3 : 1"}));
    EXPECT_EQ(Feed("U\\*\\2N\\Final \\0\\A\\D\\\\\r"), "*\r\n");
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Title", "Final 3 : 1"}));
    EXPECT_EQ(Feed("U\\*\\2N\\/dev/zero\\-1\\R\\F\\\\\r"), "000080070057\r\n");
    EXPECT_EQ(CanvasTexts(), (std::vector<std::string>{"Title", "Final 3 : 1"}));
}

} // namespace
} // namespace orvia::test
