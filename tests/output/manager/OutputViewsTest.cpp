// The per-output view windows of the frame-buffer manager, against a views
// port that notes what it is asked: which outputs get a view of their own
// (AIR, 3D, 3D_LEFT; never a preview), where each is placed from its stored
// "FBView%d" layout, what is stored back, and that a view moves with the
// current buffer. And the steps a selection adds around the activation: the
// automation event 15, the main window's output flag, a preview leaving its
// still, the message number and scene-length mode.

#include "output/manager/FrameBufferMgr.h"

#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/playout/PlayoutTestSupport.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputDocument.h"
#include "output/ports/MainFrameOutputFlag.h"
#include "output/ports/OutputMainWindow.h"
#include "output/ports/OutputViews.h"
#include "output/ports/OutputClipDevices.h"
#include "output/ports/OutputGpiManager.h"
#include "output/ports/VideoCaptureDialog.h"
#include "support/AnsweringPresenter.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/SceneManager.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/VirtualOutputWnd.h"
#include "platform/prompt/PromptCollector.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "support/LogCapture.h"
#include "support/scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using orvia::CFrameBuffer;
using orvia::CFrameBufferMgr;

// A view the port made: the buffer it shows and its frame's place.
class PortView : public orvia::IOutputCanvasView
{
public:
    explicit PortView(CFrameBuffer& shown) : buffer(&shown) {}
    bool MakeCurrent(bool) override { return false; }
    void BeginFrame() override {}
    void PresentFrame(int32_t) override {}
    int32_t GetCaptureId() const override { return 0; }
    void PostPlayMessage(uint32_t, intptr_t, intptr_t) override {}
    void Invalidate() override { ++invalidated; }
    bool InsertPageGrab(std::unique_ptr<CDib>) override { return false; }
    bool DrawCanvasBackground(const CSceneGraph&, int32_t, int32_t) override { return false; }
    bool DrawCanvasOverlay(int32_t, int32_t) override { return false; }
    void ShowFrameBuffer(CFrameBuffer& shown) override { buffer = &shown; }
    CFrameBuffer* buffer;
    QRect place{10, 20, 300, 200};
    int32_t invalidated = 0;
};

class NotingViewPort : public orvia::IOutputViews
{
public:
    orvia::IOutputCanvasView* CreateView(CFrameBuffer& buffer) override
    {
        if (refuse)
            return nullptr;
        views.push_back(std::make_unique<PortView>(buffer));
        made.push_back(buffer.GetNumber());
        return views.back().get();
    }
    void DestroyView(orvia::IOutputCanvasView* view) override
    {
        for (auto it = views.begin(); it != views.end(); ++it) {
            if (it->get() == view) {
                destroyed.push_back((*it)->buffer->GetNumber());
                views.erase(it);
                return;
            }
        }
    }
    bool IsOutputView(const orvia::IOutputCanvasView* view) const override { return Find(view) != nullptr; }
    bool GetViewFrameRect(const orvia::IOutputCanvasView* view, QRect* rect) const override
    {
        const PortView* found = Find(view);
        if (found)
            *rect = found->place;
        return found != nullptr;
    }
    void MoveViewFrame(orvia::IOutputCanvasView* view, const QRect& rect) override
    {
        if (PortView* found = Find(view)) {
            found->place = rect;
            moves[found->buffer->GetNumber()] = rect;
        }
    }
    bool IsPlacementVisible(const QRect& rect) const override { return clientArea.contains(rect); }
    PortView* Find(const orvia::IOutputCanvasView* view) const
    {
        for (const auto& made : views)
            if (made.get() == view)
                return made.get();
        return nullptr;
    }
    PortView* ViewOf(const CFrameBuffer& buffer) const { return Find(buffer.GetCanvasView()); }

    std::vector<std::unique_ptr<PortView>> views;
    std::vector<int32_t> made;
    std::vector<int32_t> destroyed;
    std::map<int32_t, QRect> moves;
    QRect clientArea{0, 0, 1600, 1000};
    bool refuse = false;
};

class ViewsCanvasView : public orvia::IOutputCanvasView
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

// The document side: the number it keeps, the lengths it is given.
class NumberDocument : public orvia::IOutputDocument
{
public:
    void UpdateAllViews(uint32_t, orvia::CPlayItem*) override {}
    void ClearTextEditingPage() override {}
    void OnSceneClearing(orvia::CPlayItem*) override {}
    void OnSceneCleared(int32_t, CSceneGraph*) override {}
    void SetActiveScene(const QString&, orvia::CPlayItem*) override {}
    void ShowScene(orvia::CPlayItem*) override {}
    void SetModifiedFlag(bool) override {}
    void ClearUndoList() override {}
    void NotifyViews(uint32_t hint, CSceneGraph*, CNode*) override { hints.push_back(hint); }
    void TakeCanvasStandard(const CS&) override {}
    void TakeMessagePath(const QString&) override {}
    void SetAnimationLength(int32_t frames) override { lengths.push_back(frames); }
    bool HasCanvasView() override { return true; }
    int32_t GetMessageNumber() const override { return number; }
    void SetMessageNumber(int32_t value) override { number = value; }
    int32_t number = 17;
    std::vector<uint32_t> hints;
    std::vector<int32_t> lengths;
};

// The main frame's output flag, as InvalidateCurrentFB keeps it.
class FlagWindow : public orvia::IMainFrameOutputFlag
{
public:
    bool GetOutputFlag() const override { return flag; }
    void ClearOutputFlag() override { SetOutputFlag(false); }
    void SetOutputFlag(bool on) override
    {
        flag = on;
        changes.push_back(on);
    }
    bool flag = false;
    std::vector<bool> changes;
};

// FB0 the canvas buffer; FB1 AIR, FB2 PREVIEW, FB3 AIR on outputs 0 to 2.
class OutputViewsTest : public orvia::test::SceneTest
{
protected:
    void SetUp() override
    {
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Board Configs"));
        for (int32_t n = 0; n < 6; ++n)
            orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CFrameBufferMgr::FrameBufferViewName(n));
        m_manager = std::make_unique<CFrameBufferMgr>();
        ASSERT_EQ(m_manager->AttachCanvasFrameBuffer(0, nullptr, 0), 0);
        const int32_t roles[] = {orvia::kRoleAir, orvia::kRolePreview, orvia::kRoleAir};
        for (int32_t i = 0; i < 3; ++i) {
            const int32_t index = i;
            m_manager->SetFrameBufferRole(i, roles[i], i == 2 ? 1 : 0);
            m_outputs.push_back(m_manager->AttachFrameBuffer(CFrameBufferMgr::kKindCanvas, 0, nullptr, 0, &index));
            ASSERT_NE(m_outputs.back(), nullptr);
        }
        m_manager->SetDocumentCanvasView(&m_canvas);
        m_manager->SetDocument(&m_document);
        m_manager->SelectFrameBuffer(1, false, false);
    }
    void TearDown() override
    {
        m_manager.reset();
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Board Configs"));
        for (int32_t n = 0; n < 6; ++n)
            orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CFrameBufferMgr::FrameBufferViewName(n));
    }
    static void StoreLayout(int32_t number, const QRect& rect)
    {
        CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        const QString key = CFrameBufferMgr::FrameBufferViewName(number);
        store.CreateKey(key);
        store.SetDword(key, QStringLiteral("Left"), static_cast<uint32_t>(rect.left()));
        store.SetDword(key, QStringLiteral("Top"), static_cast<uint32_t>(rect.top()));
        store.SetDword(key, QStringLiteral("Right"), static_cast<uint32_t>(rect.left() + rect.width()));
        store.SetDword(key, QStringLiteral("Bottom"), static_cast<uint32_t>(rect.top() + rect.height()));
    }
    static QRect StoredLayout(int32_t number)
    {
        const CRegistryStore& store = orvia::ServiceOrDefault<CRegistryStore>();
        const QString key = CFrameBufferMgr::FrameBufferViewName(number);
        auto dword = [&](const char* name) {
            const auto value = store.GetValue(key, QString::fromLatin1(name));
            return value ? static_cast<int32_t>(value->number) : -1;
        };
        return QRect(QPoint(dword("Left"), dword("Top")), QPoint(dword("Right") - 1, dword("Bottom") - 1));
    }

    NotingViewPort m_port;
    orvia::ScopedService<orvia::IOutputViews> m_installed{&m_port};
    ViewsCanvasView m_canvas;
    NumberDocument m_document;
    std::unique_ptr<CFrameBufferMgr> m_manager;
    std::vector<CFrameBuffer*> m_outputs;
};

TEST_F(OutputViewsTest, AirOutputsThatAreNotCurrentGetTheirOwnViewsAndHidingDestroysThem)
{
    m_manager->ShowOutputViews(true);
    EXPECT_TRUE(m_manager->GetOutputViewsShown());
    // FB1 is current (the canvas view); FB2 is a preview; FB3 gets a view.
    EXPECT_EQ(m_port.made, (std::vector<int32_t>{3}));
    EXPECT_EQ(m_outputs[0]->GetCanvasView(), &m_canvas);
    EXPECT_EQ(m_outputs[1]->GetCanvasView(), nullptr);
    ASSERT_NE(m_port.ViewOf(*m_outputs[2]), nullptr);
    EXPECT_TRUE(m_outputs[2]->HasOwnView());
    EXPECT_FALSE(m_outputs[0]->HasOwnView());

    // Showing again makes nothing twice.
    m_manager->ShowOutputViews(true);
    EXPECT_EQ(m_port.made.size(), 1u);

    m_manager->ShowOutputViews(false);
    EXPECT_FALSE(m_manager->GetOutputViewsShown());
    EXPECT_EQ(m_port.destroyed, (std::vector<int32_t>{3}));
    EXPECT_EQ(m_outputs[2]->GetCanvasView(), nullptr);
    EXPECT_EQ(m_outputs[0]->GetCanvasView(), &m_canvas) << "the canvas view stays";
    // Its place was kept as it was hidden.
    EXPECT_EQ(StoredLayout(3), QRect(10, 20, 300, 200));
}

TEST_F(OutputViewsTest, AViewThatCannotBeMadeLeavesTheOutputWithoutOne)
{
    m_port.refuse = true;
    orvia::PromptCollector prompts;
    m_manager->ShowOutputViews(true);
    EXPECT_EQ(m_outputs[2]->GetCanvasView(), nullptr);
    // The operator is told with a stop icon.
    const QString failed = QStringLiteral("Failed to create canvas for FB%1").arg(m_outputs[2]->GetNumber());
    ASSERT_EQ(prompts.Count(), 1u);
    EXPECT_EQ(prompts.Records()[0].text, failed);
    EXPECT_EQ(prompts.Records()[0].icon, orvia::PromptIcon::Error);
    EXPECT_FALSE(m_outputs[2]->CreateView());
    EXPECT_EQ(prompts.Count(), 2u);
    // Without the port no output gets a view at all.
    orvia::ScopedService<orvia::IOutputViews> none(nullptr);
    EXPECT_FALSE(m_outputs[2]->CreateView());
    EXPECT_FALSE(m_outputs[2]->DestroyView());
}

TEST_F(OutputViewsTest, TheStoredPlaceOfEachViewIsUsedWhenTheMainWindowCanShowIt)
{
    struct Case
    {
        const char* what;
        bool storeOwn;
        QRect own;
        bool storeCurrent;
        QRect current;
        bool moved;
        QRect expected;
    };
    const QRect initial(10, 20, 300, 200);
    const Case cases[] = {
        {"its own place", true, QRect(100, 100, 320, 180), false, {}, true, QRect(100, 100, 320, 180)},
        {"a place outside the client area stays unused", true, QRect(1500, 900, 320, 180), false, {}, false, initial},
        {"an empty place takes the current buffer's", true, QRect(), true, QRect(40, 50, 200, 100), true,
         QRect(40, 50, 200, 100)},
        {"none stored, four buffers: left where it is", false, {}, true, QRect(40, 50, 200, 100), false, initial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_manager->ShowOutputViews(false);
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CFrameBufferMgr::FrameBufferViewName(1));
        orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(CFrameBufferMgr::FrameBufferViewName(3));
        if (c.storeOwn)
            StoreLayout(3, c.own);
        if (c.storeCurrent)
            StoreLayout(1, c.current);
        m_port.moves.clear();
        m_manager->ShowOutputViews(true);
        PortView* view = m_port.ViewOf(*m_outputs[2]);
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(m_port.moves.count(3) == 1, c.moved);
        EXPECT_EQ(view->place, c.expected);
    }
}

TEST_F(OutputViewsTest, WithTwoOutputsAViewWithoutAStoredPlaceTakesTheCurrentBuffers)
{
    // FB2, the preview, goes: the outputs are 1 and 2 (the last number 2).
    m_manager->DeleteFrameBuffer(m_outputs[1]);
    m_manager->RenumberFrameBuffers();
    ASSERT_EQ(m_manager->GetLastFrameBufferNumber(), 2);
    m_manager->SelectFrameBuffer(1, false, false);
    StoreLayout(1, QRect(60, 70, 400, 300));
    m_manager->ShowOutputViews(true);
    PortView* view = m_port.ViewOf(*m_outputs[2]);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->place, QRect(60, 70, 400, 300));
}

TEST_F(OutputViewsTest, SavingStoresEachViewsPlaceAndAnEmptyOneForTheCanvasView)
{
    StoreLayout(1, QRect(5, 5, 50, 50));
    m_manager->ShowOutputViews(true);
    m_port.ViewOf(*m_outputs[2])->place = QRect(200, 150, 640, 360);
    m_manager->SaveFrameBufferViews(true);
    EXPECT_EQ(StoredLayout(3), QRect(200, 150, 640, 360));
    EXPECT_TRUE(StoredLayout(1).isEmpty()) << "the canvas view keeps its own place";
    EXPECT_EQ(m_port.destroyed.size(), 0u) << "keeping the views destroys none";
}

TEST_F(OutputViewsTest, AnOutputsViewMovesToTheBufferThatWasCurrent)
{
    m_manager->ShowOutputViews(true);
    PortView* view = m_port.ViewOf(*m_outputs[2]);
    ASSERT_NE(view, nullptr);
    m_manager->SelectFrameBuffer(3, false, false);
    EXPECT_EQ(m_outputs[2]->GetCanvasView(), &m_canvas);
    EXPECT_EQ(m_outputs[0]->GetCanvasView(), view) << "FB1 shows in FB3's window now";
    EXPECT_EQ(view->buffer, m_outputs[0]);
    EXPECT_GE(view->invalidated, 1);
    // Deleting a buffer destroys its own view.
    m_manager->DeleteFrameBuffer(m_outputs[0]);
    EXPECT_EQ(m_port.views.size(), 0u);
}

TEST_F(OutputViewsTest, ASelectionFiresEvent15AndLeavesTheMainWindowsOutputFlagClear)
{
    orvia::test::PlayEvents events;
    FlagWindow window;
    orvia::ScopedService<orvia::IMainFrameOutputFlag> installed(&window);
    window.flag = true;
    m_outputs[2]->SetMainOutputFlag(true);

    m_manager->SelectFrameBuffer(3, true, true);

    const auto fired = events.Events();
    ASSERT_FALSE(fired.empty());
    EXPECT_EQ(fired.back(), std::make_pair(15, QStringLiteral("3")));
    // FB1 kept the flag it had; FB3 brought its own (set) and the selection
    // cleared it again.
    EXPECT_TRUE(m_outputs[0]->GetMainOutputFlag());
    EXPECT_FALSE(window.flag);
    EXPECT_EQ(window.changes.back(), false);
    EXPECT_EQ(m_document.hints.back(), 23u);

    // Without a document the buffer is made current and nothing is announced.
    m_manager->SetDocument(nullptr);
    const size_t before = events.Events().size();
    m_manager->SelectFrameBuffer(1, true, true);
    EXPECT_EQ(m_manager->GetCurrentNumber(), 1);
    EXPECT_EQ(events.Events().size(), before);
    m_manager->SetDocument(&m_document);
}

TEST_F(OutputViewsTest, APreviewOutputLeavesItsStillWhenItBecomesCurrent)
{
    m_manager->SetSelectionHold(true); // the preview itself is selected
    m_outputs[1]->SetPreviewHeld(true);
    m_manager->SelectFrameBuffer(2, true, false);
    EXPECT_EQ(m_manager->GetCurrentNumber(), 2);
    EXPECT_FALSE(m_outputs[1]->IsPreviewHeld());
    EXPECT_FALSE(m_outputs[1]->EndPreview(false)) << "nothing held any more";
    // An AIR output keeps a still it shows.
    m_outputs[2]->SetPreviewHeld(true);
    m_manager->SelectFrameBuffer(3, true, false);
    EXPECT_TRUE(m_outputs[2]->IsPreviewHeld());
}

TEST_F(OutputViewsTest, TheBufferTakesTheDocumentsNumberAndSceneLengthModeKeepsTheApplicationsLength)
{
    m_document.number = 123;
    m_manager->SelectFrameBuffer(3, true, true);
    EXPECT_EQ(m_outputs[2]->GetMessageNumber(), 123);
    const size_t lengths = m_document.lengths.size();
    ASSERT_GE(lengths, 1u);

    // In scene-length mode the buffer keeps the message's length itself.
    m_outputs[0]->SetSceneLengthMode(true, false);
    m_manager->SelectFrameBuffer(1, true, true);
    EXPECT_EQ(m_document.lengths.size(), lengths) << "the application's length stays";
    orvia::CPlayItem* item = m_outputs[0]->GetCanvasSceneManager()->GetCurrentItem();
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(m_outputs[0]->GetEndFrame(), item->GetPlayLength());
}

} // namespace

namespace {

// The boards' start-up settings: every output with an index takes its
// record (the virtual output and the plain outputs have nothing of a board
// to refuse); one without an index fails the whole; the splash window hears
// each output and the end.
TEST_F(OutputViewsTest, EachOutputTakesItsBoardRecordAtStartUp)
{
    orvia::test::LogCapture log;
    const orvia::HardwareSettingsBlock records{};
    EXPECT_TRUE(m_manager->InitializeBoards(records));
    EXPECT_EQ(log.Count("SplashScreen", "Initializing SD Board 0"), 3u) << "boardless outputs have board number -1";
    EXPECT_EQ(log.Count("SplashScreen", "Board Load Complete"), 1u);
    EXPECT_TRUE(m_manager->ApplyHardwareSettings());

    // An output that has no entry in the output table takes no record.
    ASSERT_NE(m_manager->AttachFrameBuffer(CFrameBufferMgr::kKindCanvas, 0, nullptr, 0, nullptr), nullptr);
    EXPECT_FALSE(m_manager->InitializeBoards(records));
    EXPECT_TRUE(m_manager->ApplyHardwareSettings()) << "the start-up goes on";
}

} // namespace

namespace {

class NotedCaptureDialog : public orvia::IVideoCaptureDialog
{
public:
    bool Prepare() override
    {
        ++prepared;
        return true;
    }
    void Show() override { ++shown; }
    void Destroy() override { ++destroyed; }
    int32_t prepared = 0;
    int32_t shown = 0;
    int32_t destroyed = 0;
};

TEST(VideoCaptureDialog, ItIsShownOnlyWithASourceAndGoesWithTheManager)
{
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Board Configs"));
    NotedCaptureDialog dialog;
    orvia::ScopedService<orvia::IVideoCaptureDialog> installed(&dialog);
    auto presenter = std::make_shared<orvia::test::AnsweringPresenter>(orvia::IDOK);
    ASSERT_TRUE(orvia::UiThread::Initialize());
    orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(presenter);
    {
        CFrameBufferMgr manager;
        ASSERT_EQ(manager.AttachCanvasFrameBuffer(0, nullptr, 0), 0);
        EXPECT_FALSE(manager.ShowVideoCaptureDialog());
        EXPECT_EQ(presenter->texts, QStringList{QStringLiteral("No sources available for video capture channel")});
        EXPECT_EQ(dialog.prepared, 1) << "made and placed all the same";
        EXPECT_EQ(dialog.shown, 0);
        const int32_t index = 0;
        ASSERT_NE(manager.AttachFrameBuffer(CFrameBufferMgr::kKindCanvas, 0, nullptr, 0, &index), nullptr);
        EXPECT_TRUE(manager.ShowVideoCaptureDialog());
        EXPECT_EQ(dialog.shown, 1);
        EXPECT_EQ(presenter->texts.size(), 1);
    }
    EXPECT_EQ(dialog.destroyed, 1);
    orvia::ServiceOrDefault<orvia::PromptService>().SetPresenter(nullptr);
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Board Configs"));
}

} // namespace

namespace {

class NotedClipDevices : public orvia::IOutputClipDevices
{
public:
    void SetCurrentFrameBuffer(int32_t number) override { current.push_back(number); }
    bool IsDeviceReady(int32_t port) override
    {
        asked.push_back(port);
        return true;
    }
    std::vector<int32_t> current;
    std::vector<int32_t> asked;
};

TEST_F(OutputViewsTest, TheClipControlPanelFollowsANotifiedSelectionAndTheClipDeviceIsAskedAtStartUp)
{
    NotedClipDevices clips;
    orvia::ScopedService<orvia::IOutputClipDevices> installed(&clips);
    m_manager->SelectFrameBuffer(3, true, false);
    m_manager->SelectFrameBuffer(2, false, false); // not notified; the preview skipped to 3
    EXPECT_EQ(clips.current, (std::vector<int32_t>{3}));
    m_manager->ApplyHardwareSettings();
    EXPECT_EQ(clips.asked, (std::vector<int32_t>{1}));
}

class NotedGpiManager : public orvia::IOutputGpiManager
{
public:
    bool Exists() const override { return made; }
    bool Create(int32_t deviceCount) override
    {
        counts.push_back(deviceCount);
        made = answer;
        return answer;
    }
    bool TriggerGpi(int32_t) override { return false; }
    int32_t TriggerGpo(int32_t, int32_t) override { return 0; }
    bool answer = true;
    bool made = false;
    std::vector<int32_t> counts;
};

TEST(BoardSearchGpi, TheGpiManagerIsMadeOnceForTheHardwareOutputs)
{
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Board Configs"));
    struct Case
    {
        const char* what;
        bool answer;
        const char* said;
    };
    const Case cases[] = {{"it starts", true, "GPI initialization complete"},
                          {"it fails", false, "GPI initialization FAILED!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NotedGpiManager gpi;
        gpi.answer = c.answer;
        orvia::ScopedService<orvia::IOutputGpiManager> installed(&gpi);
        orvia::test::LogCapture log;
        CFrameBufferMgr manager;
        manager.SearchBoards();
        ASSERT_EQ(gpi.counts.size(), 1u);
        EXPECT_EQ(gpi.counts.front(), manager.CountHardwareOutputs());
        EXPECT_EQ(log.Count("SplashScreen", "Searching for GPI devices..."), 1u);
        EXPECT_EQ(log.Count("SplashScreen", c.said), 1u);
        // A manager that exists already is not made again.
        if (c.answer) {
            manager.SearchBoards();
            EXPECT_EQ(gpi.counts.size(), 1u);
        }
    }
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Board Configs"));
}

} // namespace

namespace {

// Closing the output windows (SaveFrameBufferViews without keeping them):
// each window's place is saved before the window goes (saved after, the
// place would be lost: a buffer without a window saves nothing).
TEST(OutputWindowsClosing, AnOutputWindowSavesItsPlaceBeforeItGoes)
{
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Board Configs"));
    CFrameBufferMgr manager;
    ASSERT_EQ(manager.AttachCanvasFrameBuffer(0, nullptr, 0), 0);
    const int32_t board = 0;
    const int32_t index = 0;
    auto* output = dynamic_cast<orvia::CFrameBufferVirtual*>(
        manager.AttachFrameBuffer(CFrameBufferMgr::kKindVirtual, 1, &board, 0, &index));
    ASSERT_NE(output, nullptr);
    ASSERT_EQ(output->ShowOutputWindow(orvia::CVirtualOutputWnd::kShow), 1);
    const QString section = output->GetOutputWindow()->GetName();
    const QRect place = output->GetOutputWindow()->GetScreenRect();
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(section);

    manager.SaveFrameBufferViews(false);

    EXPECT_EQ(output->GetOutputWindow(), nullptr) << "the window went";
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(section, QStringLiteral("Left"), -12345), place.left());
    EXPECT_EQ(orvia::ServiceOrDefault<CRegistryStore>().GetProfileInt(section, QStringLiteral("Top"), -12345), place.top());
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(section);
    orvia::ServiceOrDefault<CRegistryStore>().DeleteKey(QStringLiteral("Board Configs"));
}

} // namespace
