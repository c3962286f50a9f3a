// The steps around a frame buffer's transfers: the genlock a take or swap
// asks for by the kind of video hardware, the canvas view's LIVE mode kept
// off while an empty message refills the canvas, the cached item (bound,
// shown in the status bar, cleared when it goes, exchanged with another
// buffer's), a message shown on the canvas (status words, the record and
// path it was shown with, the animation length) and a new message's picture
// and rate (the buffer's video formats loaded first; the view's rate).

#include "gl/CS.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/ports/OutputCanvasView.h"
#include "output/ports/OutputDocument.h"
#include "output/ports/OutputMainWindow.h"
#include "output/ports/OutputVideoFormats.h"
#include "output/ports/VideoHardware.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "output/scenes/SceneManager.h"
#include "platform/services/ServiceSlot.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using orvia::CFrameBuffer;
using orvia::CPlayItem;

// A canvas view with a LIVE mode and a rate of its own.
class LiveView : public orvia::IOutputCanvasView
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
    bool IsLiveRendering() const override { return live; }
    void SetLiveRendering(bool on) override { live = on; }
    void SetViewFrameRate(double framesPerSecond) override { rate = framesPerSecond; }

    bool live = false;
    double rate = 0.0;
};

// A document that notes, for each hint, whether the view was LIVE then.
class StepsDocument : public orvia::IOutputDocument
{
public:
    void UpdateAllViews(uint32_t hint, CPlayItem*) override
    {
        hints.emplace_back(hint, view && view->IsLiveRendering());
    }
    void ClearTextEditingPage() override {}
    void OnSceneClearing(CPlayItem*) override {}
    void OnSceneCleared(int32_t, CSceneGraph*) override {}
    void SetActiveScene(const QString&, CPlayItem*) override {}
    void ShowScene(CPlayItem*) override {}
    void SetModifiedFlag(bool) override {}
    void ClearUndoList() override {}
    void NotifyViews(uint32_t, CSceneGraph*, CNode*) override {}
    void TakeCanvasStandard(const CS&) override {}
    void TakeMessagePath(const QString&) override {}
    void SetAnimationLength(int32_t frames) override { lengths.push_back(frames); }
    bool HasCanvasView() override { return true; }

    const LiveView* view = nullptr;
    std::vector<std::pair<uint32_t, bool>> hints;
    std::vector<int32_t> lengths;
};

class StepsOwner : public orvia::IFrameBufferManager
{
public:
    int32_t GetCurrentNumber() const override { return current; }
    int32_t GetCount() const override { return count; }
    orvia::ISceneOutput* GetFrameBuffer(int32_t) const override { return nullptr; }
    CSceneGraph* GetScene(int32_t) const override { return nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    orvia::IOutputDocument* GetOutputDocument() const override { return document; }
    float GetOutputFrameRate() const override { return rate; }
    void SetOutputFrameRate(float value) override { rate = value; }
    void StopAll() override {}
    void DeleteAll() override {}
    orvia::IOutputDocument* document = nullptr;
    int32_t current = 0;
    int32_t count = 0;
    float rate = 0.0f;
};

// An output that notes the genlock sources it is asked for.
class TransferStepsOutput : public CFrameBuffer
{
public:
    explicit TransferStepsOutput(orvia::IFrameBufferManager* manager) : CFrameBuffer(manager) {}
    ~TransferStepsOutput() override { StopPlayThreads(); }
    bool SizePBufferContext(int32_t) override { return true; }
    bool SetGenlock(int32_t source) override
    {
        genlocks.push_back(source);
        return true;
    }
    std::vector<int32_t> genlocks;
};

class TransferStepsHardware : public orvia::IVideoHardware
{
public:
    explicit TransferStepsHardware(int32_t kind) : m_kind(kind) {}
    int32_t GetHardwareKind() const override { return m_kind; }

private:
    int32_t m_kind;
};

class NotedFormats : public orvia::IOutputVideoFormats
{
public:
    void LoadVideoFormats(int32_t bufferIndex, orvia::IFrameBufferManager& manager) override
    {
        loads.emplace_back(bufferIndex, &manager);
    }
    std::vector<std::pair<int32_t, orvia::IFrameBufferManager*>> loads;
};

// A main window that notes the output views it is asked to refresh.
class ViewNotingWindow : public orvia::IOutputMainWindow
{
public:
    intptr_t SendOutputMessage(int32_t, uint32_t, int32_t, CPlayItem*, const QString&) override { return 0; }
    void NotifyOutputsStopping() override {}
    void AnnounceFrameRate(float) override {}
    void ReportStreamError(int32_t, bool, CFrameBuffer&) override {}
    bool UpdateOutputView(CFrameBuffer& buffer, int32_t kind) override
    {
        updates.emplace_back(buffer.GetNumber(), kind);
        return true;
    }
    std::vector<std::pair<int32_t, int32_t>> updates;
};

class TransferSteps : public ::testing::Test
{
protected:
    TransferSteps()
    {
        owner.document = &document;
        document.view = &view;
        fb.SetCanvasView(&view);
    }
    CPlayItem* CanvasMessage(const QString& path)
    {
        CPlayItem* item = orvia::test::NewItem(3, path);
        EXPECT_GE(fb.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
        return item;
    }
    LiveView view;
    StepsDocument document;
    StepsOwner owner;
    TransferStepsOutput fb{&owner};
};

TEST_F(TransferSteps, ATakeOrASwapAsksForGenlockThreeByTheVideoHardware)
{
    // Without the service the program found no video hardware (99).
    struct Case
    {
        std::optional<int32_t> kind;
        bool asked;
    };
    const Case cases[] = {{std::nullopt, true}, {14, true}, {99, true}, {5, false}};
    for (const Case& c : cases) {
        TransferStepsHardware hardware(c.kind.value_or(0));
        orvia::ScopedService<orvia::IVideoHardware> installed(c.kind ? &hardware : nullptr);
        fb.genlocks.clear();
        fb.Take(false, nullptr, nullptr);
        fb.Swap();
        const std::vector<int32_t> expected = c.asked ? std::vector<int32_t>{3, 3} : std::vector<int32_t>{};
        EXPECT_EQ(fb.genlocks, expected) << c.kind.value_or(-1);
    }
}

TEST_F(TransferSteps, ABoardsSwapOfAnEmptyCanvasIsAFailure)
{
    // A board back-end swaps through the buffer's base: nothing on the canvas
    // to swap is a failure, not a success.
    CFrameBuffer& board = fb;
    ASSERT_EQ(fb.GetCanvasSceneManager()->GetCurrentItem(), nullptr);
    EXPECT_FALSE(board.SwapOutput());
    // The failed swap refilled the canvas with an empty message; a message
    // there swaps.
    ASSERT_NE(fb.GetCanvasSceneManager()->GetCurrentItem(), nullptr);
    EXPECT_TRUE(board.SwapOutput());
    fb.GetOutputSceneManager()->FinishPlay(5000);
}

TEST_F(TransferSteps, TheCanvasRefillsWithLiveRenderingOff)
{
    for (const bool live : {true, false}) {
        view.live = live;
        document.hints.clear();
        // Nothing on the canvas to take: the canvas gets an empty message.
        ASSERT_TRUE(fb.RefreshAfterTransfer(fb.GetOutputSceneManager()));
        ASSERT_FALSE(document.hints.empty());
        for (const auto& [hint, wasLive] : document.hints)
            EXPECT_FALSE(wasLive) << "hint " << hint << " while refilling";
        EXPECT_EQ(document.hints.back().first, 1615u);
        EXPECT_EQ(view.live, live) << "the mode comes back as it was";
        // Each refill made one message; take it off again for the next round.
        CPlayItem* item = fb.GetCanvasSceneManager()->GetCurrentItem();
        fb.GetCanvasSceneManager()->RemoveScene(item);
        fb.DeleteCanvasItem(item);
    }
}

TEST_F(TransferSteps, TheCachedItemIsBoundShownAndClearedWhenItGoes)
{
    ViewNotingWindow window;
    orvia::ScopedService<orvia::IOutputMainWindow> installed(&window);
    CPlayItem* item = CanvasMessage("/msgs/1.orv");
    fb.SetCachedItem(item, false);
    EXPECT_EQ(fb.GetCachedItem(), item);
    EXPECT_EQ(item->GetCachingBuffer(), &fb);
    EXPECT_EQ(window.updates, (std::vector<std::pair<int32_t, int32_t>>{{0, 1}}));

    // Another cached item: the first no longer answers to the buffer.
    CPlayItem* other = CanvasMessage("/msgs/2.orv");
    fb.SetCachedItem(other, true);
    EXPECT_EQ(item->GetCachingBuffer(), nullptr);

    // The item goes through its manager: the buffer keeps no dangling one.
    fb.GetCanvasSceneManager()->RemoveScene(other);
    fb.DeleteCanvasItem(other);
    EXPECT_EQ(fb.GetCachedItem(), nullptr);
    fb.SetCachedItem(nullptr, false);
    EXPECT_EQ(window.updates.size(), 3u);
}

TEST_F(TransferSteps, TwoBuffersExchangeTheirCachedItems)
{
    StepsOwner otherOwner;
    TransferStepsOutput other(&otherOwner);
    CPlayItem* mine = CanvasMessage("/msgs/3.orv");
    CPlayItem* theirs = orvia::test::NewItem(3, QStringLiteral("/msgs/4.orv"));
    ASSERT_GE(other.GetCanvasSceneManager()->AddScene(theirs, 0x200, true), 0);
    fb.SetCachedItem(mine, false);
    other.SetCachedItem(theirs, false);

    ASSERT_TRUE(fb.ExchangeScenes(&other));

    EXPECT_EQ(fb.GetCachedItem(), theirs);
    EXPECT_EQ(other.GetCachedItem(), mine);
    EXPECT_EQ(theirs->GetCachingBuffer(), &fb);
    EXPECT_EQ(mine->GetCachingBuffer(), &other);
    EXPECT_TRUE(fb.GetCanvasSceneManager()->ContainsItem(theirs)) << "the item follows its buffer's messages";
}

TEST(TransferStepsLifetime, ABufferThatGoesLeavesItsCachedItemUnbound)
{
    auto item = std::unique_ptr<CPlayItem>(orvia::test::NewItem(3, QStringLiteral("/msgs/5.orv")));
    {
        CFrameBuffer fb(nullptr);
        fb.SetCachedItem(item.get(), false);
        ASSERT_EQ(item->GetCachingBuffer(), &fb);
        fb.StopPlayThreads();
    }
    EXPECT_EQ(item->GetCachingBuffer(), nullptr);
}

TEST_F(TransferSteps, AMessageShownOnTheCanvasStartsClearAndKeepsWhatItWasShownWith)
{
    fb.SetResolution(CS(1280, 720, 1, 1, 0, 0, 50.0f));
    CPlayItem* item = CanvasMessage("/msgs/6.orv");
    item->SetStatusWord(0, 7);
    item->SetStatusWord(7, 9);
    document.lengths.clear();

    ASSERT_TRUE(fb.ShowCurrentItem(true));

    for (int32_t i = 0; i < CPlayItem::kStatusWordCount; ++i)
        EXPECT_EQ(item->GetStatusWord(i), 0) << i;
    EXPECT_EQ(document.lengths, (std::vector<int32_t>{0}));
    CS shown;
    ASSERT_TRUE(item->GetShownResolution(&shown));
    CS now;
    fb.GetCS(&now);
    EXPECT_EQ(shown.width, now.width);
    EXPECT_FLOAT_EQ(shown.frameRate, now.frameRate);
    EXPECT_EQ(item->GetDisplayPath(), QStringLiteral("/msgs/6.orv"));

    // Shown without set-up the message keeps no new record or path.
    CPlayItem* plain = CanvasMessage("/msgs/7.orv");
    ASSERT_TRUE(fb.ShowCurrentItem(false));
    EXPECT_FALSE(plain->GetShownResolution(&shown));
    EXPECT_TRUE(plain->GetDisplayPath().isEmpty());
}

TEST_F(TransferSteps, ANewMessageLoadsTheBuffersVideoFormatsAndGivesTheViewItsRate)
{
    NotedFormats formats;
    orvia::ScopedService<orvia::IVideoHardware> noHardware(nullptr);
    orvia::ScopedService<orvia::IOutputVideoFormats> installed(&formats);
    owner.rate = 25.0f;
    fb.SetResolution(CS(1280, 720, 1, 1, 0, 0, 59.94f));

    ASSERT_TRUE(fb.AddSceneToPlayMap(true, 0, true));
    ASSERT_EQ(formats.loads.size(), 1u);
    EXPECT_EQ(formats.loads[0].first, fb.GetNumber() - 1);
    EXPECT_EQ(formats.loads[0].second, &owner);
    EXPECT_NEAR(view.rate, fb.GetFrameRate(), 1e-6) << "the outputs' rate";

    // The message's own rate, which the outputs take as well.
    ASSERT_TRUE(fb.AddSceneToPlayMap(false, 0, true));
    EXPECT_NEAR(view.rate, 59.94, 1e-4);
    EXPECT_NEAR(owner.rate, 59.94, 1e-4);

    // A running output that made a message before keeps its picture: no
    // formats are loaded for the next one.
    fb.SetRunning(true);
    ASSERT_TRUE(fb.AddSceneToPlayMap(true, 0, true));
    EXPECT_EQ(formats.loads.size(), 2u);
    fb.SetRunning(false);
}

} // namespace
