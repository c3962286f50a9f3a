// What a frame buffer tells its document about the messages on its canvas:
// the deletion of a message (the text-editing page left, the message about to
// go and gone, the active message set again after a read), the views' hints
// of a message shown, the document's current message after a take, the
// active message after a swap, and the document's failures caught one by one.

#include "gl/CS.h"
#include "output/framebuffer/FrameBuffer.h"
#include "output/FrameBufferManager.h"
#include "output/ViewAngle.h"
#include "output/ports/OutputDocument.h"
#include "output/scenes/PlayItem.h"
#include "output/scenes/RecordingFrameBuffer.h"
#include "output/scenes/SceneManager.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>
#include <string>
#include <vector>

namespace {

using orvia::CFrameBuffer;
using orvia::CPlayItem;

std::string Id(const CPlayItem* item)
{
    return item ? std::to_string(item->GetId()) : std::string("none");
}

// A document that notes every call ("Hint 1615 none", "Clearing 12", ...).
class NotedDocument : public orvia::IOutputDocument
{
public:
    void UpdateAllViews(uint32_t hint, CPlayItem* item) override
    {
        calls.push_back("Hint " + std::to_string(hint) + " " + Id(item));
    }
    void ClearTextEditingPage() override { calls.push_back("ClearTextEditingPage"); }
    void OnSceneClearing(CPlayItem* item) override { calls.push_back("Clearing " + Id(item)); }
    void OnSceneCleared(int32_t flags, CSceneGraph* scene) override
    {
        calls.push_back("Cleared " + std::to_string(flags) + (scene ? " scene" : " none"));
        if (throwOnCleared)
            throw std::runtime_error("cleared");
    }
    void SetActiveScene(const QString& title, CPlayItem* item) override
    {
        calls.push_back("Active " + title.toStdString() + " " + Id(item));
        if (throwOnActive)
            throw std::runtime_error("active");
    }
    void ShowScene(CPlayItem* item) override { calls.push_back("Show " + Id(item)); }
    void SetModifiedFlag(bool modified) override { calls.push_back(modified ? "Modified" : "NotModified"); }
    // The manager's side of the port: no manager activates a message here;
    // a clearing of the buffer's messages and the end of a play use two.
    void ClearUndoList() override { ++undoClears; }
    void NotifyViews(uint32_t, CSceneGraph*, CNode*) override {}
    void TakeCanvasStandard(const CS&) override {}
    void TakeMessagePath(const QString&) override {}
    void SetAnimationLength(int32_t frames) override
    {
        lastAnimationLength.store(frames);
        animationLengths.fetch_add(1);
    }
    bool HasCanvasView() override { return canvasView; }
    bool canvasView = true;
    std::atomic<int> undoClears{0};
    std::atomic<int> animationLengths{0};
    std::atomic<int32_t> lastAnimationLength{-1};

    std::vector<std::string> calls;
    bool throwOnActive = false;
    bool throwOnCleared = false;
};

// The owner of one output: its document, and which buffer is current.
class DocumentOwner : public orvia::IFrameBufferManager
{
public:
    int32_t GetCurrentNumber() const override { return current; }
    int32_t GetCount() const override { return 0; }
    orvia::ISceneOutput* GetFrameBuffer(int32_t) const override { return nullptr; }
    CSceneGraph* GetScene(int32_t) const override { return nullptr; }
    void SearchBoards() override {}
    void StartFrameBuffers() override {}
    void SetupGpu() override {}
    void Init3D() override {}
    orvia::IOutputDocument* GetOutputDocument() const override { return document; }
    float GetOutputFrameRate() const override { return rate; }
    void SetOutputFrameRate(float value) override { rate = value; }
    float rate = 0.0f;
    void StopAll() override {}
    void DeleteAll() override {}
    orvia::IOutputDocument* document = nullptr;
    int32_t current = 0;
};

// An output that can always reserve its render buffer.
class DocumentOutput : public CFrameBuffer
{
public:
    explicit DocumentOutput(orvia::IFrameBufferManager* manager) : CFrameBuffer(manager) {}
    ~DocumentOutput() override { StopPlayThreads(); }
    bool SizePBufferContext(int32_t) override { return true; }
    // Plays through the software play loop.
    uint32_t GetPlayCaps() const override { return softwarePlay ? 0 : CFrameBuffer::GetPlayCaps(); }
    bool softwarePlay = false;
};

class FrameBufferDocument : public ::testing::Test
{
protected:
    FrameBufferDocument() { owner.document = &document; }
    // A canvas message (saved, so that a canvas add keeps it) as the current one.
    CPlayItem* CanvasMessage(const QString& path)
    {
        CPlayItem* item = orvia::test::NewItem(3, path);
        EXPECT_GE(fb.GetCanvasSceneManager()->AddScene(item, 0x200, true), 0);
        return item;
    }
    NotedDocument document;
    DocumentOwner owner;
    DocumentOutput fb{&owner};
};

TEST_F(FrameBufferDocument, ADeletionTellsTheDocumentBeforeAndAfterByItsFlags)
{
    CPlayItem* item = CanvasMessage("/msgs/1.orv");
    const std::string id = Id(item);
    struct Case
    {
        int32_t flags;
        std::vector<std::string> calls;
    };
    // 4 empties the message; 20 (before a read) also forgets its file and
    // sets the active message again, untitled now.
    const Case cases[] = {
        {4, {"ClearTextEditingPage", "Clearing " + id, "Cleared 4 scene"}},
        {20, {"ClearTextEditingPage", "Clearing " + id, "Active Untitled " + id, "Cleared 20 scene"}},
    };
    for (const Case& c : cases) {
        document.calls.clear();
        ASSERT_TRUE(fb.DeleteScene(c.flags, 0, nullptr)) << c.flags;
        EXPECT_EQ(document.calls, c.calls) << c.flags;
    }
    EXPECT_TRUE(item->GetFilePath().isEmpty());
}

// 28 deletes the item with its scene: the document is handed neither
// afterwards (never a deleted item), and the canvas gets a new empty message.
TEST_F(FrameBufferDocument, ADeletedMessageIsNeverHandedToTheDocument)
{
    CPlayItem* item = CanvasMessage("/msgs/2.orv");
    const std::string id = Id(item);
    ASSERT_TRUE(fb.DeleteCanvasScene(28));
    ASSERT_GE(document.calls.size(), 4u);
    const std::vector<std::string> first(document.calls.begin(), document.calls.begin() + 4);
    EXPECT_EQ(first, (std::vector<std::string>{"ClearTextEditingPage", "Clearing " + id, "Active Untitled none",
                                               "Cleared 28 none"}));
    CPlayItem* fresh = fb.GetCanvasSceneManager()->GetCurrentItem();
    ASSERT_NE(fresh, nullptr);
    const std::string freshId = Id(fresh);
    // The new message is shown, then the canvas's change is announced.
    const std::vector<std::string> rest(document.calls.begin() + 4, document.calls.end());
    const std::vector<std::string> expected = {"Hint 65554 " + freshId, "Hint 1 " + freshId, "NotModified",
                                               "Active  " + freshId,    "Hint 1615 none",   "Hint 65553 " + freshId,
                                               "Hint 65554 " + freshId, "Hint 23 " + freshId};
    EXPECT_EQ(rest, expected);
}

TEST_F(FrameBufferDocument, ABufferThatIsNotCurrentLeavesTheMessagesGoingToItsDocument)
{
    CPlayItem* item = CanvasMessage("/msgs/3.orv");
    owner.current = 1;
    document.calls.clear();
    ASSERT_TRUE(fb.DeleteScene(20, 0, item));
    EXPECT_EQ(document.calls, (std::vector<std::string>{"ClearTextEditingPage", "Active Untitled " + Id(item)}));
}

TEST_F(FrameBufferDocument, TheDocumentsFailuresAreCaughtOneByOne)
{
    orvia::test::LogCapture log;
    CanvasMessage("/msgs/4.orv");
    document.throwOnActive = true;
    document.throwOnCleared = true;
    EXPECT_TRUE(fb.DeleteScene(20, 0, nullptr));
    EXPECT_EQ(document.calls.back(), "Cleared 20 scene") << "the step after the failed one still ran";
    EXPECT_EQ(log.Count("Main", "Exception occurred setting active scene after read"), 1u);
    EXPECT_EQ(log.Count("Main", "Exception occurred deleting previous scene after read"), 1u);
}

// After a take the canvas's remaining message is the document's current
// one; a take that empties the canvas puts a new message there instead.
TEST_F(FrameBufferDocument, AfterATakeTheDocumentShowsTheCanvasMessage)
{
    CPlayItem* first = CanvasMessage("/msgs/5.orv");
    CPlayItem* second = CanvasMessage("/msgs/6.orv");
    ASSERT_EQ(fb.GetCanvasSceneManager()->GetCurrentItem(), second);
    document.calls.clear();
    EXPECT_EQ(fb.Take(false, nullptr, nullptr), 0);
    ASSERT_EQ(fb.GetCanvasSceneManager()->GetPlayMapSize(), 1);
    EXPECT_EQ(document.calls.back(), "Show " + Id(fb.GetCanvasSceneManager()->GetCurrentItem()));
    EXPECT_EQ(fb.GetCanvasSceneManager()->GetCurrentItem(), first);

    document.calls.clear();
    // (The last take went to the output: the canvas is named as the source.)
    EXPECT_EQ(fb.Take(false, fb.GetCanvasSceneManager(), nullptr), 0);
    ASSERT_EQ(fb.GetCanvasSceneManager()->GetPlayMapSize(), 1) << "a new empty message";
    for (const std::string& call : document.calls) {
        EXPECT_NE(call.rfind("Show ", 0), 0u) << "nothing left to show: " << call;
    }
    EXPECT_EQ(document.calls.back(), "Hint 1615 none");
}

TEST_F(FrameBufferDocument, ASwapMakesTheCurrentMessageTheActiveOne)
{
    CanvasMessage("/msgs/7.orv");
    CanvasMessage("/msgs/8.orv");
    document.calls.clear();
    EXPECT_EQ(fb.Swap(), 0);
    CPlayItem* current = fb.GetCurrentItem();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(document.calls.back(), "Active " + current->GetFileName().toStdString() + " " + Id(current));
}

// Shown on the canvas, a message is as read: the document's mark and the
// message's own are cleared.
TEST_F(FrameBufferDocument, AShownMessageIsNotModified)
{
    CPlayItem* item = CanvasMessage("/msgs/9.orv");
    item->SetModified(true);
    document.calls.clear();
    ASSERT_TRUE(fb.ShowCurrentItem(true));
    EXPECT_FALSE(item->IsModified());
    EXPECT_EQ(document.calls, (std::vector<std::string>{"Hint 65554 " + Id(item), "Hint 1 " + Id(item),
                                                        "NotModified"}));
    document.calls.clear();
    ASSERT_TRUE(fb.ShowCurrentItem(false));
    EXPECT_EQ(document.calls, (std::vector<std::string>{"NotModified"})) << "not set up: no hints";
}

TEST(FrameBufferDocumentAbsent, WithoutADocumentTheBufferOnlyLogs)
{
    DocumentOwner owner;  // no document
    DocumentOutput fb(&owner);
    EXPECT_EQ(fb.GetOutputDocument(), nullptr);
    ASSERT_TRUE(fb.AddSceneToPlayMap(true, 0, true));
    EXPECT_TRUE(fb.DeleteCanvasScene(28));
    EXPECT_EQ(fb.GetCanvasSceneManager()->GetPlayMapSize(), 1);
}

} // namespace

namespace {

// The outputs run at their manager's rate, and a message shown on a canvas
// gives the manager its rate.
TEST_F(FrameBufferDocument, TheOutputRunsAtItsManagersRateWhichAShownMessageSets)
{
    EXPECT_DOUBLE_EQ(fb.GetFrameRate(), 29.97) << "the manager keeps none";
    owner.rate = 25.0f;
    EXPECT_DOUBLE_EQ(fb.GetFrameRate(), 25.0);
    fb.SetResolution(CS(1280, 720, 1, 1, 0, 0, 59.94f));
    CanvasMessage("/msgs/10.orv");
    ASSERT_TRUE(fb.ShowCurrentItem(false));
    EXPECT_FLOAT_EQ(owner.rate, 25.0f) << "not set up: the rate stays";
    ASSERT_TRUE(fb.ShowCurrentItem(true));
    EXPECT_FLOAT_EQ(owner.rate, 59.94f);
    EXPECT_NEAR(fb.GetFrameRate(), 59.94, 1e-4);
    CFrameBuffer alone(nullptr);
    EXPECT_DOUBLE_EQ(alone.GetFrameRate(), 29.97) << "no manager";
}

// The operator's undo steps may refer to the messages a clearing deletes:
// each clearing of a scene manager empties the document's undo list first.
TEST_F(FrameBufferDocument, AClearingEmptiesTheDocumentsUndoListFirst)
{
    CanvasMessage("/msgs/1.orv");
    fb.GetCanvasSceneManager()->ClearScene();
    EXPECT_EQ(document.undoClears.load(), 1);
    fb.GetOutputSceneManager()->ClearScene();
    EXPECT_EQ(document.undoClears.load(), 2);
}

// The software play of the current buffer ends with the application's time
// display reset; another buffer's play leaves it alone.
TEST_F(FrameBufferDocument, TheEndOfTheCurrentBuffersPlayResetsTheTimeDisplay)
{
    fb.softwarePlay = true;
    for (const bool current : {true, false}) {
        SCOPED_TRACE(current);
        owner.current = current ? fb.GetNumber() : fb.GetNumber() + 1;
        document.animationLengths.store(0);
        CanvasMessage(current ? "/msgs/2.orv" : "/msgs/3.orv");
        ASSERT_TRUE(fb.Play(false, -1));
        // The base back-end shows frames until the play is cancelled.
        for (int i = 0; i < 500 && !fb.IsRunning(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        fb.SetCancelRequested(true);
        for (int i = 0; i < 2500 && (fb.IsPlaying() || fb.IsOutputThreadBusy()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_FALSE(fb.IsPlaying());
        EXPECT_EQ(document.animationLengths.load(), current ? 1 : 0);
        if (current) {
            EXPECT_EQ(document.lastAnimationLength.load(), 0);
        }
    }
}

// The canvas message of a document plays on an output only while the
// document has a canvas view.
TEST_F(FrameBufferDocument, WithoutACanvasViewTheOutputPlayIsRefused)
{
    fb.softwarePlay = true;
    document.canvasView = false;
    CanvasMessage("/msgs/4.orv");
    EXPECT_FALSE(fb.Play(false, -1));
    EXPECT_FALSE(fb.IsPlaying());
    EXPECT_FALSE(fb.IsOutputThreadBusy());
    EXPECT_EQ(document.animationLengths.load(), 0);
}

// A clearing puts the view angles back to their defaults; each keeps the
// kind the canvas view's four-view mode gave it.
TEST_F(FrameBufferDocument, AClearingPutsTheViewAnglesBackAndKeepsTheirKinds)
{
    const double projection[16] = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int32_t index = 0; index < 4; ++index) {
        orvia::CViewAngle& angle = fb.GetViewAngle(index);
        angle = orvia::CViewAngle(10, 20, 1920, 1080);
        angle.SetProjection(projection);
        angle.SetKind(index + 1);
    }
    fb.GetCanvasSceneManager()->ClearScene();
    const orvia::CViewAngle fresh;
    for (int32_t index = 0; index < 4; ++index) {
        SCOPED_TRACE(index);
        const orvia::CViewAngle& angle = fb.GetViewAngle(index);
        int32_t viewport[4] = {};
        angle.GetViewport(viewport);
        EXPECT_EQ(std::vector<int32_t>(viewport, viewport + 4), (std::vector<int32_t>{0, 0, 1, 1}));
        EXPECT_EQ(angle.GetProjection(), fresh.GetProjection());
        EXPECT_EQ(angle.GetKind(), index + 1);
    }
}

} // namespace
