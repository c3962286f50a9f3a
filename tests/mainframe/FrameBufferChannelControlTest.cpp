// The canvas document's output commands on the real frame-buffer manager:
// FB0 the canvas buffer, FB1 and FB2 virtual outputs on air, FB3 a virtual
// output in the preview role. The document reaches them only through the
// installed channel control, as in the program.

#include "mainframe/FrameBufferChannelControl.h"
#include "mainframe/HeldCanvasView.h"
#include "mainframe/OutputControlDefaults.h"

#include "document/DocumentCommands.h"
#include "document/TimelineDoc.h"
#include "document/message/DocumentStreamSections.h"
#include "document/ports/DocumentChoices.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/manager/FrameBufferMgr.h"
#include "output/manager/FrameBufferRoles.h"
#include "output/ports/MainFrameOutputFlag.h"
#include "output/virtual/FrameBufferVirtual.h"
#include "output/virtual/VirtualOutputWnd.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputMainWindow.h"
#include "output/ports/OutputViews.h"
#include "platform/messaging/Messaging.h"
#include "platform/registry/RegistryStore.h"
#include "platform/services/ServiceSlot.h"
#include "platform/threads/UiThread.h"
#include "scene/graph/SceneGraph.h"
#include "scene/node/Node.h"
#include "scene/primitive/Primitive.h"
#include "scene/ports/SceneStreamSections.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace orvia::test {
namespace {

using namespace orvia::cmd;

class ChosenSwap : public IDocumentDialogs
{
public:
    int32_t ChooseSwapOutput(const std::vector<int32_t>& candidates) override
    {
        offered = candidates;
        return choice;
    }
    std::vector<int32_t> offered;
    int32_t choice = -1;
};

class FrameBufferChannelControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "orvia_tests_mainframe";
        static char* argv[] = {name, nullptr};
        static QCoreApplication* app = QCoreApplication::instance() ? nullptr : new QCoreApplication(argc, argv);
        (void)app;
        UiThread::Initialize();
        store = std::make_unique<CRegistryStore>(settingsDir.file("settings.reg"));
        document = std::make_unique<CTimelineDoc>();
        document->OnNewDocument();
        manager = CFrameBufferChannelControl::RealManagerOf(*document);
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->AttachCanvasFrameBuffer(0, nullptr, 0), 0);
        AttachVirtual(0, kRoleAir);
        AttachVirtual(1, kRoleAir);
        AttachVirtual(2, kRolePreview);
        ASSERT_EQ(manager->GetCount(), 4);
        manager->SetCurrentFrameBuffer(1);
        control = std::make_unique<CFrameBufferChannelControl>(*document, *manager);
        service = std::make_unique<ScopedService<IOutputChannelControl>>(control.get());
    }
    void TearDown() override
    {
        service.reset();
        control.reset();
        if (document)
            document->OnCloseDocument();
        document.reset();
    }
    void AttachVirtual(int32_t index, int32_t role)
    {
        manager->SetFrameBufferRole(index, role, index);
        const int32_t board = index;
        ASSERT_NE(manager->AttachFrameBuffer(CFrameBufferMgr::kKindVirtual, 1, &board, 0, &index), nullptr);
    }
    CFrameBuffer& Fb(int32_t number) { return *manager->FindFrameBuffer(number); }
    CommandState Update(uint32_t id)
    {
        CommandState state;
        EXPECT_TRUE(document->OnUpdateCommand(id, state)) << id;
        return state;
    }

    TempDir settingsDir;
    std::unique_ptr<CRegistryStore> store;
    std::unique_ptr<CTimelineDoc> document;
    CFrameBufferMgr* manager = nullptr;
    std::unique_ptr<CFrameBufferChannelControl> control;
    std::unique_ptr<ScopedService<IOutputChannelControl>> service;
};

TEST_F(FrameBufferChannelControlTest, EachChannelAnswersFromItsBufferAndTheOutputTable)
{
    struct Case
    {
        int32_t number;
        bool exists;
        bool hardware;
        bool live;
        int32_t role;
        int32_t group;
        int32_t inUse;
    };
    const Case cases[] = {
        {0, true, false, false, kRoleNone, CFrameBufferMgr::kKindCanvas, 0},
        {1, true, true, true, kRoleAir, CFrameBufferMgr::kKindVirtual, 0},
        {3, true, true, true, kRolePreview, CFrameBufferMgr::kKindVirtual, 0},
        {4, false, false, false, kRoleNone, -1, 1},
        {-1, false, false, false, kRoleNone, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(control->Exists(c.number), c.exists);
        EXPECT_EQ(control->IsHardwareOutput(c.number), c.hardware);
        EXPECT_EQ(control->IsLiveOutput(c.number), c.live);
        EXPECT_EQ(control->GetRole(c.number), c.role);
        EXPECT_EQ(control->GetOutputGroup(c.number), c.group);
        EXPECT_EQ(control->GetInUse(c.number), c.inUse);
        EXPECT_FALSE(control->IsBusy(c.number, 0));
        EXPECT_FALSE(control->IsBusy(c.number, 1));
    }
    EXPECT_EQ(control->GetLastNumber(), 3);
    // The virtual outputs are not outputs of a device library.
    EXPECT_EQ(control->CountHardwareOutputs(), 0);
}

TEST_F(FrameBufferChannelControlTest, ChannelCommandsMakeTheManagersBufferCurrent)
{
    // Channel button 2 from the tool bar.
    ASSERT_TRUE(document->OnCommand(ID_EDIT_FB1 + 1));
    EXPECT_EQ(manager->GetCurrentNumber(), 2);
    EXPECT_EQ(document->GetFrameBufferNumber(), 2);
    // Next free output after FB2: FB3 is the preview, which the manager skips, wrapping to FB1.
    ASSERT_TRUE(document->OnCommand(ID_SELECT_NEXT_OUTPUT));
    EXPECT_EQ(manager->GetCurrentNumber(), 1);
    // Buttons: a channel on air is offered and pressed when current; the preview channel never is.
    EXPECT_TRUE(Update(ID_PREVIEW_CHANNEL_1).enabled);
    EXPECT_TRUE(Update(ID_PREVIEW_CHANNEL_1).checked);
    EXPECT_TRUE(Update(ID_PREVIEW_CHANNEL_1 + 1).enabled);
    EXPECT_FALSE(Update(ID_PREVIEW_CHANNEL_1 + 1).checked);
    EXPECT_FALSE(Update(ID_PREVIEW_CHANNEL_1 + 2).enabled);
    EXPECT_FALSE(Update(ID_PREVIEW_CHANNEL_1 + 3).enabled);
}

TEST_F(FrameBufferChannelControlTest, SwapOutputExchangesTheMessagesOfTwoOutputsOfOneKind)
{
    CSceneGraph* first = Fb(1).GetScene();
    CSceneGraph* second = Fb(2).GetScene();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);
    ChosenSwap dialogs;
    dialogs.choice = 2;
    ScopedService<IDocumentDialogs> dialogService(&dialogs);
    Fb(1).SetSceneLengthMode(true, false);
    EXPECT_TRUE(Update(ID_SWAP_OUTPUT).enabled);
    ASSERT_TRUE(document->OnCommand(ID_SWAP_OUTPUT));
    // FB2 and the preview output FB3 are virtual outputs like FB1.
    EXPECT_EQ(dialogs.offered, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(Fb(1).GetScene(), second);
    EXPECT_EQ(Fb(2).GetScene(), first);
    EXPECT_FALSE(Fb(1).IsSceneLengthMode()) << "the scene-length modes went with the scenes";
    EXPECT_TRUE(Fb(2).IsSceneLengthMode());
    EXPECT_EQ(document->GetCurrentScene(), second);
}

// The main window's status rows as a swap reaches them.
class SwapStatusRows : public IOutputMainWindow
{
public:
    intptr_t SendOutputMessage(int32_t, uint32_t, int32_t, CPlayItem*, const QString&) override { return 0; }
    void NotifyOutputsStopping() override {}
    void AnnounceFrameRate(float) override {}
    void ReportStreamError(int32_t, bool, CFrameBuffer&) override {}
    bool UpdateOutputView(CFrameBuffer& buffer, int32_t kind) override
    {
        updates.push_back({buffer.GetNumber(), kind});
        return true;
    }
    std::vector<std::pair<int32_t, int32_t>> updates;
};

TEST_F(FrameBufferChannelControlTest, ASwapLeavesTheFirstOutputCurrentAndShowsTheSecondsNewMessage)
{
    SwapStatusRows rows;
    ScopedService<IOutputMainWindow> window(&rows);
    CSceneGraph* first = Fb(1).GetScene();
    CSceneGraph* second = Fb(2).GetScene();
    // Swapped from the second output's side: the first named is made current.
    manager->SetCurrentFrameBuffer(1);
    ASSERT_TRUE(control->SwapContents(2, 1));
    EXPECT_EQ(manager->GetCurrentNumber(), 2);
    EXPECT_EQ(Fb(2).GetScene(), first);
    EXPECT_EQ(document->GetCurrentScene(), first) << "the canvas shows the current output's new message";
    // Both redraws show themselves; the swap's last word is the second's row.
    ASSERT_FALSE(rows.updates.empty());
    EXPECT_EQ(rows.updates.back(), std::make_pair(1, 1));
    EXPECT_EQ(Fb(1).GetScene(), second);
    // A refused swap selects nothing and shows nothing.
    rows.updates.clear();
    EXPECT_FALSE(control->SwapContents(1, 1));
    EXPECT_EQ(manager->GetCurrentNumber(), 2);
    EXPECT_TRUE(rows.updates.empty());
}

TEST_F(FrameBufferChannelControlTest, SwapIsRefusedBetweenUnlikeOrBusyBuffers)
{
    CSceneGraph* canvas = Fb(0).GetScene();
    CSceneGraph* air = Fb(1).GetScene();
    LogCapture log;
    EXPECT_FALSE(control->SwapContents(0, 1)); // a canvas buffer and a virtual output
    EXPECT_FALSE(control->SwapContents(1, 1));
    EXPECT_FALSE(control->SwapContents(1, 7));
    Fb(2).SetPlayPending(true);
    EXPECT_FALSE(control->SwapContents(1, 2));
    EXPECT_TRUE(control->IsBusy(2, 0));
    EXPECT_EQ(control->GetInUse(2), 1);
    Fb(2).SetPlayPending(false);
    EXPECT_EQ(Fb(0).GetScene(), canvas);
    EXPECT_EQ(Fb(1).GetScene(), air);
    EXPECT_EQ(log.Count("Main", "Cannot swap FB1 and FB2"), 1u);
}

TEST_F(FrameBufferChannelControlTest, TheMainFramesOutputAnswersThroughTheChannelControl)
{
    ScopedService<CTimelineDoc> documentService(document.get());
    COutputControlDefaults output;
    IOutputControl& port = output;
    EXPECT_EQ(port.GetLastNumber(), 3);
    EXPECT_EQ(port.GetRole(3), kRolePreview);
    EXPECT_EQ(port.GetRole(1), kRoleAir);
    ASSERT_TRUE(port.SwitchToFrameBuffer(2));
    EXPECT_EQ(manager->GetCurrentNumber(), 2);
    EXPECT_FALSE(port.ActivateFrameBuffer(7));
    CSceneGraph* first = Fb(1).GetScene();
    CSceneGraph* second = Fb(2).GetScene();
    ASSERT_TRUE(port.SwapFrameBuffers(1, 2));
    EXPECT_EQ(Fb(1).GetScene(), second);
    EXPECT_EQ(Fb(2).GetScene(), first);
    // Without the channel control swaps are refused, as before.
    service.reset();
    EXPECT_FALSE(port.SwapFrameBuffers(1, 2));
    EXPECT_EQ(port.GetRole(3), 1);
}

// The views port as the main frame's "DISPLAY ALL FB" reaches it: one
// view per AIR output that is not current, at a fixed place.
class PlacedOutputViews : public IOutputViews
{
public:
    class View : public IOutputCanvasView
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
    IOutputCanvasView* CreateView(CFrameBuffer&) override
    {
        views.push_back(std::make_unique<View>());
        return views.back().get();
    }
    void DestroyView(IOutputCanvasView* view) override
    {
        std::erase_if(views, [view](const auto& made) { return made.get() == view; });
    }
    bool IsOutputView(const IOutputCanvasView* view) const override
    {
        return std::any_of(views.begin(), views.end(), [view](const auto& made) { return made.get() == view; });
    }
    bool GetViewFrameRect(const IOutputCanvasView* view, QRect* rect) const override
    {
        *rect = QRect(70, 80, 320, 180);
        return IsOutputView(view);
    }
    void MoveViewFrame(IOutputCanvasView*, const QRect&) override {}
    bool IsPlacementVisible(const QRect&) const override { return true; }
    std::vector<std::unique_ptr<View>> views;
};

TEST_F(FrameBufferChannelControlTest, DisplayAllShowsTheOutputsOwnViewsAndSavingKeepsTheirPlaces)
{
    ScopedService<CTimelineDoc> documentService(document.get());
    PlacedOutputViews views;
    ScopedService<IOutputViews> viewsService(&views);
    CRegistryStore& layouts = orvia::ServiceOrDefault<CRegistryStore>();
    layouts.DeleteKey(QStringLiteral("FBView2"));
    COutputControlDefaults output;
    IOutputControl& port = output;

    port.SetDisplayAllFrameBuffers(true);
    EXPECT_TRUE(port.GetDisplayAllFrameBuffers());
    EXPECT_TRUE(manager->GetOutputViewsShown());
    // The AIR outputs (this document has no canvas view for the current
    // one to draw into); never the preview.
    ASSERT_EQ(views.views.size(), 2u);
    EXPECT_TRUE(Fb(1).HasOwnView());
    EXPECT_TRUE(Fb(2).HasOwnView());
    EXPECT_EQ(Fb(3).GetCanvasView(), nullptr);

    port.SaveFrameBufferViews();
    const auto left = layouts.GetValue(QStringLiteral("FBView2"), QStringLiteral("Left"));
    const auto right = layouts.GetValue(QStringLiteral("FBView2"), QStringLiteral("Right"));
    ASSERT_TRUE(left && right);
    EXPECT_EQ(left->number, 70u);
    EXPECT_EQ(right->number, 390u);
    EXPECT_EQ(views.views.size(), 2u) << "the places are kept, the views stay";

    port.SetDisplayAllFrameBuffers(false);
    EXPECT_FALSE(port.GetDisplayAllFrameBuffers());
    EXPECT_TRUE(views.views.empty());
    EXPECT_EQ(Fb(2).GetCanvasView(), nullptr);
    layouts.DeleteKey(QStringLiteral("FBView1"));
    layouts.DeleteKey(QStringLiteral("FBView2"));
}

TEST_F(FrameBufferChannelControlTest, EraseCommandsStopTheLiveOutputs)
{
    LogCapture log;
    ASSERT_TRUE(document->OnCommand(ID_ERASE_ACTIVE_OUTPUT));
    EXPECT_TRUE(Fb(1).WasStopped());
    EXPECT_FALSE(Fb(2).WasStopped());
    EXPECT_EQ(log.Count("Main", "Erase FB1"), 1u);
    ASSERT_TRUE(document->OnCommand(ID_ERASE_ALL_OUTPUTS));
    EXPECT_TRUE(Fb(2).WasStopped());
    EXPECT_TRUE(Fb(3).WasStopped());
    // The canvas buffer is no live output: it keeps its message.
    EXPECT_FALSE(Fb(0).WasStopped());
    EXPECT_EQ(log.Count("Main", "Erasing all outputs"), 1u);
}

TEST_F(FrameBufferChannelControlTest, TransferCopiesTheMessageOntoTheNextOutputAndComesBack)
{
    CDocumentStreamSections sections;
    ScopedService<ISceneStreamSections> sectionsService(&sections);
    CSceneGraph* source = Fb(1).GetScene();
    ASSERT_NE(source, nullptr);
    auto* node = new CNode(new CPrimitive(false), source, true);
    node->SetName(QStringLiteral("Lower third"));
    ASSERT_GE(source->AddLink(node, nullptr, -1, true), 0);
    ASSERT_EQ(Fb(2).GetScene()->GetNextNode(nullptr), nullptr);

    ASSERT_TRUE(document->OnCommand(ID_TRANSFER_TO_NEXT_OUTPUT));
    EXPECT_EQ(manager->GetCurrentNumber(), 1);
    CNode* copied = Fb(2).GetScene()->GetNextNode(nullptr);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetName(), "Lower third");
    // The source keeps its message.
    EXPECT_EQ(source->GetNextNode(nullptr), node);
}

} // namespace
} // namespace orvia::test

namespace orvia::test {
namespace {

// A default-effect file loaded through the document reaches every output at once.
TEST_F(FrameBufferChannelControlTest, LoadedDefaultEffectsReachEveryOutput)
{
    CRegistryStore& settings = orvia::ServiceOrDefault<CRegistryStore>();
    settings.SetString(QStringLiteral("CutEffects"), QStringLiteral("EFFECT IN"), QStringLiteral("Dissolve"));
    settings.SetString(QStringLiteral("CutEffects"), QStringLiteral("EFFECT OUT"), QStringLiteral("Wipe"));
    const QString path = QString::fromStdString(settingsDir.file("defaults.efx"));
    ASSERT_TRUE(document->SaveDefaultEffects(path));
    settings.SetString(QStringLiteral("CutEffects"), QStringLiteral("EFFECT IN"), QStringLiteral("None"));
    for (int32_t number : {1, 2}) {
        Fb(number).SetDefaultEffectIn(QStringLiteral("None"));
        Fb(number).SetDefaultEffectOut(QStringLiteral("None"));
    }
    ASSERT_TRUE(document->LoadDefaultEffects(path));
    for (int32_t number : {1, 2}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(Fb(number).GetDefaultEffectIn(), QStringLiteral("Dissolve"));
        EXPECT_EQ(Fb(number).GetDefaultEffectOut(), QStringLiteral("Wipe"));
    }
}

} // namespace
} // namespace orvia::test

namespace orvia::test {
namespace {

// A picture of the buffer's size, different for each seed.
std::vector<uint8_t> SwapPattern(CFrameBuffer& buffer, uint8_t seed)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(buffer.GetWidth()) * static_cast<size_t>(buffer.GetHeight()) * 4);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = static_cast<uint8_t>(i * seed + seed);
    return pixels;
}

// What a virtual output's window shows now (empty before its first frame).
std::vector<uint8_t> ShownPicture(CFrameBuffer& buffer)
{
    auto* output = dynamic_cast<CFrameBufferVirtual*>(&buffer);
    return output && output->GetOutputWindow() ? output->GetOutputWindow()->GetBitmap() : std::vector<uint8_t>{};
}

bool IsBlack(const std::vector<uint8_t>& pixels)
{
    return !pixels.empty() && std::all_of(pixels.begin(), pixels.end(), [](uint8_t byte) { return byte == 0; });
}

// "Swap output" from the document and the main frame's swap: each output
// redraws from its pixel buffer the picture the other showed, and the
// messages, their scene-length modes and the marks of the messages each
// output made for itself change places with them.
TEST_F(FrameBufferChannelControlTest, ASwapShowsOnEachOutputThePictureTheOtherShowed)
{
    const std::vector<uint8_t> firstPicture = SwapPattern(Fb(1), 3);
    const std::vector<uint8_t> secondPicture = SwapPattern(Fb(2), 11);
    ASSERT_TRUE(Fb(1).ShowPicture(firstPicture.data()));
    ASSERT_TRUE(Fb(2).ShowPicture(secondPicture.data()));
    ASSERT_TRUE(ShownPicture(Fb(1)) == firstPicture);
    CSceneGraph* first = Fb(1).GetScene();
    CSceneGraph* second = Fb(2).GetScene();
    ASSERT_NE(Fb(1).GetLastAddedScene(), nullptr) << "each output made its message for itself";
    ASSERT_EQ(Fb(1).GetLastAddedScene(), first);
    ASSERT_EQ(Fb(2).GetLastAddedScene(), second);

    ChosenSwap dialogs;
    dialogs.choice = 2;
    ScopedService<IDocumentDialogs> dialogService(&dialogs);
    ASSERT_TRUE(document->OnCommand(ID_SWAP_OUTPUT));
    EXPECT_TRUE(ShownPicture(Fb(1)) == secondPicture) << "FB1 shows what FB2 showed";
    EXPECT_TRUE(ShownPicture(Fb(2)) == firstPicture) << "FB2 shows what FB1 showed";
    EXPECT_TRUE(Fb(1).GetPixelBuffer() == secondPicture);
    EXPECT_TRUE(Fb(2).GetPixelBuffer() == firstPicture);
    EXPECT_EQ(Fb(1).GetScene(), second);
    EXPECT_EQ(Fb(1).GetLastAddedScene(), second) << "the mark went with the message";
    EXPECT_EQ(Fb(2).GetLastAddedScene(), first);

    // The main frame's swap changes them back.
    ScopedService<CTimelineDoc> documentService(document.get());
    COutputControlDefaults output;
    IOutputControl& port = output;
    ASSERT_TRUE(port.SwapFrameBuffers(1, 2));
    EXPECT_TRUE(ShownPicture(Fb(1)) == firstPicture);
    EXPECT_TRUE(ShownPicture(Fb(2)) == secondPicture);
    EXPECT_EQ(Fb(1).GetScene(), first);
    EXPECT_EQ(Fb(1).GetLastAddedScene(), first);
    EXPECT_EQ(Fb(2).GetLastAddedScene(), second);
    EXPECT_EQ(manager->GetCurrentNumber(), 1);
}

// A picture that cannot be read (an output whose window never drew one,
// or one of another size) leaves the output that takes it black; the swap
// itself goes on.
TEST_F(FrameBufferChannelControlTest, APictureThatCannotBeReadLeavesTheTakingOutputBlack)
{
    auto& second = dynamic_cast<CFrameBufferVirtual&>(Fb(2));
    ASSERT_TRUE(ShownPicture(second).empty()) << "FB2's window has drawn nothing yet";
    struct Case
    {
        const char* name;
        std::function<void()> prepare;
        bool secondBlack; // FB1's picture could not be read at FB2's size either
    };
    const Case cases[] = {
        {"FB2 shows nothing", [&] { second.SetHidden(true); }, false},
        {"FB2 shows another size",
         [&] {
             second.SetHidden(false);
             ASSERT_TRUE(second.SetVideoRes(0)); // 720 x 486
             const std::vector<uint8_t> small = SwapPattern(second, 5);
             ASSERT_TRUE(second.ShowPicture(small.data()));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const std::vector<uint8_t> firstPicture = SwapPattern(Fb(1), 3);
        ASSERT_TRUE(Fb(1).ShowPicture(firstPicture.data()));
        CSceneGraph* firstScene = Fb(1).GetScene();
        ASSERT_TRUE(control->SwapContents(1, 2));
        EXPECT_TRUE(IsBlack(Fb(1).GetPixelBuffer()));
        EXPECT_EQ(Fb(1).GetPixelBuffer().size(), 1920u * 1080u * 4u);
        EXPECT_TRUE(IsBlack(ShownPicture(Fb(1)))) << "FB1 redrew its cleared pixel buffer";
        EXPECT_EQ(IsBlack(second.GetPixelBuffer()), c.secondBlack);
        if (!c.secondBlack) {
            EXPECT_TRUE(second.GetPixelBuffer() == firstPicture);
        }
        EXPECT_EQ(second.GetScene(), firstScene) << "the messages changed places all the same";
    }
}

// A canvas view that holds its flag while a selection is refused, and
// records what the manager writes into it.
class SwapHoldingView : public HeldCanvasView
{
public:
    bool GetHoldFlag() const override { return hold; }
    void SetHoldFlag(bool on) override
    {
        holdWrites.push_back(on);
        hold = on;
    }
    void SetPendingFrameBuffer(bool flag, int32_t number) override { pending.push_back({flag, number}); }
    bool hold = false;
    std::vector<bool> holdWrites;
    std::vector<std::pair<bool, int32_t>> pending;
};

// Everything a swap could change on FB1 and FB2.
struct SwapSnapshot
{
    CSceneGraph* scenes[2];
    CSceneGraph* added[2];
    bool sceneLength[2];
    std::vector<uint8_t> pixels[2];
    std::vector<uint8_t> shown[2];
    int32_t current;
    bool operator==(const SwapSnapshot&) const = default;
};

TEST_F(FrameBufferChannelControlTest, EveryRefusedSwapChangesNothing)
{
    const std::vector<uint8_t> firstPicture = SwapPattern(Fb(1), 3);
    const std::vector<uint8_t> secondPicture = SwapPattern(Fb(2), 11);
    ASSERT_TRUE(Fb(1).ShowPicture(firstPicture.data()));
    ASSERT_TRUE(Fb(2).ShowPicture(secondPicture.data()));
    Fb(1).SetSceneLengthMode(true, false);
    ASSERT_FALSE(Fb(0).HasPixelBuffer()) << "the canvas buffer shows no pictures of its own";
    const auto snapshot = [&] {
        SwapSnapshot s{};
        for (int32_t i = 0; i < 2; ++i) {
            CFrameBuffer& buffer = Fb(i + 1);
            s.scenes[i] = buffer.GetScene();
            s.added[i] = buffer.GetLastAddedScene();
            s.sceneLength[i] = buffer.IsSceneLengthMode();
            s.pixels[i] = buffer.GetPixelBuffer();
            s.shown[i] = ShownPicture(buffer);
        }
        s.current = manager->GetCurrentNumber();
        return s;
    };
    SwapHoldingView view;
    struct Case
    {
        const char* name;
        int32_t first;
        int32_t second;
        std::function<void()> prepare;
        std::function<void()> undo;
    };
    const auto nothing = [] {};
    const Case cases[] = {
        {"the same output", 1, 1, nothing, nothing},
        {"a missing output", 1, 7, nothing, nothing},
        {"the canvas buffer has no pixel buffer", 0, 1, nothing, nothing},
        {"the canvas buffer second", 2, 0, nothing, nothing},
        {"the second output plays", 1, 2, [&] { Fb(2).SetPlayPending(true); }, [&] { Fb(2).SetPlayPending(false); }},
        {"the first output plays", 1, 2, [&] { Fb(1).SetPlayPending(true); }, [&] { Fb(1).SetPlayPending(false); }},
        {"the canvas view holds its flag", 1, 2,
         [&] {
             view.hold = true;
             manager->SetDocumentCanvasView(&view);
         },
         [&] {
             manager->SetDocumentCanvasView(nullptr);
             view.hold = false;
         }},
        {"the first output's canvas plays", 1, 2,
         [&] {
             Fb(1).SetCanvasView(&view);
             ASSERT_TRUE(Fb(1).StartPlayThread());
             ASSERT_TRUE(WaitPumping([&] { return view.entered.load(); }, 20000));
         },
         [&] {
             view.held = false;
             EXPECT_TRUE(WaitPumping([&] { return !Fb(1).IsCanvasThreadBusy() && !Fb(1).IsCanvasPlayActive(); }, 20000));
             // The view's end of the playback (it would take its play-done message).
             Fb(1).SuspendPlayThread();
             Fb(1).SetCanvasView(nullptr);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const SwapSnapshot before = snapshot();
        EXPECT_FALSE(control->SwapContents(c.first, c.second));
        EXPECT_TRUE(snapshot() == before);
        c.undo();
    }
    // With nothing in the way the same two swap.
    ASSERT_TRUE(control->SwapContents(1, 2));
    EXPECT_TRUE(ShownPicture(Fb(1)) == secondPicture);
}

// A selection lets the canvas view's hold flag go while it runs and gives
// it back after; the view's pending marker names the buffer that was
// current, then the virtual output it waits for; and a held view keeps the
// main frame's output flag.
class SwapOutputFlag : public IMainFrameOutputFlag
{
public:
    bool GetOutputFlag() const override { return flag; }
    void ClearOutputFlag() override { flag = false; }
    void SetOutputFlag(bool on) override { flag = on; }
    bool flag = false;
};

TEST_F(FrameBufferChannelControlTest, ASelectionGivesTheCanvasViewItsHoldFlagBack)
{
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held);
        SwapHoldingView view;
        view.hold = held;
        SwapOutputFlag outputFlag;
        ScopedService<IMainFrameOutputFlag> flagService(&outputFlag);
        manager->SetDocumentCanvasView(&view);
        manager->SetCurrentFrameBuffer(1);
        outputFlag.flag = true;
        Fb(2).SetMainOutputFlag(true);
        ASSERT_TRUE(document->OnCommand(ID_EDIT_FB1 + 1));
        EXPECT_EQ(manager->GetCurrentNumber(), 2);
        EXPECT_EQ(view.hold, held);
        EXPECT_EQ(view.holdWrites, (std::vector<bool>{false, held}));
        ASSERT_EQ(view.pending.size(), 2u);
        EXPECT_EQ(view.pending[0], std::make_pair(true, 1));
        EXPECT_EQ(view.pending[1], std::make_pair(false, 2));
        EXPECT_EQ(outputFlag.flag, held) << "only a held view keeps the main frame's output flag";
        manager->SetDocumentCanvasView(nullptr);
        for (int32_t number = 0; number <= 3; ++number)
            Fb(number).SetCanvasView(nullptr);
    }
}

} // namespace
} // namespace orvia::test
