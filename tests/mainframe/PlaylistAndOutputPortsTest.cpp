// What the read road, the play and the stop ask of an attached playlist, of
// the sound device and of the outputs: the take status cleared and the
// last-read result given, the focus left alone while a line executes, the
// preview check, a stop handed to a running playlist, read-next's play out
// of the scene on air and its "StopPlayList" end, and the end of a play shown
// at its last frame.

#include "mainframe/MainFrameTestSupport.h"

#include "document/CanvasHints.h"
#include "document/ports/CurrentStyle.h"
#include "document/ports/DocumentView.h"
#include "document/ports/StyleEditor.h"

#include "mainframe/HeadlessCanvasView.h"
#include "mainframe/OutputControlDefaults.h"
#include "mainframe/ReadRequest.h"
#include "mainframe/ports/AudioHardware.h"
#include "mainframe/ReadUpdateRequest.h"
#include "mainframe/ports/BrowserFrame.h"
#include "mainframe/ports/ControlPanel.h"
#include "mainframe/ports/EditingViews.h"
#include "render/TextureManager.h"
#include "scene/graph/SceneGraph.h"
#include "text/engine2d/effectparams/EFFPAR.h"
#include "text/engine2d/glyphs/BitmapFontRecord.h"
#include "scene/ports/TransitionRules.h"
#include "support/LogCapture.h"
#include "mainframe/ports/PlaylistWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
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
    bool HasControlWindow() const override { return false; }
    void ResolveCachedGpis() override {}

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
    EXPECT_EQ(playlist.commands, std::vector<uint32_t>{cmd::ID_STOP});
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
    EXPECT_EQ(Send(msg::UWM_PLAY_ENDED, 1, 42), 0);
    EXPECT_EQ(Send(msg::UWM_PLAY_ENDED, 0, -1), 0);
    EXPECT_EQ(outputs.shownFrames, (std::vector<int32_t>{42, 7}));
    EXPECT_EQ(Fb(1).GetCurrentFrame(), 7);
    EXPECT_EQ(Send(msg::UWM_PLAY_ENDED, 6, 0), 1);
}

// An open browser brings its fonts in line after every read: with all its
// styles while "FONTBROWSERSYNC" is on, with the message's own while bitmap
// fonts are loaded, not at all otherwise.
class NotedBrowser : public IBrowserFrame
{
public:
    void SyncStylesToCanvas(bool all) override { syncs.push_back(all); }
    intptr_t ShowMessageFont(const QString& name) override
    {
        fonts.push_back(name);
        return 1;
    }
    std::vector<bool> syncs;
    std::vector<QString> fonts;
};

// A bitmap font mapped in the process for the length of a test.
class MappedBitmapFont
{
public:
    explicit MappedBitmapFont(const char* name) : font(std::make_shared<BitmapFontRecord>())
    {
        font->FontName(QString::fromLatin1(name));
        BitmapFontRecord::SetMapping(font);
    }
    ~MappedBitmapFont() { BitmapFontRecord::RemoveMapping(font.get()); }
    MappedBitmapFont(const MappedBitmapFont&) = delete;
    MappedBitmapFont& operator=(const MappedBitmapFont&) = delete;
    std::shared_ptr<BitmapFontRecord> font;
};

TEST_F(PlaylistAndOutputPortsTest, TheFontBrowserFollowsEachReadWhileItsSyncIsOnOrBitmapFontsAreLoaded)
{
    SaveNumberedMessage(6);
    NotedBrowser browser;
    ScopedService<IBrowserFrame> browserService(&browser);
    ASSERT_EQ(frame->OnReadMessageNumber(6), 1);
    EXPECT_TRUE(browser.syncs.empty());
    {
        MappedBitmapFont loaded("Scoreboard");
        ASSERT_EQ(frame->OnReadMessageNumber(6), 1);
        EXPECT_EQ(browser.syncs, std::vector<bool>{false});
    }
    browser.syncs.clear();
    frame->Preferences().Set(PrefInt::FontBrowserSync, 1);
    ASSERT_EQ(frame->OnReadMessageNumber(6), 1);
    EXPECT_EQ(browser.syncs, std::vector<bool>{true});
    EXPECT_TRUE(browser.fonts.empty()) << "the canvas has no bitmap font";
}

// The canvas view's text editing refreshed after a read.
class TextRefreshView : public CHeadlessCanvasView
{
public:
    void RefreshTextEditing() override { ++refreshed; }
    int refreshed = 0;
};

class FontHintView : public IDocumentView
{
public:
    void OnUpdate(IDocumentView*, uint32_t hint, void* object) override
    {
        if (hint == hint::kTextStyleChanged)
            faces.push_back(object ? QString::fromLatin1(static_cast<const LOGFONTA*>(object)->lfFaceName) : QString());
    }
    std::vector<QString> faces;
};

// A canvas read tells the canvas's bitmap font: the open browser by the
// font's name, the canvas view's text editing and the
// document's views (with the font settings). Without a bitmap font, and
// after an open that read no canvas message, nothing is told.
TEST_F(PlaylistAndOutputPortsTest, ACanvasReadTellsTheBitmapFontOfTheMessage)
{
    SaveNumberedMessage(16);
    NotedBrowser browser;
    TextRefreshView view;
    FontHintView views;
    ScopedService<ICanvasView> viewService(&view);
    document->AddView(&views);
    ASSERT_EQ(frame->OnReadMessageNumber(16), 1);
    EXPECT_TRUE(views.faces.empty()) << "no bitmap font";
    {
        MappedBitmapFont loaded("Scoreboard");
        document->SetBitmapFont(loaded.font);
        auto browserService = std::make_unique<ScopedService<IBrowserFrame>>(&browser);
        ASSERT_EQ(frame->OnReadMessageNumber(16), 1);
        EXPECT_EQ(document->GetCurrentTextEffects().BitmapFont(), loaded.font) << "kept by the read";
        const QString name = loaded.font->FontName();
        EXPECT_EQ(browser.fonts, std::vector<QString>{name});
        EXPECT_EQ(view.refreshed, 1);
        EXPECT_EQ(views.faces, std::vector<QString>{QString::fromLatin1(document->GetCurrentTextFont().lfFaceName)});
        // Without a browser the canvas and the views are told all the same.
        browserService.reset();
        ASSERT_EQ(frame->OnReadMessageNumber(16), 1);
        EXPECT_EQ(browser.fonts.size(), 1u);
        EXPECT_EQ(view.refreshed, 2);
        // A missing message reads nothing and tells nothing.
        EXPECT_EQ(frame->OnReadMessageNumber(17), 0);
        EXPECT_EQ(view.refreshed, 2);
        EXPECT_EQ(views.faces.size(), 2u);
    }
    document->RemoveView(&views);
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

class NotedPanel : public IControlPanel
{
public:
    bool GetReadingMark() const override { return mark; }
    void SetReadingMark(bool on) override
    {
        mark = on;
        marks.push_back(on);
    }
    bool RunSqueezebackEffect(int32_t number) override
    {
        effects.push_back(number);
        return player;
    }
    void CanvasPlayStarted() override { ++canvasPlays; }
    void SetModeFlag(bool on) override { modeFlags.push_back(on); }

    bool mark = false;
    bool player = true;
    std::vector<bool> marks;
    std::vector<int32_t> effects;
    std::vector<bool> modeFlags;
    int canvasPlays = 0;
};

// Squeezeback effects 11 to 30 run on the control panel's player and touch
// no frame buffer; a panel without a player runs none. A play on the canvas
// (number 0) is told to the panel.
TEST_F(PlaylistAndOutputPortsTest, SqueezebackEffectsRunOnTheControlPanel)
{
    NotedPanel panel;
    ScopedService<IControlPanel> panelService(&panel);
    LogCapture log;
    SaveNumberedMessage(2);
    ASSERT_EQ(frame->OnReadMessageNumber(2), 1);
    CReadRequest effect("", 15);
    EXPECT_EQ(frame->OnPlay(&effect), 1);
    panel.player = false;
    CReadRequest last("", 30);
    EXPECT_EQ(frame->OnPlay(&last), 0);
    EXPECT_EQ(panel.effects, (std::vector<int32_t>{15, 30}));
    EXPECT_EQ(log.Count("Main", "Squeezeback Effect 15 executed"), 1u);
    EXPECT_EQ(log.Count("Main", "Squeezeback Effect 30 NOT EXECUTED!"), 1u);
    EXPECT_TRUE(OutputFile(Fb(1)).isEmpty());
    CReadRequest canvas("", 0);
    frame->OnPlay(&canvas);
    EXPECT_EQ(panel.canvasPlays, 1);
}

// A remote read leaves the panel's reading mark as it found it; a remote
// read-next (lParam 0) marks the panel for its length.
TEST_F(PlaylistAndOutputPortsTest, RemoteReadsKeepOrSetThePanelsReadingMark)
{
    NotedPanel panel;
    ScopedService<IControlPanel> panelService(&panel);
    SaveNumberedMessage(3);
    panel.mark = true;
    EXPECT_EQ(frame->OnRemoteReadRequest(0, std::make_unique<CReadRequest>("3", 1)), 1);
    EXPECT_EQ(panel.marks, std::vector<bool>{true});
    panel.marks.clear();
    panel.mark = false;
    EXPECT_EQ(Send(msg::UWM_REMOTE_READ_NEXT, 3, 0), 1);
    EXPECT_EQ(panel.marks, (std::vector<bool>{true, false}));
    panel.marks.clear();
    Send(msg::UWM_REMOTE_READ_NEXT, 3, 1);
    EXPECT_TRUE(panel.marks.empty());
}

class NotedEditingViews : public IEditingViews
{
public:
    void ShowEditingViews(bool show) override { shown.push_back(show); }
    std::vector<bool> shown;
};

// A read into a named frame buffer opens the editing views for the read
// unless it plays at once, and closes them after it; a read that names no
// frame buffer leaves them alone.
TEST_F(PlaylistAndOutputPortsTest, AReadIntoANamedBufferOpensAndClosesTheEditingViews)
{
    NotedEditingViews views;
    ScopedService<IEditingViews> viewsService(&views);
    SaveNumberedMessage(12);
    CReadRequest named("12", 1);
    frame->OnFrameBufferRead(&named);
    EXPECT_EQ(views.shown, (std::vector<bool>{true, false}));
    views.shown.clear();
    frame->Preferences().Set(PrefInt::AutoPlayOnRead, 1);
    CReadRequest playing("12", 1);
    frame->OnFrameBufferRead(&playing);
    EXPECT_EQ(views.shown, std::vector<bool>{false});
    views.shown.clear();
    CReadRequest unnamed("12", CReadRequest::kNoFrameBuffer);
    frame->OnFrameBufferRead(&unnamed);
    EXPECT_TRUE(views.shown.empty());
}

// The play-out page as the document hands it out (the style editor's
// current style), and the outputs, noting in one list what they are asked.
class NotedPlayoutPage : public ICurrentStyle, public IStyleEditor
{
public:
    void PostToWindow(uint32_t, CSceneGraph&, int32_t) override {}
    void ResetDynamicButtons() override { steps.emplace_back("reset"); }
    void SetRefresh(bool on) override { steps.emplace_back(on ? "refresh on" : "refresh off"); }
    ICurrentStyle* GetCurrentStyle() override { return this; }
    std::vector<std::string> steps;
};

class ActivationNotingOutputs : public COutputControlDefaults
{
public:
    explicit ActivationNotingOutputs(std::vector<std::string>& steps) : m_steps(steps) {}
    bool ActivateFrameBuffer(int32_t number) override
    {
        m_steps.push_back("activate " + std::to_string(number));
        return true;
    }

private:
    std::vector<std::string>& m_steps;
};

// A read into another frame buffer resets the play-out page's buttons and
// holds its refresh while that buffer is made current; a read into the
// current buffer, or one that names none, leaves the page alone.
TEST_F(PlaylistAndOutputPortsTest, AReadIntoAnotherBufferResetsThePlayoutPage)
{
    NotedPlayoutPage page;
    ScopedService<IStyleEditor> editorService(&page);
    ActivationNotingOutputs outputs(page.steps);
    ScopedService<IOutputControl> outputService(&outputs);
    SaveNumberedMessage(14);
    struct Case
    {
        int32_t buffer;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {2, {"reset", "refresh off", "activate 2", "refresh on"}},
        {1, {}},
        {CReadRequest::kNoFrameBuffer, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buffer);
        page.steps.clear();
        CReadRequest request("14", c.buffer);
        frame->OnFrameBufferRead(&request);
        EXPECT_EQ(page.steps, c.steps);
    }
}

// Transition rules that note the triggers they are run with.
class NotedRules : public ITransitionRules
{
public:
    explicit NotedRules(std::vector<int32_t>& triggers) : m_triggers(triggers) {}
    void Reset() override {}
    int32_t Evaluate(int32_t trigger) override
    {
        m_triggers.push_back(trigger);
        return 0;
    }

private:
    std::vector<int32_t>& m_triggers;
};

class NotedRulesFactory : public ITransitionRulesFactory
{
public:
    std::unique_ptr<ITransitionRules> Create(CSceneGraph&) override { return std::make_unique<NotedRules>(triggers); }
    std::vector<int32_t> triggers;
};

// The remote read-update runs the canvas scene's transition rules once its
// field data is in; the read tells the texture pool which scene it read.
TEST_F(PlaylistAndOutputPortsTest, TheRemoteUpdateRunsTheTransitionRulesAndThePoolNamesTheScene)
{
    NotedRulesFactory rules;
    ScopedService<ITransitionRulesFactory> rulesService(&rules);
    SaveNumberedMessage(13);
    // A scene made now has the noted rules: the read appends one.
    frame->RequestAppendRead(true);
    orvia::ServiceOrDefault<CTextureManager>().NoteSceneRead(QStringLiteral("before"));
    auto update = std::make_unique<CVLReadUpdateRequest>();
    update->name = QStringLiteral("00000013.orv");
    update->frameBuffer = 0;
    ASSERT_EQ(Send(msg::UWM_REMOTE_READ_UPDATE, 0, 0, std::move(update)), 1);
    EXPECT_EQ(std::count(rules.triggers.begin(), rules.triggers.end(), 1), 1);
    const CSceneGraph* scene = document->GetCurrentScene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(orvia::ServiceOrDefault<CTextureManager>().LastSceneName(),
              scene->GetMessageName().isEmpty() ? QStringLiteral("Untitled") : scene->GetMessageName());
}

} // namespace
} // namespace orvia::test
