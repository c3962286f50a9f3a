// The frame-buffer manager over its whole set of buffers: lookups through
// an output entry (channels, air channels, the preview of a channel) and a
// buffer's current message, and the operations on every output at once
// (play all, clear all, pause release, views detached, shutdown).

#include "output/manager/FrameBufferMgr.h"

#include "core/preferences/Preferences.h"
#include "gl/CS.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/playout/PauseCheck.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputMainWindow.h"
#include "output/ports/OverlayLayer.h"
#include "output/scenes/PlayItem.h"
#include "output/playout/PlayoutTestSupport.h"
#include "output/scenes/SceneManager.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "scene/animation/Transformation.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

using orvia::CFrameBuffer;
using orvia::CFrameBufferMgr;


// The canvas buffer, then outputs for entries 0 (air, channel 0), 1
// (preview, channel 0) and 2 (air, channel 1), on the simulated output.
class FrameBufferSet : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        Store().DeleteKey(QStringLiteral("Board Configs"));
        StoreRole(1, "AIR", 0);
        StoreRole(2, "PREVIEW", 0);
        StoreRole(3, "AIR", 1);
        m_manager = std::make_unique<CFrameBufferMgr>();
        ASSERT_EQ(m_manager->AttachCanvasFrameBuffer(0, nullptr, 0), 0);
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t index = i;
            m_outputs.push_back(m_manager->AttachFrameBuffer(CFrameBufferMgr::kKindCanvas, 0, nullptr, 0, &index));
            ASSERT_NE(m_outputs.back(), nullptr);
        }
    }
    void TearDown() override
    {
        m_manager.reset();
        Store().DeleteKey(QStringLiteral("Board Configs"));
    }
    static CRegistryStore& Store() { return orvia::ServiceOrDefault<CRegistryStore>(); }
    static void StoreRole(int32_t board, const char* use, uint32_t index)
    {
        const QString key = QStringLiteral("Board Configs\\Board%1").arg(board);
        Store().SetString(key, QStringLiteral("USE"), QString::fromLatin1(use));
        Store().SetDword(key, QStringLiteral("INDEX"), index);
    }
    // A canvas message `length` frames long, marked by its lighting setting.
    static orvia::CPlayItem* Message(CFrameBuffer& fb, int32_t length)
    {
        orvia::CPlayItem* item = orvia::test::NewPlayItem();
        item->GetScene()->SetSelectiveLighting(true);
        if (length > 0) {
            CNode* node = orvia::test::MakeNode(orvia::ptype::Flipbook, QStringLiteral("n"), item->GetScene());
            node->FindTransformation(QStringLiteral("Default"))->Resize(static_cast<float>(length - 1), false, true);
            item->GetScene()->AddLink(node, nullptr, -1, false);
        }
        EXPECT_GE(fb.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
        return item;
    }
    // Stops the play and waits until its thread has left it (the playing
    // event may come before the play has cleared its running flag).
    static void StopAndWait(CFrameBuffer& fb)
    {
        fb.Stop(false);
        for (int i = 0; i < 1000 && (fb.IsPlaying() || fb.IsRunning() || fb.IsOutputPlayThreadBusy()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_FALSE(fb.IsPlaying() || fb.IsRunning()) << fb.GetNumber();
    }

    orvia::test::ListTransformEventsScope m_scope;
    std::unique_ptr<CFrameBufferMgr> m_manager;
    std::vector<CFrameBuffer*> m_outputs; // entries 0, 1, 2
};

TEST_F(FrameBufferSet, OutputEntriesGiveChannelsAirChannelsAndPreviews)
{
    std::array<int32_t, 16> roles{};
    m_manager->GetOutputRoles(roles);
    EXPECT_EQ((std::vector<int32_t>(roles.begin(), roles.begin() + 6)),
              (std::vector<int32_t>{orvia::kRoleAir, 0, orvia::kRolePreview, 0, orvia::kRoleAir, 1}));
    CFrameBuffer& air0 = *m_outputs[0];
    CFrameBuffer& preview0 = *m_outputs[1];
    CFrameBuffer& air1 = *m_outputs[2];
    EXPECT_EQ(m_manager->GetOutputChannel(air1), 1);
    EXPECT_EQ(m_manager->GetAirChannel(air1), 1);
    EXPECT_EQ(m_manager->GetOutputChannel(preview0), 0);
    EXPECT_EQ(m_manager->GetAirChannel(preview0), -1) << "a preview has no air channel";
    EXPECT_EQ(m_manager->GetPreviewFrameBuffer(air0), &preview0);
    EXPECT_EQ(m_manager->GetPreviewFrameBuffer(air1), nullptr) << "no preview on channel 1";
    // No buffer of this platform's kinds has a board link.
    EXPECT_EQ(m_manager->GetNextLinkedOutput(0), -1);
}

TEST_F(FrameBufferSet, TheCurrentMessageIsFoundThroughTheCurrentBuffer)
{
    orvia::CPlayItem* item = Message(*m_outputs[0], 0);
    m_manager->SetCurrentFrameBuffer(m_outputs[0]->GetNumber());
    EXPECT_EQ(m_manager->GetCurrentItem(), item);
    EXPECT_EQ(m_manager->GetCurrentScene(), item->GetScene());
    EXPECT_EQ(m_manager->GetFrameBufferItem(9), nullptr);
    m_manager->SetCurrentFrameBuffer(9);
    EXPECT_EQ(m_manager->GetCurrentScene(), nullptr);
}

TEST_F(FrameBufferSet, PlayAllStartsTheOutputsTogetherAndIsRefusedWhileOnePlays)
{
    for (CFrameBuffer* fb : m_outputs) {
        Message(*fb, 600);
    }
    EXPECT_FALSE(m_manager->AnyPlayoutActive());
    ASSERT_TRUE(m_manager->PlayAllOutputs());
    for (CFrameBuffer* fb : m_outputs) {
        EXPECT_TRUE(fb->IsPlaying()) << fb->GetNumber();
    }
    EXPECT_TRUE(m_manager->AnyPlayoutActive());
    EXPECT_FALSE(m_manager->PlayAllOutputs()) << "refused while the outputs play";
    for (CFrameBuffer* fb : m_outputs) {
        StopAndWait(*fb);
    }
    EXPECT_FALSE(m_manager->AnyPlayoutActive());

    // One output playing on its own: nothing else is started.
    ASSERT_TRUE(m_outputs[1]->Play(false, -1));
    EXPECT_FALSE(m_manager->PlayAllOutputs());
    EXPECT_FALSE(m_outputs[0]->IsPlaying());
    EXPECT_FALSE(m_outputs[2]->IsPlaying());
    StopAndWait(*m_outputs[1]);
}

TEST_F(FrameBufferSet, ClearAllReplacesEveryOutputsMessageButNotTheCanvasBuffers)
{
    for (CFrameBuffer* fb : m_outputs) {
        Message(*fb, 0);
    }
    CFrameBuffer& canvas = *m_manager->FindFrameBuffer(0);
    Message(canvas, 0);
    m_manager->ClearAllOutputs();
    for (CFrameBuffer* fb : m_outputs) {
        const orvia::CPlayItem* current = fb->GetCanvasSceneManager()->GetCurrentItem();
        ASSERT_NE(current, nullptr) << "an empty message takes the place";
        ASSERT_NE(current->GetScene(), nullptr);
        EXPECT_FALSE(current->GetScene()->GetSelectiveLighting()) << fb->GetNumber();
    }
    EXPECT_TRUE(canvas.GetCanvasSceneManager()->GetCurrentItem()->GetScene()->GetSelectiveLighting());
}

TEST_F(FrameBufferSet, PauseReleaseModes)
{
    // Nothing is held: no mode releases anything, and the unknown modes
    // are refused without asking a buffer.
    m_manager->SetCurrentFrameBuffer(m_outputs[0]->GetNumber());
    for (int32_t mode : {0, 1, 2, 3, 4}) {
        EXPECT_FALSE(m_manager->ReleasePause(mode)) << mode;
    }
    m_manager->SetCurrentFrameBuffer(9);
    EXPECT_FALSE(m_manager->ReleasePause(1)) << "no current buffer";

    // A key pause held on output 3 (not current): mode 3 reaches every output.
    const orvia::PauseEntry key{1, 0, 10, false};
    orvia::CPauseCheck& check = m_outputs[2]->GetPauseCheck();
    ASSERT_FALSE(check.Poll(&key));
    m_manager->SetCurrentFrameBuffer(m_outputs[0]->GetNumber());
    EXPECT_FALSE(m_manager->ReleasePause(2)) << "the current output holds nothing";
    EXPECT_TRUE(m_manager->ReleasePause(3));
    EXPECT_TRUE(check.Poll(nullptr)) << "released at the next poll";
}

// A canvas view that draws nothing.
class IdleView : public orvia::IOutputCanvasView
{
public:
    bool MakeCurrent(bool) override { return false; }
    void BeginFrame() override {}
    void PresentFrame(int32_t) override {}
    int32_t GetCaptureId() const override { return 0; }
    void PostPlayMessage(uint32_t, intptr_t, intptr_t) override {}
    void Invalidate() override {}
    bool InsertPageGrab(std::unique_ptr<CDib>) override { return false; }
    bool DrawCanvasBackground(const CSceneGraph&, int32_t, int32_t) override { return false; }
    bool DrawCanvasOverlay(int32_t, int32_t) override { return false; }
};

TEST_F(FrameBufferSet, ViewsAreDetachedAndOutputsShutDown)
{
    IdleView view;
    const int32_t last = m_manager->GetLastFrameBufferNumber();
    for (int32_t n = 0; n <= last; ++n) {
        m_manager->FindFrameBuffer(n)->SetCanvasView(&view);
    }
    m_manager->DetachAllViews();
    for (int32_t n = 0; n <= last; ++n) {
        EXPECT_EQ(m_manager->FindFrameBuffer(n)->GetCanvasView(), nullptr) << n;
    }
    Message(*m_outputs[0], 600);
    ASSERT_TRUE(m_outputs[0]->Play(false, -1));
    // The play is cancelled and its thread has ended when the call returns.
    m_manager->ShutdownAllOutputs();
    EXPECT_FALSE(m_outputs[0]->IsOutputPlayThreadBusy());
    EXPECT_FALSE(m_outputs[0]->IsRunning());
}

// A primitive that notes, when its message is deleted, whether another
// output still plays.
class PlayWitness : public CPrimitive
{
public:
    PlayWitness(const CFrameBuffer* watched, bool* stillPlaying) : m_watched(watched), m_stillPlaying(stillPlaying) {}
    ~PlayWitness() override { *m_stillPlaying = m_watched->IsOutputPlayThreadBusy() || m_watched->IsRunning(); }

private:
    const CFrameBuffer* m_watched;
    bool* m_stillPlaying;
};

// The manager goes as the document lets it go (DeleteAll): the last
// output's play has ended before the first output and its messages are
// deleted.
TEST_F(FrameBufferSet, EveryOutputsPlayEndsBeforeTheFirstBufferGoes)
{
    CFrameBuffer& last = *m_outputs[2];
    Message(last, 600);
    bool stillPlaying = true;
    orvia::CPlayItem* first = Message(*m_outputs[0], 0);
    auto* node = new CNode(new PlayWitness(&last, &stillPlaying), first->GetScene(), true);
    ASSERT_GE(first->GetScene()->AddLink(node, nullptr, -1, false), 0);
    ASSERT_TRUE(last.Play(false, -1));
    for (int i = 0; i < 500 && !last.IsRunning(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(last.IsRunning());
    orvia::IFrameBufferManager& manager = *m_manager;
    manager.DeleteAll();
    EXPECT_FALSE(stillPlaying) << "output 3 still played while output 1's messages were deleted";
    EXPECT_EQ(m_manager->GetCount(), 0);
    EXPECT_EQ(m_manager->GetCurrentNumber(), -1);
}

// The antialiasing stored for an output reaches its frame buffer when it is
// made, and what the buffer holds then is what is saved.
TEST_F(FrameBufferSet, EachOutputTakesAndSavesItsStoredAntialiasing)
{
    m_manager.reset();
    m_outputs.clear();
    const QString key = QStringLiteral("Board Configs\\Board1");
    Store().SetDword(key, QStringLiteral("FSA"), 1);
    Store().SetDword(key, QStringLiteral("FSASETTING"), 4);
    m_manager = std::make_unique<CFrameBufferMgr>();
    ASSERT_EQ(m_manager->AttachCanvasFrameBuffer(0, nullptr, 0), 0);
    const int32_t first = 0;
    const int32_t second = 1;
    CFrameBuffer* air = m_manager->AttachFrameBuffer(CFrameBufferMgr::kKindCanvas, 0, nullptr, 0, &first);
    CFrameBuffer* preview = m_manager->AttachFrameBuffer(CFrameBufferMgr::kKindCanvas, 0, nullptr, 0, &second);
    ASSERT_NE(air, nullptr);
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(air->GetAntialiasOn());
    EXPECT_EQ(air->GetAntialiasSetting(), 4);
    EXPECT_EQ(air->GetAntialiasSamples(), 4);
    EXPECT_FALSE(preview->GetAntialiasOn());
    EXPECT_EQ(preview->GetAntialiasSetting(), 0);

    air->SetAntialiasOn(false);
    preview->SetAntialiasOn(true);
    preview->SetAntialiasSetting(5);
    m_manager->SaveBoardConfigs();
    EXPECT_EQ(Store().GetDword(key, QStringLiteral("FSA"), 9), 0u);
    EXPECT_EQ(Store().GetDword(QStringLiteral("Board Configs\\Board2"), QStringLiteral("FSA"), 9), 1u);
    EXPECT_EQ(Store().GetDword(QStringLiteral("Board Configs\\Board2"), QStringLiteral("FSASETTING"), 9), 5u);
}

// Only the current buffer's title shows the messages folder.
TEST_F(FrameBufferSet, AnotherBuffersTitleShowsItsMessageAndName)
{
    orvia::CPlayItem* item = Message(*m_outputs[0], 0);
    item->SetFilePath(QStringLiteral("/air/0042.orv"));
    m_manager->SetCurrentFrameBuffer(m_outputs[1]->GetNumber());
    EXPECT_EQ(m_outputs[0]->GetViewTitle(), QStringLiteral("Msg: 42   ") + m_outputs[0]->GetName());
    EXPECT_TRUE(m_outputs[1]->GetViewTitle().contains(QStringLiteral("Dir: ")));
}

// The canvas view shows the current buffer: it moves with every change of
// the current buffer, and the buffer left takes the view the new one had.
TEST_F(FrameBufferSet, TheCanvasViewFollowsTheCurrentBuffer)
{
    IdleView canvasView;
    IdleView ownView;
    CFrameBuffer& air0 = *m_outputs[0];
    CFrameBuffer& air1 = *m_outputs[2];
    m_manager->SetCurrentFrameBuffer(air1.GetNumber());
    m_manager->SetDocumentCanvasView(&canvasView);
    air1.SetCanvasView(&canvasView);
    air0.SetCanvasView(&ownView);

    m_manager->SetCurrentFrameBuffer(air0.GetNumber());
    EXPECT_EQ(air0.GetCanvasView(), &canvasView);
    EXPECT_EQ(air1.GetCanvasView(), &ownView) << "the view the new current buffer had";
    EXPECT_TRUE(air1.IsMainReportOff()) << "no longer current";
    EXPECT_FALSE(air0.IsMainReportOff());

    m_manager->SelectFrameBuffer(air1.GetNumber(), true, true);
    EXPECT_EQ(air1.GetCanvasView(), &canvasView);
    EXPECT_EQ(air0.GetCanvasView(), &ownView);
    EXPECT_TRUE(m_manager->HasCanvasView());

    // Without the document's canvas view nothing draws into it any more.
    m_manager->SetDocumentCanvasView(nullptr);
    EXPECT_FALSE(m_manager->HasCanvasView());
    m_manager->SetCurrentFrameBuffer(air0.GetNumber());
    EXPECT_EQ(air1.GetCanvasView(), &ownView);
}

} // namespace

namespace {

using orvia::CPreferences;
using orvia::PrefInt;

TEST_F(FrameBufferSet, StopAllStopsEveryOutputWhichThenPlaysAgain)
{
    for (CFrameBuffer* fb : m_outputs) {
        Message(*fb, 600);
    }
    CFrameBuffer& canvas = *m_manager->FindFrameBuffer(0);
    ASSERT_TRUE(m_manager->PlayAllOutputs());
    m_manager->StopAllOutputs();
    for (CFrameBuffer* fb : m_outputs) {
        SCOPED_TRACE(fb->GetNumber());
        EXPECT_TRUE(fb->WasStopped());
        EXPECT_FALSE(fb->IsPlaying());
        EXPECT_FALSE(fb->IsStopRequested()) << "the stop's request ends with it";
    }
    EXPECT_FALSE(canvas.WasStopped()) << "the canvas buffer is not an output";
    for (CFrameBuffer* fb : m_outputs) {
        StopAndWait(*fb);
    }
    // Nothing is left that refuses the next play.
    ASSERT_TRUE(m_manager->PlayAllOutputs());
    for (CFrameBuffer* fb : m_outputs) {
        EXPECT_TRUE(fb->IsPlaying()) << fb->GetNumber();
        StopAndWait(*fb);
    }
}

// A play handed to its thread counts as the thread's work at once: a stop
// that comes before the thread has begun it waits for it like any other, and
// the next play is not refused by a thread that starts late.
TEST_F(FrameBufferSet, APlayHandedToItsThreadKeepsItBusyUntilItHasRun)
{
    CFrameBuffer& air = *m_outputs[0];
    Message(air, 600);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(air.Play(false, -1));
        EXPECT_TRUE(air.IsOutputPlayThreadBusy()) << "busy from the hand-over";
        StopAndWait(air);
        EXPECT_FALSE(air.IsOutputPlayThreadBusy());
    }
}

// A main window that notes the manager's announcements; when it hears that
// the outputs stop it notes which of them still play.
class NotedAnnouncements : public orvia::IOutputMainWindow
{
public:
    intptr_t SendOutputMessage(int32_t, uint32_t, int32_t, orvia::CPlayItem*, const QString&) override { return 0; }
    void NotifyOutputsStopping() override
    {
        std::vector<bool> playing;
        for (CFrameBuffer* fb : outputs)
            playing.push_back(fb->IsPlaying());
        stops.push_back(playing);
    }
    void AnnounceFrameRate(float framesPerSecond) override { rates.push_back(framesPerSecond); }
    void ReportStreamError(int32_t, bool, CFrameBuffer&) override {}
    std::vector<CFrameBuffer*> outputs;
    std::vector<std::vector<bool>> stops;
    std::vector<float> rates;
};

TEST_F(FrameBufferSet, StopAllTellsTheMainWindowBeforeAnyOutputStops)
{
    NotedAnnouncements window;
    window.outputs = m_outputs;
    const orvia::ScopedService<orvia::IOutputMainWindow> installed(&window);
    for (CFrameBuffer* fb : m_outputs)
        Message(*fb, 600);
    ASSERT_TRUE(m_manager->PlayAllOutputs());
    m_manager->StopAllOutputs();
    ASSERT_EQ(window.stops.size(), 1u) << "once for all outputs";
    EXPECT_EQ(window.stops[0], std::vector<bool>(m_outputs.size(), true));
    for (CFrameBuffer* fb : m_outputs)
        StopAndWait(*fb);
}

TEST_F(FrameBufferSet, TheMainFramesPauseReleaseModeReleasesThePause)
{
    const orvia::PauseEntry key{1, 0, 10, false};
    orvia::CPauseCheck& current = m_outputs[0]->GetPauseCheck();
    orvia::CPauseCheck& other = m_outputs[2]->GetPauseCheck();
    m_manager->SetCurrentFrameBuffer(m_outputs[0]->GetNumber());

    // Without a main frame: mode 1, the current output's pause alone.
    ASSERT_FALSE(current.Poll(&key));
    ASSERT_FALSE(other.Poll(&key));
    EXPECT_TRUE(m_manager->ReleasePauseFromMainFrame());
    EXPECT_TRUE(current.Poll(nullptr));
    EXPECT_FALSE(other.Poll(nullptr)) << "another output keeps its pause";

    // "PAUSE RELEASE" 3: every output's.
    CPreferences preferences;
    preferences.Set(PrefInt::PauseRelease, 3);
    const orvia::ScopedService<CPreferences> installed(&preferences);
    EXPECT_TRUE(m_manager->ReleasePauseFromMainFrame());
    EXPECT_TRUE(other.Poll(nullptr));
    preferences.Set(PrefInt::PauseRelease, 0);
    EXPECT_FALSE(m_manager->ReleasePauseFromMainFrame()) << "an unknown mode releases nothing";
}

TEST_F(FrameBufferSet, VgeLocksThatNoLongerMatchTheirPreferenceAreCleared)
{
    EXPECT_EQ(m_manager->GetVgeLock(0), 0) << "made without a main frame";
    CPreferences preferences;
    const int32_t stored[] = {1, 2, 3, 0, 5};
    const PrefInt slots[] = {PrefInt::Vge1Lock, PrefInt::Vge2Lock, PrefInt::Vge3Lock, PrefInt::Vge4Lock,
                             PrefInt::Vge5Lock};
    for (size_t i = 0; i < 5; ++i)
        preferences.Set(slots[i], stored[i]);
    const orvia::ScopedService<CPreferences> installed(&preferences);
    CFrameBufferMgr manager;
    for (int32_t i = 0; i < CFrameBufferMgr::kVgeLocks; ++i)
        EXPECT_EQ(manager.GetVgeLock(i), stored[i]) << i;
    EXPECT_EQ(manager.GetVgeLock(5), 0);
    EXPECT_EQ(manager.GetVgeLock(-1), 0);
    preferences.Set(PrefInt::Vge2Lock, 7);
    preferences.Set(PrefInt::Vge5Lock, 0);
    manager.RefreshVgeLocks();
    const int32_t refreshed[] = {1, 0, 3, 0, 0};
    for (int32_t i = 0; i < CFrameBufferMgr::kVgeLocks; ++i)
        EXPECT_EQ(manager.GetVgeLock(i), refreshed[i]) << i;
    // A cleared lock stays cleared when its preference comes back.
    preferences.Set(PrefInt::Vge2Lock, 2);
    manager.RefreshVgeLocks();
    EXPECT_EQ(manager.GetVgeLock(1), 0);
}

TEST_F(FrameBufferSet, TheFrameRateComesFromAStandard)
{
    EXPECT_FLOAT_EQ(m_manager->SetFrameRateFromStandard(nullptr), 29.97f) << "the stored rate";
    const CS pal(720, 576, 59, 54, 0, 0, 25.0f);
    EXPECT_FLOAT_EQ(m_manager->SetFrameRateFromStandard(&pal), 25.0f);
    EXPECT_FLOAT_EQ(m_manager->GetFrameRate(), 25.0f);
    EXPECT_FLOAT_EQ(m_manager->SetFrameRateFromStandard(nullptr), 25.0f);
}

// A new rate, set or taken from a standard, is announced to the windows;
// asking for the stored rate announces nothing.
TEST_F(FrameBufferSet, ANewFrameRateIsAnnouncedThroughTheMainWindow)
{
    NotedAnnouncements window;
    const orvia::ScopedService<orvia::IOutputMainWindow> installed(&window);
    m_manager->SetFrameRate(59.94f);
    const CS pal(720, 576, 59, 54, 0, 0, 25.0f);
    m_manager->SetFrameRateFromStandard(&pal);
    m_manager->SetFrameRateFromStandard(nullptr);
    EXPECT_EQ(window.rates, (std::vector<float>{59.94f, 25.0f}));
}

TEST_F(FrameBufferSet, HighAndStandardDefinitionByKindAndBoard)
{
    CFrameBuffer& canvas = *m_manager->FindFrameBuffer(0);
    CFrameBuffer& air = *m_outputs[0];
    air.SetBoardNum(0);
    air.SetResolution(CS(1920, 1080, 1, 1, 0, 0, 29.97f));
    canvas.SetResolution(CS(720, 486, 9, 10, 0, 0, 29.97f));
    const struct
    {
        int32_t kind;
        int32_t board;
        bool hd;
        bool sd;
    } cases[] = {
        {CFrameBufferMgr::kKindCanvas, 0, true, false},   // the air output's 1080 lines; its entry is air only
        {CFrameBufferMgr::kKindCanvas, 5, false, false},  // no such board: the canvas buffer's 486 lines
        {CFrameBufferMgr::kKindSdLight, 5, false, true},
        {CFrameBufferMgr::kKindSd, 5, false, true},
        {CFrameBufferMgr::kKindVirtual, 5, false, true},
        {CFrameBufferMgr::kKindEffects, 0, false, true},
        {CFrameBufferMgr::kKindHd, 0, false, true},
        {CFrameBufferMgr::kKindGpu, 0, false, false},
        {CFrameBufferMgr::kKindExternal, 0, true, true},
        {512, 5, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " board " << c.board);
        EXPECT_EQ(m_manager->IsHDBoard(c.kind, c.board), c.hd);
        EXPECT_EQ(m_manager->IsSDBoard(c.kind, c.board), c.sd);
    }
    canvas.SetResolution(CS(1280, 720, 1, 1, 0, 0, 59.94f));
    EXPECT_TRUE(m_manager->IsHDBoard(CFrameBufferMgr::kKindSd, 5)) << "the canvas buffer's 720 lines";
}

TEST_F(FrameBufferSet, RenumberingKeepsTheCurrentNumberAndMovesTheViews)
{
    // Entries: 0 air channel 0 (FB1), 1 preview (FB2), 2 air channel 1 (FB3).
    IdleView canvasView;
    CFrameBuffer& air1 = *m_outputs[2];
    CFrameBuffer& preview = *m_outputs[1];
    m_manager->SetDocumentCanvasView(&canvasView);
    m_manager->SetCurrentFrameBuffer(air1.GetNumber());
    air1.SetCanvasView(&canvasView);
    m_manager->RenumberFrameBuffers();
    EXPECT_EQ(air1.GetNumber(), 2) << "the air outputs first";
    EXPECT_EQ(preview.GetNumber(), 3);
    EXPECT_EQ(m_manager->GetCurrentNumber(), 3) << "the current number stays";
    EXPECT_EQ(m_manager->GetCurrentFrameBuffer(), &preview);
    EXPECT_EQ(preview.GetCanvasView(), &canvasView) << "the views follow the current number";
    EXPECT_EQ(air1.GetCanvasView(), nullptr);
    EXPECT_TRUE(air1.IsMainReportOff());
    EXPECT_FALSE(preview.IsMainReportOff());
    // Numbers that do not change move nothing.
    m_manager->RenumberFrameBuffers();
    EXPECT_EQ(preview.GetCanvasView(), &canvasView);
    m_manager->SetDocumentCanvasView(nullptr);
}

// A touch layer that keeps the name of the screen attached to it.
class NamedScreenLayer : public orvia::IOverlayLayer
{
public:
    bool RefreshLayerObject() override { return true; }
    void AttachTouchScreen(const QString& name) override { m_name = name; }
    QString GetTouchScreenName() const override { return m_name; }

private:
    QString m_name;
};

class TwoTouchScreens : public orvia::ITouchScreenMap
{
public:
    std::vector<TouchScreen> GetTouchScreens() const override
    {
        return {{QStringLiteral("Panel A"), true}, {QStringLiteral("Panel B (unplugged)"), false}};
    }
};

TEST_F(FrameBufferSet, ChoosingAnOutputsTouchScreenRecordsEveryOutputsScreen)
{
    TwoTouchScreens screens;
    orvia::ScopedService<orvia::ITouchScreenMap> service(&screens);
    CFrameBuffer& second = *m_outputs[1];
    second.SetOverlayLayer(std::make_unique<NamedScreenLayer>());
    const QString key = QStringLiteral("Touch Framebuffer %1").arg(second.GetNumber());
    auto recorded = [&](const QString& name) {
        return Store().GetProfileString(QStringLiteral("Preferences"), name, QStringLiteral("unset"));
    };
    Store().WriteProfileString(QStringLiteral("Preferences"), key, QStringLiteral("unset"));

    EXPECT_EQ(m_outputs[0]->SetTouchscreenId(1), orvia::E_POINTER) << "an output without a touch layer";
    EXPECT_EQ(second.SetTouchscreenId(3), orvia::E_INVALIDARG) << "no third screen";
    EXPECT_EQ(second.SetTouchscreenId(2), orvia::E_INVALIDARG) << "the second screen's device is gone";
    EXPECT_EQ(recorded(key), QStringLiteral("unset")) << "a refused choice records nothing";

    EXPECT_EQ(second.SetTouchscreenId(1), orvia::S_OK);
    EXPECT_EQ(recorded(key), QStringLiteral("Panel A"));
    EXPECT_EQ(recorded(QStringLiteral("Touch Framebuffer %1").arg(m_outputs[2]->GetNumber())), QString())
        << "every output is written, one without a screen empty";

    EXPECT_EQ(second.SetTouchscreenId(0), orvia::S_OK) << "0 detaches the screen";
    EXPECT_EQ(recorded(key), QString());
}

} // namespace
