// The main frame's preferences as the program loads them: the canvas
// standard, the safe-title area that follows a new resolution, refused
// sizes, asset folders, the process-wide values a load sets, and the main
// frame as the message file's frame.

#include "mainframe/MainFrameTestSupport.h"
#include "mainframe/SmallContextCanvasView.h"

#include "core/crash/CrashHandler.h"
#include "mainframe/OutputControlDefaults.h"
#include "document/ports/DocumentView.h"
#include "mainframe/ports/CanvasChildFrame.h"
#include "mainframe/ports/CanvasView.h"
#include "mainframe/ports/HardwareConfiguration.h"
#include "mainframe/ports/PreferencePages.h"
#include "output/ports/OutputPreferences.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/KeyTrack.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "support/LogCapture.h"
#include "text/engine2d/Pelmar2dCGWnd.h"
#include "text/engine2d/elements/MyCharObj.h"

#include <gtest/gtest.h>

#include <optional>

namespace orvia::test {
namespace {

using MainFramePreferencesTest = MainFrameTest;

// The diagnostics page changes the crash handler live; saving the
// preferences keeps its switch and triggers for the next start.
TEST_F(MainFramePreferencesTest, SavingThePreferencesSavesTheCrashHandlersSettings)
{
    const uint32_t enabled = CCrashHandler::GetEnabled();
    const uint32_t triggers = CCrashHandler::GetTriggers();
    CCrashHandler::SetEnabled(0);
    CCrashHandler::SetTriggers(0x00030005);
    frame->SavePreferences();
    const QString key = QString::fromLatin1(CCrashHandler::kSettingsKey);
    EXPECT_EQ(store->GetDword(key, "ENABLE", 7), 0u);
    EXPECT_EQ(store->GetDword(key, "TRIGGERS", 0), 0x00030005u);
    CCrashHandler::SetEnabled(enabled);
    CCrashHandler::SetTriggers(triggers);
}

TEST_F(MainFramePreferencesTest, FirstStartGivesTheStandardOf720By486)
{
    const CS standard = frame->GetCanvasStandard();
    EXPECT_EQ(standard.width, 720);
    EXPECT_EQ(standard.height, 486);
    EXPECT_FLOAT_EQ(standard.frameRate, 29.97f);
    // Pixel aspect 0: the built-in standard's for that size.
    EXPECT_DOUBLE_EQ(standard.GetPixelAspect(), CS::ForSize(720, 486).GetPixelAspect());
}

TEST_F(MainFramePreferencesTest, SafeTitleAreaFollowsANewResolution)
{
    frame->SetSafeTitleArea({36.0f, 24.0f, 648.0f, 438.0f});
    store->SetDword(QStringLiteral("Preference"), QStringLiteral("VIDEORES CX"), 1920);
    store->SetDword(QStringLiteral("Preference"), QStringLiteral("VIDEORES CY"), 1080);
    frame->SerializePreferences(true);
    const CMainFrame::SafeTitleArea area = frame->GetSafeTitleArea();
    EXPECT_EQ(area.left, 96.0f);
    EXPECT_EQ(area.top, 53.3333321f);
    EXPECT_EQ(area.width, 1728.0f);
    EXPECT_EQ(area.height, 973.333313f);
    EXPECT_EQ(frame->GetCanvasStandard().width, 1920);
}

TEST_F(MainFramePreferencesTest, SizesBelowOneAndBeyondTheContextAreRefused)
{
    store->SetDword(QStringLiteral("Preference"), QStringLiteral("VIDEORES CX"), 0);
    frame->SerializePreferences(true);
    EXPECT_EQ(frame->GetCanvasStandard().width, 720);
    EXPECT_EQ(frame->Preferences().ResolutionWidth(), 720);

    SmallContextCanvasView view(2048);
    ScopedService<ICanvasView> viewService(&view);
    store->SetDword(QStringLiteral("Preference"), QStringLiteral("VIDEORES CX"), 3840);
    store->SetDword(QStringLiteral("Preference"), QStringLiteral("VIDEORES CY"), 2160);
    frame->SerializePreferences(true);
    EXPECT_EQ(frame->GetCanvasStandard().width, 720);
    store->SetDword(QStringLiteral("Preference"), QStringLiteral("VIDEORES CX"), 1280);
    store->SetDword(QStringLiteral("Preference"), QStringLiteral("VIDEORES CY"), 720);
    frame->SerializePreferences(true);
    EXPECT_EQ(frame->GetCanvasStandard().width, 1280);
}

TEST_F(MainFramePreferencesTest, MessageFolderAndAssetResolutionGoThroughThePreferences)
{
    EXPECT_EQ(frame->GetMessageDirectory(), messageFolder);
    const QString file = WriteMessageBytes(QStringLiteral("logo.tga"), "x");
    QString name = QStringLiteral("[logo.tga]");
    EXPECT_TRUE(frame->ResolveAssetPath(name, QStringLiteral("MESSAGES")));
    EXPECT_EQ(name, file);
    EXPECT_TRUE(frame->GetAssetDirectory(QStringLiteral("NO SUCH KIND")).isEmpty());

    // The 8-bit forms: the same folder and rules; a name that is nowhere
    // stays joined to the folder (relative) or as it was (absolute).
    EXPECT_EQ(frame->GetAssetDirectoryA("MESSAGES"), messageFolder.toStdString());
    std::string narrow = "logo.tga";
    EXPECT_TRUE(frame->ResolveAssetPathA(narrow, QStringLiteral("MESSAGES")));
    EXPECT_EQ(narrow, file.toStdString());
    struct Case
    {
        const char* given;
        bool found;
        std::string opened;
    };
    const Case cases[] = {
        {"[logo.tga]", true, file.toStdString()},
        {"-", true, "-"},
        {"missing.tga", false, messageFolder.toStdString() + "/missing.tga"},
        {"/nowhere/missing.tga", false, "/nowhere/missing.tga"},
    };
    for (const Case& c : cases) {
        std::string opened;
        EXPECT_EQ(frame->ResolveAssetPathShort(QString::fromLatin1(c.given), &opened, QStringLiteral("MESSAGES")),
                  c.found)
            << c.given;
        EXPECT_EQ(opened, c.opened) << c.given;
    }
}

// The settings automation clients change: each put is what the main frame
// answers next (a folder and the remote's message folder with it, named
// messages, the frame rate); the hardware configuration says why it did
// not run.
TEST_F(MainFramePreferencesTest, AutomationSettingsAreWhatTheMainFrameAnswersNext)
{
    NotedRemote remote(messageFolder);
    ScopedService<IRemoteControl> remoteService(&remote);
    TempDir moved;
    const QString folder = QString::fromStdString(moved.path());
    EXPECT_TRUE(frame->SetAssetDirectory(QStringLiteral("MESSAGES"), folder));
    EXPECT_EQ(frame->GetMessageDirectory(), folder);
    EXPECT_EQ(remote.resetFolders, std::vector<QString>{folder});
    EXPECT_TRUE(frame->SetAssetDirectory(QStringLiteral("IMAGES"), messageFolder));
    EXPECT_EQ(frame->GetAssetDirectory(QStringLiteral("IMAGES")), messageFolder);
    EXPECT_EQ(remote.resetFolders.size(), 1u) << "only the message folder goes to the remote";
    EXPECT_FALSE(frame->SetAssetDirectory(QStringLiteral("NO SUCH KIND"), folder));

    EXPECT_FALSE(frame->IsNamedMessageMode());
    frame->SetAlphanumericMessaging(1);
    EXPECT_TRUE(frame->IsNamedMessageMode());
    frame->SetAlphanumericMessaging(0);
    EXPECT_FALSE(frame->IsNamedMessageMode());

    frame->SetFramesPerSecond(25.0f);
    EXPECT_FLOAT_EQ(frame->GetFramesPerSecond(), 25.0f);
    EXPECT_FLOAT_EQ(frame->Preferences().FrameRate(), 25.0f);
    frame->SetFramesPerSecond(0.0f);
    frame->SetFramesPerSecond(-5.0f);
    EXPECT_FLOAT_EQ(frame->GetFramesPerSecond(), 25.0f) << "a rate of 0 or below changes nothing";

    EXPECT_EQ(frame->ConfigureHardware(0), E_NOTIMPL) << "no sheet is installed";
    Fb(1).SetPlaying(true);
    EXPECT_EQ(frame->ConfigureHardware(0), CMainFrame::kErrBusyPlaying);
    Fb(1).SetPlaying(false);
    struct Sheet : IHardwareConfiguration
    {
        int32_t Run(int32_t) override { return ++runs, S_OK; }
        int runs = 0;
    } sheet;
    ScopedService<IHardwareConfiguration> sheetService(&sheet);
    EXPECT_EQ(frame->ConfigureHardware(0), S_OK);
    EXPECT_EQ(sheet.runs, 1);
    documentService.reset();
    EXPECT_EQ(frame->ConfigureHardware(0), E_POINTER) << "no canvas document";
}

TEST_F(MainFramePreferencesTest, TheMainFrameAnswersTheMessageFile)
{
    ScopedService<IMessageFrame> frameService(frame.get());
    frame->Preferences().Set(PrefInt::AutoIncrementOnSave, 0);
    EXPECT_FALSE(document->Frame().GetAdvanceAfterSave());
    frame->Preferences().Set(PrefInt::UseAlphanumericMessages, 2);
    EXPECT_TRUE(document->Frame().IsNamedMessageMode());
    // The window's play-out mode reaches the document through the main frame.
    EXPECT_FALSE(document->Frame().IsPlayoutMode());
    window.playout = true;
    EXPECT_TRUE(document->Frame().IsPlayoutMode());
}

// A load hands the values kept process-wide to their owners: new
// transformations take the stored length, new keys the stored
// interpolation, the 2D text engine its switches; a stored interpolation
// that is none leaves the default as it was.
TEST_F(MainFramePreferencesTest, ALoadSetsTheProcessWideDefaults)
{
    const QString key = QStringLiteral("Preference");
    const int32_t length = CTransformation::GetDefaultLength();
    const int32_t interpolation = CKeyTrack::GetDefaultInterpolation();
    const int32_t cursor = CPelmar2dCGWnd::m_CursorType.load();
    const int32_t unicodeOnly = CMyCharObj::M_bUnicodeOnly.load();
    store->SetDword(key, QStringLiteral("DEFAULTANIMLENGTH"), 300);
    store->SetDword(key, QStringLiteral("DEFAULT_INTERPOLATION"), 2);
    store->SetDword(key, QStringLiteral("CURSORSHAPE"), 0);
    store->SetDword(key, QStringLiteral("UNICODE ONLY"), 1);
    frame->SerializePreferences(true);
    EXPECT_EQ(CTransformation(QStringLiteral("Move"), nullptr).GetLength(), 300);
    EXPECT_EQ(CKeyTrack::GetDefaultInterpolation(), 2);
    EXPECT_EQ(CPelmar2dCGWnd::m_CursorType.load(), 0);
    EXPECT_EQ(CMyCharObj::M_bUnicodeOnly.load(), 1);

    LogCapture log;
    store->SetDword(key, QStringLiteral("DEFAULT_INTERPOLATION"), 77);
    frame->SerializePreferences(true);
    EXPECT_EQ(CKeyTrack::GetDefaultInterpolation(), 2);
    EXPECT_EQ(log.Count("Main", "DEFAULT_INTERPOLATION 77 is no interpolation"), 1u);

    CTransformation::SetDefaultLength(length);
    CKeyTrack::SetDefaultInterpolation(interpolation);
    CPelmar2dCGWnd::m_CursorType.store(cursor);
    CMyCharObj::M_bUnicodeOnly.store(unicodeOnly);
}

// The stored render mode is the default of new scenes; one migrated from
// the older "FIX KEY" switch also goes to the scene the canvas view shows,
// and only while a canvas view is open.
class RenderModeCanvasView : public IDocumentView
{
public:
    void OnUpdate(IDocumentView*, uint32_t, void*) override {}
    bool IsCanvasView() const override { return true; }
};

TEST_F(MainFramePreferencesTest, TheStoredRenderModeReachesNewScenesAndAMigratedOneTheCanvas)
{
    const QString key = QStringLiteral("Preference");
    const int32_t before = CSceneGraph::GetDefaultRenderingMode();
    SaveNumberedMessage(5);
    ASSERT_EQ(frame->OnReadMessageNumber(5), 1);
    struct Case {
        const char* name;
        std::optional<uint32_t> renderMode;
        std::optional<uint32_t> fixKey;
        bool canvasView;
        int32_t defaultMode;
        int32_t canvasMode; // the canvas scene's mode after the load
    };
    const Case cases[] = {
        {"stored mode", 1u, std::nullopt, true, 1, -2},
        {"stored 3 is 0", 3u, std::nullopt, true, 0, -2},
        {"fix key with a view", std::nullopt, 1u, true, 4, 4},
        {"no fix key with a view", std::nullopt, std::nullopt, true, 0, 0},
        {"fix key without a view", std::nullopt, 1u, false, 4, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->DeleteValue(key, QStringLiteral("RENDER MODE"));
        store->DeleteValue(key, QStringLiteral("FIX KEY"));
        if (c.renderMode)
            store->SetDword(key, QStringLiteral("RENDER MODE"), *c.renderMode);
        if (c.fixKey)
            store->SetDword(key, QStringLiteral("FIX KEY"), *c.fixKey);
        CSceneGraph* canvas = document->GetCurrentScene();
        ASSERT_NE(canvas, nullptr);
        canvas->SetRenderingMode(2);
        RenderModeCanvasView view;
        if (c.canvasView)
            document->AddView(&view);
        frame->SerializePreferences(true);
        if (c.canvasView)
            document->RemoveView(&view);
        EXPECT_EQ(CSceneGraph::GetDefaultRenderingMode(), c.defaultMode);
        EXPECT_EQ(canvas->GetRenderingMode(), c.canvasMode == -2 ? 2 : c.canvasMode);
        CSceneGraph fresh(true);
        EXPECT_EQ(fresh.GetRenderingMode(), c.defaultMode) << "a new scene takes the default";
    }
    CSceneGraph::SetDefaultRenderingMode(before);
}

// The play preferences the outputs read come from the stored preferences
// through the main frame (the application installs it as the service).
TEST_F(MainFramePreferencesTest, TheOutputsReadTheStoredPlayPreferences)
{
    struct Case
    {
        const char* name;
        int32_t sendCanvas;
        int32_t preload;
        int32_t statusDuringPlay;
        bool sendsBack;
        int32_t preloadFrames;
        bool statusUpdates;
    };
    const Case cases[] = {
        {"as stored", 1, 6, 0, true, 6, false},
        {"off", 0, 3, 1, false, 3, true},
        {"a preload below two is raised on load", 0, 1, 1, false, 2, true},
    };
    ScopedService<IOutputPreferences> installed(frame.get());
    const QString key = QStringLiteral("Preference");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->SetDword(key, QStringLiteral("OSG SEND CANVAS"), static_cast<uint32_t>(c.sendCanvas));
        store->SetDword(key, QStringLiteral("KOR PRELOAD FRAMES"), static_cast<uint32_t>(c.preload));
        store->SetDword(key, QStringLiteral("STATUS UPDATES DURING PLAY"), static_cast<uint32_t>(c.statusDuringPlay));
        frame->SerializePreferences(true);
        EXPECT_EQ(OutputPreferenceDefaults::SendLeavingToCanvas(), c.sendsBack);
        EXPECT_EQ(OutputPreferenceDefaults::DefaultPreloadFrames(), c.preloadFrames);
        EXPECT_EQ(OutputPreferenceDefaults::StatusUpdatesDuringPlay(), c.statusUpdates);
        EXPECT_FALSE(OutputPreferenceDefaults::KeepMessageNumbers());
        EXPECT_FALSE(OutputPreferenceDefaults::InvertingOption());
    }
}

// Preference pages that move the message folder and close as told.
class FolderPages : public IPreferencePages
{
public:
    bool Run(const QString& caption, CPreferences& preferences) override
    {
        captions.push_back(caption);
        if (ok)
            preferences.SetStoredAssetPath(AssetKind::Messages, folder);
        return ok;
    }
    bool ok = true;
    QString folder;
    std::vector<QString> captions;
};

// "Modify preferences" (command 32897): OK writes the store and the remote
// interface takes the new message folder; Cancel keeps the store and the
// folder (the remote interface takes its settings again all the same); no
// pages at all changes nothing.
TEST_F(MainFramePreferencesTest, ModifyPreferencesStoresOnOkAndTheRemoteFollowsTheMessageFolder)
{
    NotedRemote remote(messageFolder);
    ScopedService<IRemoteControl> remoteService(&remote);
    EXPECT_EQ(frame->ModifyPreferences(), 1);

    TempDir moved;
    FolderPages pages;
    pages.folder = QString::fromStdString(moved.path());
    ScopedService<IPreferencePages> pagesService(&pages);
    EXPECT_TRUE(remote.resetFolders.empty());
    pages.ok = false;
    EXPECT_EQ(frame->ModifyPreferences(), 1);
    EXPECT_EQ(remote.resetFolders, std::vector<QString>{messageFolder});
    // The main window shows the settings anew whichever way the pages closed.
    EXPECT_EQ(window.repaints, 1);

    pages.ok = true;
    EXPECT_TRUE(frame->OnCommand(cmd::ID_MODIFY_PREFERENCES));
    EXPECT_EQ(pages.captions, (std::vector<QString>{QStringLiteral("Preferences"), QStringLiteral("Preferences")}));
    EXPECT_EQ(frame->GetMessageDirectory(), pages.folder);
    EXPECT_EQ(remote.resetFolders, (std::vector<QString>{messageFolder, pages.folder}));
    EXPECT_EQ(window.repaints, 2);
    EXPECT_EQ(store->GetString(QStringLiteral("Preference"), QStringLiteral("MESSAGES")), pages.folder);
}

// What the main frame tells the outputs and the canvas frame around the
// preference pages, in the order it happens.
class SequenceLog
{
public:
    std::vector<std::string> steps;
};

class SequenceOutputs : public COutputControlDefaults
{
public:
    explicit SequenceOutputs(SequenceLog& log) : m_log(log) {}
    void SaveFrameBufferViews() override { m_log.steps.emplace_back("save views"); }
    void SetDisplayAllFrameBuffers(bool all) override { m_log.steps.push_back(all ? "all views" : "current view"); }
    void SetClonePreview(bool on) override { m_log.steps.push_back(on ? "clones on" : "clones off"); }

private:
    SequenceLog& m_log;
};

class SequenceChildFrame : public ICanvasChildFrame
{
public:
    explicit SequenceChildFrame(SequenceLog& log) : m_log(log) {}
    void RefreshEffectsList() override { m_log.steps.emplace_back("effects list"); }
    void UpdateFrameTitle() override { m_log.steps.emplace_back("title"); }

private:
    SequenceLog& m_log;
};

// Pages that switch both output views and the clones on and may move the
// effects folder.
class OutputPages : public IPreferencePages
{
public:
    explicit OutputPages(SequenceLog& log) : m_log(log) {}
    bool Run(const QString&, CPreferences& preferences) override
    {
        m_log.steps.emplace_back("pages");
        preferences.Set(PrefInt::DisplayAllFrameBuffers, 1);
        preferences.Set(PrefInt::ClonePreview, 1);
        if (!effectsFolder.isEmpty())
            preferences.SetStoredAssetPath(AssetKind::Effects, effectsFolder);
        return ok;
    }
    bool ok = true;
    QString effectsFolder;

private:
    SequenceLog& m_log;
};

// The output windows' places are kept before the pages run; after them the
// outputs show all views or the current one's and open or close the clones
// as the store says, and the canvas frame lists its effects again only when
// the effects folder moved, then takes its title.
TEST_F(MainFramePreferencesTest, ThePagesAreFramedByTheOutputsAndTheCanvasFrame)
{
    SequenceLog log;
    SequenceOutputs outputs(log);
    SequenceChildFrame child(log);
    OutputPages pages(log);
    ScopedService<IOutputControl> outputService(&outputs);
    ScopedService<ICanvasChildFrame> childService(&child);
    ScopedService<IPreferencePages> pagesService(&pages);
    TempDir effects;
    pages.effectsFolder = QString::fromStdString(effects.path());
    ASSERT_EQ(frame->ModifyPreferences(), 0);
    EXPECT_EQ(log.steps, (std::vector<std::string>{"save views", "pages", "all views", "clones on", "effects list",
                                                   "title"}));
    EXPECT_EQ(store->GetDword(QStringLiteral("Preference"), QStringLiteral("DISPLAY ALL FB"), 0), 1u);

    log.steps.clear();
    pages.ok = false;
    EXPECT_EQ(frame->ModifyPreferences(), 1);
    EXPECT_EQ(log.steps, (std::vector<std::string>{"save views", "pages", "all views", "clones on", "title"}));

    // A load hands the stored choice to the document's outputs at once.
    log.steps.clear();
    store->SetDword(QStringLiteral("Preference"), QStringLiteral("DISPLAY ALL FB"), 0);
    frame->SerializePreferences(true);
    EXPECT_EQ(log.steps, std::vector<std::string>{"current view"});
}

// A load that changes "SHOW_PERFORMANCE_METER" shows or hides the window's
// meter (laid out again); one that leaves it as it was does not.
TEST_F(MainFramePreferencesTest, ALoadThatSwitchesThePerformanceMeterTellsTheWindow)
{
    const QString key = QStringLiteral("Preference");
    const QString value = QStringLiteral("SHOW_PERFORMANCE_METER");
    ASSERT_FALSE(frame->Preferences().IsOn(PrefInt::ShowPerformanceMeter));
    store->SetDword(key, value, 1);
    frame->SerializePreferences(true);
    frame->SerializePreferences(true);
    store->SetDword(key, value, 0);
    frame->SerializePreferences(true);
    EXPECT_EQ(window.meters, (std::vector<std::pair<bool, bool>>{{true, true}, {false, true}}));
}

} // namespace
} // namespace orvia::test
