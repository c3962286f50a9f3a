// What the read road, the play and the stop ask of an attached playlist, of
// the sound device and of the outputs: the take status cleared and the
// last-read result given, the focus left alone while a line executes, the
// preview check, a stop handed to a running playlist, read-next's play out
// of the scene on air and its "StopPlayList" end, and the end of a play shown
// at its last frame.

#include "mainframe/MainFrameTestSupport.h"

#include "mainframe/HeadlessCanvasView.h"
#include "mainframe/OutputControlDefaults.h"
#include "mainframe/ReadRequest.h"
#include "mainframe/ports/AudioHardware.h"
#include "mainframe/ports/BrowserFrame.h"
#include "mainframe/ports/PlaylistWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvia::test {
namespace {

// A playlist window that notes what it is told and answers as set.
class NotedPlaylist : public IPlaylistWindow
{
public:
    void ClearTakeStatus(int32_t frameBuffer) override { calls.push_back("clear " + std::to_string(frameBuffer)); }
    void SetLastReadResult(int32_t result) override { calls.push_back("read " + std::to_string(result)); }
    bool IsExecutingLine() const override { return executing; }
    bool HasPreviewFlags() const override
    {
        ++previewAsked;
        return previewing;
    }
    bool IsExecutorRunning() const override { return running; }
    void PostCommand(uint32_t command) override { commands.push_back(command); }
    bool IsStopSignalled() const override
    {
        ++stopAsked;
        return stopSignalled;
    }

    std::vector<std::string> calls;
    std::vector<uint32_t> commands;
    bool executing = false;
    bool previewing = false;
    bool running = false;
    bool stopSignalled = false;
    mutable int previewAsked = 0;
    mutable int stopAsked = 0;
};

class NotedAudio : public IAudioHardware
{
public:
    void Stop() override { ++stops; }
    int stops = 0;
};

// The headless canvas with its focus, frame activation and LIVE mode noted.
class NotedView : public CHeadlessCanvasView
{
public:
    void TakeFocus() override { ++focused; }
    void ActivateFrame() override { ++activated; }
    int focused = 0;
    int activated = 0;
};

// The real outputs' answers, with the play out and the frame shown noted.
class NotedOutputs : public COutputControlDefaults
{
public:
    bool PlayOut(CFrameBuffer& buffer) override
    {
        playedOut.push_back(buffer.GetNumber());
        return false;
    }
    void ShowFrame(CFrameBuffer& buffer) override { shownFrames.push_back(buffer.GetCurrentFrame()); }
    std::vector<int32_t> playedOut;
    std::vector<int32_t> shownFrames;
};

class PlaylistAndOutputPortsTest : public MainFrameTest
{
protected:
    NotedPlaylist playlist;
    NotedView view;
    NotedOutputs outputs;
    ScopedService<IPlaylistWindow> playlistService{&playlist};
    ScopedService<ICanvasView> viewService{&view};
    ScopedService<IOutputControl> outputService{&outputs};
};

// A read clears the playlist's take status of the buffer read into and
// gives the executor the outcome; a play request clears it again.
TEST_F(PlaylistAndOutputPortsTest, ReadsGiveThePlaylistTheirOutcomeAndPlaysClearIt)
{
    SaveNumberedMessage(4);
    CReadRequest read("4", 1);
    EXPECT_EQ(frame->OnFrameBufferRead(&read), 1);
    CReadRequest missing("9", 1);
    EXPECT_EQ(frame->OnFrameBufferRead(&missing), 0);
    CReadRequest play("", 1);
    frame->OnPlay(&play);
    EXPECT_EQ(playlist.calls, (std::vector<std::string>{"clear 1", "read 1", "clear 1", "read 0", "read 0"}));
}

// While the playlist executes a line its reads neither activate the canvas
// frame nor take the focus; otherwise both happen, and a previewing
// playlist has the read checked for its preview output.
TEST_F(PlaylistAndOutputPortsTest, APlaylistLineKeepsTheFocusWhereItIs)
{
    SaveNumberedMessage(5);
    struct Case
    {
        const char* name;
        bool executing;
        bool previewing;
        bool focus;
    };
    const Case cases[] = {
        {"operator's read", false, false, true},
        {"playlist line", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playlist.executing = c.executing;
        playlist.previewing = c.previewing;
        playlist.previewAsked = 0;
        view.focused = 0;
        view.activated = 0;
        ASSERT_EQ(frame->OnReadMessageNumber(5), 1);
        EXPECT_EQ(view.focused > 0, c.focus);
        EXPECT_EQ(view.activated > 0, c.focus);
        EXPECT_EQ(playlist.previewAsked, 1);
    }
}

// A stop with no frame buffer goes to a running playlist as its stop
// command and stops nothing else; without one the sound device stops.
TEST_F(PlaylistAndOutputPortsTest, AStopGoesToARunningPlaylistElseStopsTheSound)
{
    NotedAudio audio;
    ScopedService<IAudioHardware> audioService(&audio);
    playlist.running = true;
    EXPECT_FALSE(frame->StopFrameBuffer(nullptr));
    EXPECT_EQ(playlist.commands, std::vector<uint32_t>{IPlaylistWindow::kCmdStop});
    EXPECT_EQ(audio.stops, 0);
    playlist.running = false;
    EXPECT_FALSE(frame->StopFrameBuffer(nullptr));
    EXPECT_EQ(playlist.commands.size(), 1u);
    EXPECT_EQ(audio.stops, 1);
}

// Read-next in LIVE mode: the first marks the next play; the second plays
// the scene on air out and waits, the playlist's "StopPlayList" ending the
// wait, before it reads the next number.
TEST_F(PlaylistAndOutputPortsTest, LiveReadNextPlaysTheSceneOnAirOutFirst)
{
    SaveNumberedMessage(10);
    SaveNumberedMessage(11);
    view.SetLive(true);
    playlist.stopSignalled = true;
    document->SetMessageNumber(10);
    ASSERT_EQ(frame->ReadNextMessage(0, std::nullopt), 1);
    EXPECT_TRUE(frame->IsNextPlayPending());
    EXPECT_TRUE(outputs.playedOut.empty());
    ASSERT_EQ(frame->ReadNextMessage(0, std::nullopt), 1);
    EXPECT_EQ(outputs.playedOut, std::vector<int32_t>{1});
    EXPECT_GE(playlist.stopAsked, 1);
    EXPECT_EQ(CanvasFile(Fb(1)), QStringLiteral("00000011.orv"));
}

// The end of a play shows its last frame on the output and leaves the
// buffer at its own frame; -1 only shows the frame it is at.
TEST_F(PlaylistAndOutputPortsTest, TheEndOfAPlayShowsItsLastFrame)
{
    Fb(1).SetCurrentFrame(7);
    EXPECT_EQ(Send(CMainFrame::kMsgPlayDone, 1, 42), 0);
    EXPECT_EQ(Send(CMainFrame::kMsgPlayDone, 0, -1), 0);
    EXPECT_EQ(outputs.shownFrames, (std::vector<int32_t>{42, 7}));
    EXPECT_EQ(Fb(1).GetCurrentFrame(), 7);
    EXPECT_EQ(Send(CMainFrame::kMsgPlayDone, 6, 0), 1);
}

// An open browser brings its fonts in line after every read, with all its
// styles, while "FONTBROWSERSYNC" is on.
class NotedBrowser : public IBrowserFrame
{
public:
    void SyncStylesToCanvas(bool all) override { syncs.push_back(all); }
    std::vector<bool> syncs;
};

TEST_F(PlaylistAndOutputPortsTest, TheFontBrowserFollowsEachReadWhileItsSyncIsOn)
{
    SaveNumberedMessage(6);
    NotedBrowser browser;
    ScopedService<IBrowserFrame> browserService(&browser);
    ASSERT_EQ(frame->OnReadMessageNumber(6), 1);
    EXPECT_TRUE(browser.syncs.empty());
    frame->Preferences().Set(PrefInt::FontBrowserSync, 1);
    ASSERT_EQ(frame->OnReadMessageNumber(6), 1);
    EXPECT_EQ(browser.syncs, std::vector<bool>{true});
}

// The keypad while the canvas view lacks the focus: Enter (the keypad's, an
// extended key) reads the document's current number, the main Enter does
// not; the keypad's digits activate the canvas frame unless numeric keypad
// entry is on.
TEST_F(PlaylistAndOutputPortsTest, KeypadEnterReadsTheCurrentNumberAndDigitsActivateTheCanvas)
{
    SaveNumberedMessage(8);
    document->SetMessageNumber(8);
    EXPECT_FALSE(frame->PreTranslateKeyDown(CMainFrame::kKeyReturn, false));
    EXPECT_NE(CanvasFile(Fb(1)), QStringLiteral("00000008.orv"));
    EXPECT_TRUE(frame->PreTranslateKeyDown(CMainFrame::kKeyReturn, true));
    EXPECT_EQ(CanvasFile(Fb(1)), QStringLiteral("00000008.orv"));
    EXPECT_EQ(document->GetMessageNumber(), 9);

    const int32_t keys[] = {CMainFrame::kKeyNumpad0, CMainFrame::kKeyNumpad9, CMainFrame::kKeySubtract,
                            CMainFrame::kKeyDecimal};
    for (int32_t key : keys) {
        SCOPED_TRACE(key);
        view.activated = 0;
        frame->Preferences().Set(PrefInt::NumberPadEntry, 0);
        frame->PreTranslateKeyDown(key, false);
        EXPECT_EQ(view.activated, 1);
        frame->Preferences().Set(PrefInt::NumberPadEntry, 1);
        frame->PreTranslateKeyDown(key, false);
        EXPECT_EQ(view.activated, 1);
    }
    view.activated = 0;
    frame->Preferences().Set(PrefInt::NumberPadEntry, 0);
    frame->PreTranslateKeyDown('7', false);
    EXPECT_EQ(view.activated, 0);
}

} // namespace
} // namespace orvia::test
